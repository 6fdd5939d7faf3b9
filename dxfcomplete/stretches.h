// What both passes need to work on a large file in stretches on several threads: a count of
// each stretch's line feeds, and a pool that runs the stretches.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace dxfcomplete {

// The line feeds of bytes [begin, end) of the file: how many, and where the first two stand.
struct FeedCount {
  std::uint64_t count = 0;
  std::uint64_t first[2] = {0, 0};
};

FeedCount CountLineFeeds(const std::string& path, std::uint64_t begin, std::uint64_t end);

// work(index) for each index below count, on up to threads threads; the first failure, by
// index, is thrown on.
template <typename Work>
void RunInParallel(std::size_t count, unsigned threads, Work&& work) {
  std::vector<std::exception_ptr> failures(count);
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t index; (index = next.fetch_add(1)) < count;) {
      try {
        work(index);
      } catch (...) {
        failures[index] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < std::min<std::size_t>(threads, count); ++i) pool.emplace_back(run);
  run();
  for (std::thread& thread : pool) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace dxfcomplete
