// Memory that runs out in the middle of a command: the command says so and ends with status 1, and
// no file is changed or left behind. Allocations above a limit fail here as they do under a
// memory limit, which ASan would not let the real program run under.
#include "cli/ScoringArgs.h"
#include "cli/ScoringCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#ifdef _WIN32
#include <malloc.h>
#endif

namespace {
// Compared with the size of a single request, not with a running total. It is constant-initialized
// to 0, so allocations made while other globals are still being constructed pass; atomic, as
// operator new may be called from more than one thread.
std::atomic<std::size_t> g_nLimit{0}; // 0: no limit

// Behind every operator new below. Alignment 0 means an ordinary block from malloc; any other
// value takes the aligned path, whose blocks must go back through FreeAligned.
void* Allocate(std::size_t n, std::size_t alignment = 0) {
    if (g_nLimit != 0 && n > g_nLimit)
        throw std::bad_alloc();
    // malloc(0) may return null, which would be taken for a failure below, while operator new has
    // to return a real pointer for size 0.
    if (n == 0)
        n = 1;
#ifdef _WIN32
    // The C library of Windows has no aligned_alloc; its aligned blocks have a free of their own.
    void* p = alignment ? _aligned_malloc(n, alignment) : std::malloc(n);
#else
    // The size is rounded up to a multiple of the alignment, as aligned_alloc asks for: 100 bytes
    // at alignment 64 become (100 + 63) / 64 * 64 = 128.
    void* p = alignment ? std::aligned_alloc(alignment, (n + alignment - 1) / alignment * alignment)
                        : std::malloc(n);
#endif
    if (!p)
        throw std::bad_alloc();
    return p;
}

void FreeAligned(void* p) {
#ifdef _WIN32
    _aligned_free(p);
#else
    std::free(p);
#endif
}
} // namespace

// Every form, so that each block is freed the way it was taken.
void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return Allocate(n, static_cast<std::size_t>(a));
}
// The nothrow forms turn the exception into null; one that left a noexcept function would end the
// process.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n, static_cast<std::size_t>(a));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n, static_cast<std::size_t>(a));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    FreeAligned(p);
}
// Called when a constructor throws inside a new expression with std::nothrow, so it has to match
// the block that form took.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    FreeAligned(p);
}

namespace {
// A sheet of 4 MiB solutions: FF FFFF and a 32-bit length.
QByteArray LargeSheet() {
    const uint32_t n = 4u << 20;
    // Answers "AB" behind their length byte 2. The literal is split because \x02AB would be read
    // as one hexadecimal escape.
    QByteArray bytes("\x02"
                     "AB",
                     3);
    bytes += QByteArray("\xFF\xFF\xFF", 3);
    // Low byte first: 4 MiB is 0x00400000, which gives 00 00 40 00.
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
    bytes += QByteArray(static_cast<qsizetype>(n), 'C');
    bytes += '\0';
    return bytes;
}

// Runs one command with single allocations held to 1 MiB and hands back its status and what it
// wrote to stderr. Parsing and the start of the capture come before the limit and the reading of
// the capture after it, so that a bad_alloc can come from the command alone. The 4 MiB of
// solutions don't fit into one block under this limit.
int RunWithLimit(const QStringList& args, std::string& err) {
    const CScoringArgs parsed = ParseScoringArgs(args);
    EXPECT_TRUE(parsed.IsValid()) << parsed.m_strError.toStdString();
    testing::internal::CaptureStderr();
    g_nLimit = 1u << 20;
    const int status = RunScoringCommand(parsed);
    g_nLimit = 0;
    err = testing::internal::GetCapturedStderr();
    return status;
}
} // namespace

TEST(OutOfMemory, EveryCommandSaysSoEndsWithOneAndChangesNothing) {
    QTemporaryDir dir;
    const QByteArray large = LargeSheet();
    // The file is closed when the lambda returns, so its bytes are on disk before a command reads
    // them.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString sheet = write("gross.mrk", large);
    const QString answers = write("a.txt", "ABCDE\n");
    const QString key = write("k.txt", "ABCDE\n");
    // Answer "A", solution "B", empty comment. The length 5 is given so that the zero byte at the
    // end counts.
    const QString other = write("klein.mrk", QByteArray("\x01"
                                                        "A\x01"
                                                        "B\x00",
                                                        5));
    const QString csv = dir.filePath("noten.csv");
    // The large sheet takes part in every run: as the sheet itself, as the source of answers or
    // solutions, or as the second answer file after one that fits.
    const QStringList runs[] = {
        {"--evaluate", sheet},
        {"--set-answers", answers, sheet},
        {"--set-solutions", sheet, other},
        {"--set-answers", sheet, other},
        {"--score", key, answers, sheet, "--csv", csv},
    };
    for (const QStringList& args : runs) {
        std::string err;
        EXPECT_EQ(RunWithLimit(args, err), 1) << args.join(' ').toStdString();
        EXPECT_EQ(QString::fromStdString(err), OutOfMemoryText() + QLatin1Char('\n'))
            << args.join(' ').toStdString();
        QFile read(sheet);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both 4 MiB arrays on a failure.
        EXPECT_TRUE(read.readAll() == large);
        QFile small(other);
        ASSERT_TRUE(small.open(QIODevice::ReadOnly));
        EXPECT_EQ(small.readAll(), QByteArray("\x01"
                                              "A\x01"
                                              "B\x00",
                                              5));
        // The four are gross.mrk, a.txt, k.txt and klein.mrk. noten.csv has a name but must not
        // exist, not even as a started table or a temporary file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4) << "nothing left behind, no table";
    }
    // Without the limit the same commands work.
    EXPECT_EQ(RunScoringCommand(ParseScoringArgs({"--set-answers", answers, sheet})), 0);
}
