// Speed of the number texts and of the text-to-number rule on the values the programs write
// and read most: coordinates, elevations and 32-bit reals.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "textio/format.h"

namespace {

template <class Value>
void BenchNumberText(benchmark::State& state, Value value) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    std::string text = textio::NumberText(value);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK_CAPTURE(BenchNumberText, Coordinate64, 1523456.7891);
BENCHMARK_CAPTURE(BenchNumberText, Elevation64, 1234.56);
BENCHMARK_CAPTURE(BenchNumberText, Third64, 1.0 / 3.0);
BENCHMARK_CAPTURE(BenchNumberText, Tie64, 2251799813685248.5);
// Outside the integer fast path: the correctly rounded 17 digits decide.
BENCHMARK_CAPTURE(BenchNumberText, Large64, 6.02214076e23);
// A 17th digit of 5 that is not a tie: the whole exact expansion is written out.
BENCHMARK_CAPTURE(BenchNumberText, NearTieLarge64, 1.2218140517885415e+23);
BENCHMARK_CAPTURE(BenchNumberText, Real32, 123.456f);
BENCHMARK_CAPTURE(BenchNumberText, Coordinate32, 152345.7f);
BENCHMARK_CAPTURE(BenchNumberText, Small32, 0.0012345f);
BENCHMARK_CAPTURE(BenchNumberText, Integer16, std::int16_t{-12345});

void BenchParseNumber(benchmark::State& state, const char* text) {
  const std::string input = text;
  for (auto _ : state) {
    benchmark::DoNotOptimize(input.data());
    double value = textio::ParseNumber(input);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK_CAPTURE(BenchParseNumber, Coordinate, "1523456.7891");
BENCHMARK_CAPTURE(BenchParseNumber, SignedElevation, "-33.125");
BENCHMARK_CAPTURE(BenchParseNumber, Exponent, "1.234567890123457D+16");

}  // namespace

BENCHMARK_MAIN();
