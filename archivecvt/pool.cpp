// Each worker takes the next index itself; only the finished indices pass through the lock.
#include "archivecvt/pool.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace archivecvt {

// Spreads the indices below count over threads and reports each finished one on the calling
// thread. Workers draw from a shared counter and put what they finished into a queue, which the
// caller empties under the lock. work must not throw: an exception leaving a thread ends the
// program.
void RunPool(std::size_t count, unsigned workers,
             const std::function<void(std::size_t, unsigned)>& work,
             const std::function<void(std::size_t)>& done, const std::function<void()>& idle,
             const std::function<bool()>& stop) {
  std::atomic<std::size_t> next{0};
  std::mutex lock;
  std::condition_variable finishedSignal;
  std::deque<std::size_t> finished;
  unsigned running = 0;
  std::vector<std::thread> threads;
  // No more threads than items: 8 workers and 3 items make 3 threads, and a count of 0 makes none.
  const unsigned threadCount = static_cast<unsigned>(std::min<std::size_t>(workers, count));
  for (unsigned t = 0; t < threadCount; ++t) {
    ++running;
    threads.emplace_back([&, t] {
      // stop() is asked before an index is taken, so an index once taken is also worked on and
      // reported.
      for (std::size_t index; !stop() && (index = next++) < count;) {
        work(index, t);
        std::lock_guard<std::mutex> guard(lock);
        finished.push_back(index);
        finishedSignal.notify_one();
      }
      std::lock_guard<std::mutex> guard(lock);
      --running;
      finishedSignal.notify_one();
    });
  }
  std::unique_lock<std::mutex> guard(lock);
  while (running > 0 || !finished.empty()) {
    if (finished.empty()) {
      finishedSignal.wait_for(guard, std::chrono::milliseconds(200));
      guard.unlock();
      idle();
      guard.lock();
      continue;
    }
    const std::size_t index = finished.front();
    finished.pop_front();
    // The lock is released during done(), so workers can hand in results meanwhile.
    guard.unlock();
    done(index);
    guard.lock();
  }
  guard.unlock();
  for (std::thread& thread : threads) thread.join();
}

}  // namespace archivecvt
