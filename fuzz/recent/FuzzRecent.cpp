// Any bytes as the desktop's recent documents: either left alone, or merged into a list that reads
// back as XML and takes the next merge as well.
#include "window/DesktopRecent.h"

#include <QXmlStreamReader>
#include <cstddef>
#include <cstdint>

namespace {
bool ReadsBack(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}
} // namespace

// Each run frees many small strings; ASan's default quarantine of freed memory alone would reach the
// run's memory limit within seconds.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Shell::RecentApplication app{QStringLiteral("MarkReckon"), QStringLiteral("'markreckon %u'"),
                                       QStringLiteral("application/x-markreckon-document")};
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1797600000, Qt::UTC);
    std::optional<QByteArray> merged =
        Shell::WithRecentDocument(bytes, QStringLiteral("/tmp/a b.mrk"), app, now);
    if (!merged)
        return 0;
    if (!ReadsBack(*merged))
        __builtin_trap();
    std::optional<QByteArray> again =
        Shell::WithRecentDocument(*merged, QStringLiteral("/tmp/a b.mrk"), app, now);
    if (!again || !ReadsBack(*again))
        __builtin_trap();
    return 0;
}
