// A whole areacut run in-process on a point file, timed by Google Benchmark: the dialogue, both
// passes and both output files, without the start of a process. The shortest of 15 runs
// (WholeRun_min) moves little when the machine is busy, so it shows what a change is worth.
//
//   areacut_run_bench SOURCE NORTH SOUTH WEST EAST [benchmark options]
//   (SOURCE as answered: the point file SOURCE.asc; the outputs are run_points.asc and
//   run_list.pts in the current directory)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "areacut/areacut.h"
#include "tests/test_support.h"

namespace {

void TimeWholeRun(benchmark::State& state, const std::vector<std::string>& answers) {
  for (auto _ : state) {
    auto console = tarnel_test::MakeScriptedConsole("areacut", answers);
    if (areacut::Run(*console, "") != 0) state.SkipWithError("areacut failed");
  }
}

double Shortest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: areacut_run_bench SOURCE NORTH SOUTH WEST EAST [options]\n");
    return 2;
  }
  const std::vector<std::string> answers = {"N",     argv[1], "run_points", "run_list",
                                            argv[2], argv[3], argv[4],      argv[5]};
  benchmark::RegisterBenchmark("WholeRun", TimeWholeRun, answers)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(15)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", Shortest);
  // The benchmark options follow the five answers; the program name goes before them.
  argv[5] = argv[0];
  int options = argc - 5;
  benchmark::Initialize(&options, argv + 5);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
