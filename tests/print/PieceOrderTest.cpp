/*
 * Pieces of a page are held one by one and then put into an order that groups equal kinds, keys
 * and lines without swapping two that overlap; these tests pin that order down. Hold returns a
 * piece's layer, and Order gives the piece numbers together with the runs that divide them. The
 * table tests turn both into one line of text through OrderOf and Describe and compare it with the
 * expected line. The random test instead checks the rules themselves, comparing every pair of
 * pieces directly.
 */
#include "print/PieceOrder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {
using Kind = CPieceOrder::Kind;

// A page of US Letter at 96 dpi: squares of 24 pixels, 35 across and 45 down.
constexpr double kDpi = 96;
// 8.5 inches * 96 = 816 and 11 inches * 96 = 1056. The grid cases below place their boxes on
// multiples of 24, so another resolution would move them off the squares' edges.
constexpr int kWidth = 816;
constexpr int kHeight = 1056;

struct In {
    Kind kind;
    QRectF box;
    int nKey;
    double dLine = 0;
};

// The runs as text, "F0 k1: 0 2 | T1 k0: 1", so that a failure shows the whole order.
// Each piece must be in the layer that Hold returned for it.
std::string Describe(const std::vector<int>& ordered, const std::vector<CPieceOrder::Run>& runs,
                     const std::vector<int>& layers) {
    // nNext is the place where the next run has to begin. Faults are written into the text as
    // marks in angle brackets, which no expected string contains, so each of them fails the
    // comparison and shows where it happened.
    std::ostringstream out;
    int nNext = 0;
    for (const CPieceOrder::Run& run : runs) {
        if (&run != &runs.front())
            out << " | ";
        out << (run.kind == Kind::Fill ? 'F' : 'T') << run.nLayer << " k" << run.nKey << ":";
        // Runs cover the ordered pieces one after the other.
        if (run.nFirst != nNext || run.nCount <= 0)
            out << " <gap>";
        // Bounded by the size of ordered as well, so that a run reaching too far ends in a mark
        // below and not in a read past the vector.
        for (int i = run.nFirst; i < run.nFirst + run.nCount && i < static_cast<int>(ordered.size()); ++i) {
            const int nPiece = ordered[static_cast<size_t>(i)];
            out << ' ' << nPiece;
            // The piece number is checked against the range first, because it is the index for the
            // lookup in layers.
            if (nPiece < 0 || nPiece >= static_cast<int>(layers.size()) ||
                layers[static_cast<size_t>(nPiece)] != run.nLayer)
                out << "<not in its layer>";
        }
        nNext = run.nFirst + run.nCount;
    }
    // Catches pieces left over behind the last run, which the loop over the runs cannot see.
    if (nNext != static_cast<int>(ordered.size()))
        out << " <uncovered>";
    return out.str();
}

std::string OrderOf(const std::vector<In>& pieces) {
    CPieceOrder order(kDpi, kWidth, kHeight);
    // Filled in the order of the calls to Hold, so layers[i] belongs to piece i, the number that
    // Order uses for it.
    std::vector<int> layers;
    for (const In& p : pieces)
        layers.push_back(order.Hold(p.kind, p.box, p.nKey, p.dLine));
    EXPECT_EQ(order.Count(), static_cast<int>(pieces.size()));
    // Both vectors start with leftovers on purpose: Order has to replace what they hold. If it
    // appended, even the case with nothing held would not give an empty text.
    std::vector<int> ordered{99};
    std::vector<CPieceOrder::Run> runs(3);
    order.Order(ordered, runs);
    return Describe(ordered, runs, layers);
}

// expected is in the notation of Describe: kind and layer, key, then the piece numbers in the
// order they go out.
struct OrderCase {
    const char* what;
    std::vector<In> pieces;
    const char* expected;
};

TEST(PieceOrder, OverlapsKeepTheirOrderAndTheRestIsGrouped) {
    // Fills lie in even layers and texts in odd ones, each above the highest piece it overlaps. In
    // the cells of the sheet, text 1 spans x 2 to 48 in layer 1; fill 2 starts at 45, so it must
    // go to layer 2, and text 3 on top of it to layer 3. Within a layer, overlapping colours form
    // tiers: where fill 1 covers fill 0, fill 3 of the same colour still goes out a tier earlier,
    // and the two runs of key 2 stay separate.
    const OrderCase cases[] = {
        {"nothing held", {}, ""},
        {"a lone fill", {{Kind::Fill, QRectF(0, 0, 10, 10), 1}}, "F0 k1: 0"},
        {"a lone text has no fills below it", {{Kind::Text, QRectF(0, 0, 10, 10), 0, 8}}, "T1 k0: 0"},
        {"apart, the colours taking turns go out one colour after the other",
         {{Kind::Fill, QRectF(0, 0, 10, 10), 1},
          {Kind::Fill, QRectF(100, 0, 10, 10), 2},
          {Kind::Fill, QRectF(200, 0, 10, 10), 1},
          {Kind::Fill, QRectF(300, 0, 10, 10), 2}},
         "F0 k1: 0 2 | F0 k2: 1 3"},
        {"one colour over itself stays together",
         {{Kind::Fill, QRectF(0, 0, 20, 10), 1}, {Kind::Fill, QRectF(10, 0, 20, 10), 1}},
         "F0 k1: 0 1"},
        {"a colour over another comes after it, what lies apart goes with the first",
         {{Kind::Fill, QRectF(0, 0, 20, 10), 1},
          {Kind::Fill, QRectF(10, 0, 20, 10), 2},
          {Kind::Fill, QRectF(100, 0, 10, 10), 1},
          {Kind::Fill, QRectF(200, 0, 10, 10), 2}},
         "F0 k1: 0 2 | F0 k2: 3 | F0 k2: 1"},
        {"three colours stacked make three tiers",
         {{Kind::Fill, QRectF(0, 0, 30, 10), 1},
          {Kind::Fill, QRectF(10, 0, 30, 10), 2},
          {Kind::Fill, QRectF(20, 0, 30, 10), 3}},
         "F0 k1: 0 | F0 k2: 1 | F0 k3: 2"},
        {"cells of the sheet: a background over the text before it starts a new layer",
         {{Kind::Fill, QRectF(0, 0, 50, 10), 1},
          {Kind::Text, QRectF(2, 1, 46, 8), 0, 8},
          {Kind::Fill, QRectF(45, 0, 50, 10), 2},
          {Kind::Text, QRectF(47, 1, 40, 8), 0, 8}},
         "F0 k1: 0 | T1 k0: 1 | F2 k2: 2 | T3 k0: 3"},
        {"cells apart: all backgrounds, then all texts",
         {{Kind::Fill, QRectF(0, 0, 50, 10), 1},
          {Kind::Text, QRectF(2, 1, 40, 8), 0, 8},
          {Kind::Fill, QRectF(60, 0, 50, 10), 2},
          {Kind::Text, QRectF(62, 1, 40, 8), 0, 8},
          {Kind::Fill, QRectF(120, 0, 50, 10), 1},
          {Kind::Text, QRectF(122, 1, 40, 8), 0, 8}},
         "F0 k1: 0 4 | F0 k2: 2 | T1 k0: 1 3 5"},
        {"a text goes one layer above the highest it overlaps, not above all",
         {{Kind::Fill, QRectF(0, 0, 10, 10), 1},
          {Kind::Text, QRectF(0, 0, 10, 10), 0, 8},
          {Kind::Fill, QRectF(0, 0, 10, 10), 1},
          {Kind::Text, QRectF(100, 0, 10, 10), 0, 8},
          {Kind::Text, QRectF(0, 0, 10, 10), 0, 8}},
         "F0 k1: 0 | T1 k0: 1 3 | F2 k1: 2 | T3 k0: 4"},
        {"a font's texts, one run per line, split where the line changes",
         {{Kind::Text, QRectF(0, 0, 10, 12), 0, 10},
          {Kind::Text, QRectF(20, 0, 10, 12), 0, 10},
          {Kind::Text, QRectF(0, 20, 10, 12), 0, 30},
          {Kind::Text, QRectF(40, 0, 10, 12), 0, 10}},
         "T1 k0: 0 1 | T1 k0: 2 | T1 k0: 3"},
        {"fonts apart are grouped, on one line",
         {{Kind::Text, QRectF(0, 0, 10, 12), 0, 10},
          {Kind::Text, QRectF(20, 0, 10, 12), 1, 10},
          {Kind::Text, QRectF(40, 0, 10, 12), 0, 10},
          {Kind::Text, QRectF(60, 0, 10, 12), 1, 10}},
         "T1 k0: 0 2 | T1 k1: 1 3"},
        {"fonts over each other keep their order",
         {{Kind::Text, QRectF(0, 0, 20, 10), 0, 8},
          {Kind::Text, QRectF(10, 0, 20, 10), 1, 8},
          {Kind::Text, QRectF(25, 0, 20, 10), 0, 8}},
         "T1 k0: 0 | T1 k1: 1 | T1 k0: 2"},
        {"a run of fills ends where the line changes too",
         {{Kind::Fill, QRectF(0, 0, 10, 10), 1, 5}, {Kind::Fill, QRectF(0, 50, 10, 10), 1, 55}},
         "F0 k1: 0 | F0 k1: 1"},
    };
    for (const OrderCase& c : cases)
        EXPECT_EQ(OrderOf(c.pieces), c.expected) << c.what;
}

// A pair of fills of two colours and a third far off in the second colour: when the pair
// overlaps, the second cannot go out with the third.
struct GridCase {
    const char* what;
    QRectF first;
    QRectF second;
    bool bOverlap;
};

TEST(PieceOrder, PiecesAreComparedAcrossTheQuarterInchSquares) {
    // Boxes that only share an edge do not overlap: x 0 to 24 and 24 to 48 are apart, while 0 to
    // 24.5 and 23.5 to 33.5 are not. The huge coordinates matter because 1e12 / 24 is about 4e10,
    // more than a 32-bit int holds, so a square's number has to be limited before it is converted.
    const GridCase cases[] = {
        {"meeting on a square's vertical edge", QRectF(0, 0, 24, 10), QRectF(24, 0, 24, 10), false},
        {"meeting on a square's horizontal edge", QRectF(0, 0, 10, 24), QRectF(0, 24, 10, 10), false},
        {"meeting on a square's corner", QRectF(0, 0, 24, 24), QRectF(24, 24, 10, 10), false},
        {"reaching across a vertical edge", QRectF(0, 0, 24.5, 10), QRectF(23.5, 0, 10, 10), true},
        {"reaching across a horizontal edge", QRectF(0, 14, 10, 10.5), QRectF(5, 24, 10, 10), true},
        {"reaching across a corner", QRectF(20, 20, 10, 10), QRectF(25, 25, 10, 10), true},
        {"a wide piece under a small one squares away", QRectF(0, 0, 500, 300), QRectF(400, 250, 5, 5), true},
        {"a small piece under a wide one squares away", QRectF(400, 250, 5, 5), QRectF(0, 0, 500, 300), true},
        {"both above and left of the page", QRectF(-50, -50, 20, 20), QRectF(-40, -40, 5, 5), true},
        {"above the page, apart", QRectF(-50, -50, 20, 20), QRectF(10, -40, 5, 5), false},
        {"past the page's far corner", QRectF(2000, 3000, 20, 20), QRectF(2010, 3010, 5, 5), true},
        {"past the page, apart", QRectF(2000, 3000, 20, 20), QRectF(5000, 3000, 5, 5), false},
        {"far past what an int holds", QRectF(1e12, 1e12, 10, 10), QRectF(1e12 + 5, 1e12 + 5, 10, 10), true},
        {"from the page to far past what an int holds", QRectF(800, 0, 1e12, 10), QRectF(1e11, 0, 10, 10),
         true},
        {"one on the page, one past it", QRectF(800, 1040, 40, 40), QRectF(830, 1070, 5, 5), true},
    };
    // Overlaps none of the boxes in the table, so it is free to go out in the first tier. It has
    // the second piece's colour: if the pair is apart, both share the run "1 2"; if the pair
    // overlaps, piece 2 goes out ahead of piece 1.
    const QRectF far(600, 700, 5, 5);
    for (const GridCase& c : cases) {
        const std::string order =
            OrderOf({{Kind::Fill, c.first, 1}, {Kind::Fill, c.second, 2}, {Kind::Fill, far, 2}});
        EXPECT_EQ(order, c.bOverlap ? "F0 k1: 0 | F0 k2: 2 | F0 k2: 1" : "F0 k1: 0 | F0 k2: 1 2") << c.what;
    }
}

// Stacks three pieces up to layer 2 before clearing, so that anything remembered from them would
// lift the next fill above layer 0.
TEST(PieceOrder, ClearStartsAnEmptyPage) {
    CPieceOrder order(kDpi, kWidth, kHeight);
    EXPECT_EQ(order.Hold(Kind::Fill, QRectF(0, 0, 10, 10), 1, 0), 0);
    EXPECT_EQ(order.Hold(Kind::Text, QRectF(0, 0, 10, 10), 0, 8), 1);
    EXPECT_EQ(order.Hold(Kind::Fill, QRectF(0, 0, 10, 10), 2, 0), 2);
    order.Clear();
    EXPECT_EQ(order.Count(), 0);
    std::vector<int> ordered;
    std::vector<CPieceOrder::Run> runs;
    order.Order(ordered, runs);
    EXPECT_TRUE(ordered.empty());
    EXPECT_TRUE(runs.empty());

    // What was held before no longer lies below: this fill goes into the first layer.
    EXPECT_EQ(order.Hold(Kind::Fill, QRectF(0, 0, 10, 10), 3, 0), 0);
    order.Order(ordered, runs);
    // Piece numbers start again at 0 after Clear, and the vectors emptied by the earlier call to
    // Order are filled anew.
    EXPECT_EQ(Describe(ordered, runs, {0}), "F0 k3: 0");
}

// Many pieces at random places: every overlapping pair goes out in the order held, each run
// is of one kind, key and line, and the layers take turns between fills and texts.
TEST(PieceOrder, RandomPagesKeepEveryOverlapInOrder) {
    // The fixed seed gives the same pages on each run. The standard fixes the output of mt19937
    // but not that of its distributions, so the numbers are cut to range with % to stay equal
    // across libraries.
    std::mt19937 random(20240601);
    for (int nPage = 0; nPage < 40; ++nPage) {
        // The first page is filled up to kMaxPieces to test the limit itself; the others hold
        // between 1 and 400 pieces.
        const int nPieces = nPage == 0 ? CPieceOrder::kMaxPieces : 1 + static_cast<int>(random() % 400);
        const double dSpread = nPage % 2 ? 300 : 1200; // crowded pages and loose ones
        std::vector<In> pieces;
        std::vector<int> layers;
        CPieceOrder order(kDpi, kWidth, kHeight);
        for (int i = 0; i < nPieces; ++i) {
            In p;
            p.kind = random() % 2 ? Kind::Text : Kind::Fill;
            // Positions run from -50 to just under dSpread - 50. The loose pages thus reach 1148
            // and beyond, past the 816 by 1056 page, and both sorts have pieces that begin left of
            // it or above it.
            const double x = static_cast<double>(random() % 1000) / 1000 * dSpread - 50;
            const double y = static_cast<double>(random() % 1000) / 1000 * dSpread - 50;
            const double w = 1 + static_cast<double>(random() % 60),
                         h = 1 + static_cast<double>(random() % 30);
            p.box = QRectF(x, y, w, h);
            // Three keys and four lines are few enough for pieces to share them often, which gives
            // Order something to group.
            p.nKey = static_cast<int>(random() % 3);
            p.dLine = static_cast<double>(random() % 4);
            pieces.push_back(p);
            layers.push_back(order.Hold(p.kind, p.box, p.nKey, p.dLine));
        }
        std::vector<int> ordered;
        std::vector<CPieceOrder::Run> runs;
        order.Order(ordered, runs);

        ASSERT_EQ(ordered.size(), pieces.size()) << "page " << nPage;
        // The reverse of ordered: place[p] is the position at which piece p goes out, -1 until it
        // is seen. With equal sizes, numbers in range and no piece twice, every piece goes out
        // exactly once.
        std::vector<int> place(pieces.size(), -1);
        for (size_t i = 0; i < ordered.size(); ++i) {
            ASSERT_GE(ordered[i], 0);
            ASSERT_LT(ordered[i], nPieces);
            ASSERT_EQ(place[static_cast<size_t>(ordered[i])], -1) << "piece twice";
            place[static_cast<size_t>(ordered[i])] = static_cast<int>(i);
        }
        // Compares all pairs without a grid, as an independent check on the one that works by
        // squares. QRectF::intersects does not count boxes that merely touch, which agrees with
        // the grid cases above.
        for (int a = 0; a < nPieces; ++a)
            for (int b = a + 1; b < nPieces; ++b) {
                if (pieces[static_cast<size_t>(a)].box.intersects(pieces[static_cast<size_t>(b)].box)) {
                    ASSERT_LT(place[static_cast<size_t>(a)], place[static_cast<size_t>(b)])
                        << "page " << nPage << ": " << b << " over " << a;
                }
            }

        // nLayer starts below the first layer, so a page may begin with layer 0 or, when it has
        // only texts, with layer 1.
        int nNext = 0, nLayer = -1;
        for (const CPieceOrder::Run& run : runs) {
            ASSERT_EQ(run.nFirst, nNext);
            ASSERT_GT(run.nCount, 0);
            // Layers may repeat from run to run but must not fall, or a piece would go out before
            // one that lies beneath it.
            ASSERT_GE(run.nLayer, nLayer);
            ASSERT_EQ(run.kind, run.nLayer % 2 == 0 ? Kind::Fill : Kind::Text);
            nLayer = run.nLayer;
            const In& first = pieces[static_cast<size_t>(ordered[static_cast<size_t>(run.nFirst)])];
            for (int i = run.nFirst; i < run.nFirst + run.nCount; ++i) {
                const In& p = pieces[static_cast<size_t>(ordered[static_cast<size_t>(i)])];
                ASSERT_EQ(p.kind, run.kind);
                ASSERT_EQ(p.nKey, run.nKey);
                // The line is compared with that of the run's first piece, whereas kind and key
                // are compared with the run's own fields.
                ASSERT_EQ(p.dLine, first.dLine);
                // The layer that Hold returned has to be final: pieces held later must not move an
                // earlier one.
                ASSERT_EQ(layers[static_cast<size_t>(ordered[static_cast<size_t>(i)])], run.nLayer);
            }
            nNext += run.nCount;
        }
        ASSERT_EQ(nNext, nPieces);
    }
}
} // namespace
