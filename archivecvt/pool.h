// Work items done on worker threads, each report handed back on the calling thread.
#pragma once

#include <cstddef>
#include <functional>

namespace archivecvt {

// Calls work(i, w) for each i below count on `workers` threads, w the number of the thread, and
// done(i) on this thread after each work(i) returns, in the order they finish; idle(), about once
// every 200 ms, while it waits. Once stop() is true no further work starts; the call returns when
// all that started is done.
void RunPool(std::size_t count, unsigned workers,
             const std::function<void(std::size_t, unsigned)>& work,
             const std::function<void(std::size_t)>& done, const std::function<void()>& idle,
             const std::function<bool()>& stop);

}  // namespace archivecvt
