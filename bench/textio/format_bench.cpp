// Speed of the number texts and of the text-to-number rule on the values the programs write
// and read most: coordinates, elevations, angles and 32-bit reals.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "textio/number_text.h"
#include "textio/parse_number.h"

namespace {

template <class Value, class Text>
void TimeText(benchmark::State& state, Value value, Text text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    std::string written = text(value);
    benchmark::DoNotOptimize(written);
  }
}

template <class Value>
void BenchNumberText(benchmark::State& state, Value value) {
  TimeText(state, value, [](Value v) { return textio::NumberText(v); });
}
BENCHMARK_CAPTURE(BenchNumberText, Coordinate64, 1523456.7891);
BENCHMARK_CAPTURE(BenchNumberText, Elevation64, 1234.56);
BENCHMARK_CAPTURE(BenchNumberText, Offset64, 512.25);
BENCHMARK_CAPTURE(BenchNumberText, Scale64, 0.015);
// Angles carry all 16 digits: their texts are longer than a string holds in place.
BENCHMARK_CAPTURE(BenchNumberText, AngleDegrees64, 57.29577951308232);
BENCHMARK_CAPTURE(BenchNumberText, AngleRadians64, -0.7853981633974483);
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

template <class Value>
void BenchPrintedNumberText(benchmark::State& state, Value value) {
  TimeText(state, value, [](Value v) { return textio::PrintedNumberText(v); });
}
BENCHMARK_CAPTURE(BenchPrintedNumberText, Coordinate64, 1523456.7891);
BENCHMARK_CAPTURE(BenchPrintedNumberText, Real32, 123.456f);

// A run's worth of mixed values, so that the forms and lengths vary as in a real drawing:
// coordinates with up to four decimals, elevations, offsets and angles.
std::vector<double> MixedValues() {
  std::mt19937_64 random(20240611);
  std::vector<double> values(4096);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double decimals = std::pow(10.0, static_cast<double>(random() % 5));
    switch (i % 4) {
      case 0:
        values[i] = static_cast<double>(random() % 100000000000ULL) / 10000.0;
        break;
      case 1:
        values[i] = static_cast<double>(random() % 100000) / decimals;
        break;
      case 2:
        values[i] = -static_cast<double>(random() % 10000) / 100.0;
        break;
      default:
        values[i] = std::uniform_real_distribution<double>(-3.2, 3.2)(random);
        break;
    }
  }
  return values;
}

void BenchNumberTextMixed(benchmark::State& state) {
  const std::vector<double> values = MixedValues();
  std::size_t next = 0;
  for (auto _ : state) {
    std::string text = textio::NumberText(values[next]);
    benchmark::DoNotOptimize(text);
    next = (next + 1) % values.size();
  }
}
BENCHMARK(BenchNumberTextMixed);

// The same values written into a caller's buffer, as the DXF writers take them.
void BenchWriteNumberTextMixed(benchmark::State& state) {
  const std::vector<double> values = MixedValues();
  std::size_t next = 0;
  char text[textio::kNumberTextRoom];
  for (auto _ : state) {
    std::size_t size = textio::WriteNumberText(values[next], text);
    benchmark::DoNotOptimize(size);
    benchmark::ClobberMemory();
    next = (next + 1) % values.size();
  }
}
BENCHMARK(BenchWriteNumberTextMixed);

void BenchParseNumber(benchmark::State& state, const char* text) {
  const std::string input = text;
  for (auto _ : state) {
    benchmark::DoNotOptimize(input.data());
    double value = textio::ParseNumber(input);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK_CAPTURE(BenchParseNumber, Coordinate, "1523456.7891");

// The texts of the mixed values, read back in turn: lengths vary from one to the next.
void BenchParseNumberMixed(benchmark::State& state) {
  std::vector<std::string> texts;
  for (double value : MixedValues()) texts.push_back(textio::NumberText(value));
  std::size_t next = 0;
  for (auto _ : state) {
    double value = textio::ParseNumber(texts[next]);
    benchmark::DoNotOptimize(value);
    next = (next + 1) % texts.size();
  }
}
BENCHMARK(BenchParseNumberMixed);
BENCHMARK_CAPTURE(BenchParseNumber, SignedElevation, "-33.125");
BENCHMARK_CAPTURE(BenchParseNumber, Exponent, "1.234567890123457D+16");

}  // namespace

BENCHMARK_MAIN();
