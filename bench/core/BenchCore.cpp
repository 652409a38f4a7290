// Evaluation and .mrk codec on full-size sheets.
#include "core/Data.h"
#include "core/Evaluate.h"

#include <QBuffer>
#include <benchmark/benchmark.h>

namespace {
std::string Letters(size_t n, unsigned seed) {
    std::string s(n, 'A');
    for (size_t i = 0; i < n; ++i) {
        // Unsigned wrap-around is well defined and serves as the generator's modulus. The draw
        // uses the bits from 16 up because the lowest ones repeat after a few steps. Seed 1
        // becomes 1103527590, shifted 16838, and modulo 6 that is 2, so the first letter is C.
        seed = seed * 1103515245u + 12345u;
        s[i] = "ABCDE*"[(seed >> 16) % 6];
    }
    return s;
}

void BM_Evaluate255(benchmark::State& state) {
    const CWin1252String answers(Letters(255, 1)), solutions(Letters(255, 2));
    for (auto _ : state)
        benchmark::DoNotOptimize(Evaluate(answers, solutions));
}
BENCHMARK(BM_Evaluate255);

void BM_CodecRoundTrip(benchmark::State& state) {
    CData sheet;
    sheet.m_strAnswers = CWin1252String(Letters(255, 3));
    sheet.m_strSolutions = CWin1252String(Letters(255, 4));
    sheet.m_strComment = "Physikum Herbst";
    for (auto _ : state) {
        // Buffers, archives and the loaded sheet are built anew in each pass, so their set-up
        // counts in the time.
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        CArchive store(&out, CArchive::store);
        sheet.Serialize(store);
        QByteArray bytes = out.data();
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        CArchive load(&in, CArchive::load);
        CData back;
        back.Serialize(load);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_CodecRoundTrip);
} // namespace

BENCHMARK_MAIN();
