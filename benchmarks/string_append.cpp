// Building a text piece by piece, as report lines are built: single characters and short words, then a copy.
#include "bench.h"

#include <kxlib/kxstring.h>

#include <string>

namespace {

constexpr int kPieces = 10000;

void appendToKXString(benchmark::State& state)
{
    for (auto _ : state) {
        KXLib300::KXString text;
        for (int i = 0; i < kPieces; ++i) {
            text += L'x';
            text += L"word ";
        }
        KXLib300::KXString copy = text;
        benchmark::DoNotOptimize(copy.GetString());
    }
}

void appendToWString(benchmark::State& state)
{
    for (auto _ : state) {
        std::wstring text;
        for (int i = 0; i < kPieces; ++i) {
            text += L'x';
            text += L"word ";
        }
        std::wstring copy = text;
        benchmark::DoNotOptimize(copy.data());
    }
}

const kxbench::Row row("string-append", 1.5, appendToKXString, appendToWString);

} // namespace
