// Speed of areacut's record reader on lines like those of a large point file, in the form each
// pass reads them. The lines stand one after another in one text, as they do in a read block.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "formats/point_line.h"
#include "textio/parse_number.h"

namespace {

struct Sample {
  std::string text;
  std::vector<std::string_view> lines;
};

// Lines of the shape the surveying office's files have: number, three fixed-point values with
// three decimals, a short description that may hold commas of its own.
Sample MakeSample() {
  const char* const descriptions[] = {"TOPO", "EP", "CL", "FENCE,POST", "BLDG COR", "IP FOUND"};
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  Sample sample;
  std::vector<std::size_t> starts;
  for (int i = 0; i < 4096; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "%d,%.3f,%.3f,%.3f,%s\r\n", 5 + i * 7,
                  10000 + 10000 * unit(random), 5000 + 10000 * unit(random),
                  unit(random) < 0.05 ? 0 : 100 + 200 * unit(random), descriptions[i % 6]);
    starts.push_back(sample.text.size());
    sample.text += line;
  }
  starts.push_back(sample.text.size());
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    sample.lines.push_back(
        std::string_view(sample.text).substr(starts[i], starts[i + 1] - starts[i] - 2));
  }
  return sample;
}

template <class Pass>
void TimePass(benchmark::State& state, Pass pass) {
  const Sample sample = MakeSample();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pass(sample.lines[next]));
    next = (next + 1) % sample.lines.size();
  }
}

// The first pass checks every line and reads only its number.
void BenchFirstPass(benchmark::State& state) {
  TimePass(state, [](std::string_view line) {
    return formats::CutPointRecord(line, formats::Coordinates::kCheckOnly).number;
  });
}
BENCHMARK(BenchFirstPass);

// The second pass always reads the north coordinate, and the rest for about half the points.
void BenchSecondPassCut(benchmark::State& state) {
  TimePass(state, [](std::string_view line) {
    const formats::PointView point =
        formats::CutPointRecord(line, formats::Coordinates::kTextsOnly);
    return point.number + textio::ParseNumber(point.northText);
  });
}
BENCHMARK(BenchSecondPassCut);

void BenchReadEveryField(benchmark::State& state) {
  TimePass(state, [](std::string_view line) {
    const formats::PointView point = formats::CutPointRecord(line);
    return point.number + point.north + point.east + point.elevation;
  });
}
BENCHMARK(BenchReadEveryField);

}  // namespace

BENCHMARK_MAIN();
