// Edges of the group statistics that the program's tables do not reach: no file at all, a file
// from elsewhere with far more answers than any key.
#include "grademath/GroupStats.h"

#include <gtest/gtest.h>

namespace {
TEST(GroupStats, WithoutFilesEveryFigureIsMissingNotZero) {
    const CGroupStats stats("AB*");
    EXPECT_EQ(stats.Files(), 0);
    EXPECT_EQ(stats.Questions(), 3u);
    for (size_t q = 0; q < 3; ++q) {
        EXPECT_FALSE(stats.ShareCorrect(q));
        EXPECT_FALSE(stats.Discrimination(q));
        EXPECT_TRUE(stats.MostCommon(q).empty());
        EXPECT_EQ(stats.Count(q, CGroupStats::kindEmpty), 0);
    }
    EXPECT_FALSE(stats.Mean());
    EXPECT_FALSE(stats.StandardDeviation());
    EXPECT_FALSE(stats.Median());
    EXPECT_FALSE(stats.Lowest());
    EXPECT_FALSE(stats.PercentileRank(0));
    EXPECT_EQ(stats.FilesReaching(0), 0);
}

TEST(GroupStats, AHugeSheetIsCountedOnlyAsFarAsAnAnswerField) {
    CGroupStats stats("ABCDE");
    const CWin1252String huge(1'000'000, 'A');
    EXPECT_EQ(stats.Add(huge), 1);
    EXPECT_EQ(stats.Questions(), CGroupStats::kCountedPastTheKey);
    EXPECT_EQ(stats.Count(254, CGroupStats::kindA), 1);
    // A key longer than that is counted whole.
    CGroupStats longKey(CWin1252String(300, 'B'));
    EXPECT_EQ(longKey.Add(huge), 0);
    EXPECT_EQ(longKey.Questions(), 300u);
}
} // namespace
