#include "renderer/gl/helper_thread.h"

#include <chrono>
#include <system_error>

namespace glr {

namespace {

// How long the helper keeps looking for the next job before it sleeps: the
// jobs of one frame come a few tens of microseconds apart, and a sleeping
// helper takes longer to wake than the GL submission it overlaps.
constexpr auto kSpinTime = std::chrono::microseconds(200);

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

bool HelperThread::Post(Job job, const void* arg) {
  if (failed_) return false;
  if (!thread_.joinable()) {
    stop_.store(false);
    try {
      const std::uint32_t seen = posted_.load(std::memory_order_relaxed);
      thread_ = std::thread([this, seen] { Loop(seen); });
    } catch (const std::system_error&) {
      failed_ = true;
      return false;
    }
  }
  job_ = job;
  arg_ = arg;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.store(posted_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }
  wake_.notify_one();
  return true;
}

bool HelperThread::Wait() {
  const std::uint32_t want = posted_.load(std::memory_order_relaxed);
  // A job the helper has not taken yet (it sleeps or has no CPU) is run here.
  std::uint32_t before = want - 1;
  if (claimed_.compare_exchange_strong(before, want, std::memory_order_acq_rel))
    return job_(arg_);
  for (unsigned spins = 0; done_.load(std::memory_order_acquire) != want; ++spins) {
    if (spins < 4096)
      Pause();
    else
      std::this_thread::yield();
  }
  return result_;
}

void HelperThread::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true);
  }
  wake_.notify_one();
  thread_.join();
}

void HelperThread::Loop(std::uint32_t seen) {
  for (;;) {
    std::uint32_t now = posted_.load(std::memory_order_acquire);
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (unsigned spins = 0; now == seen && !stop_.load(std::memory_order_relaxed); ++spins) {
      if (spins % 64 == 63 && std::chrono::steady_clock::now() > until) break;
      Pause();
      now = posted_.load(std::memory_order_acquire);
    }
    if (now == seen) {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] {
        return posted_.load(std::memory_order_acquire) != seen || stop_.load();
      });
      now = posted_.load(std::memory_order_acquire);
    }
    if (now == seen) return;  // stopped with nothing left to do
    seen = now;
    // The job is run here unless the caller took it back first.
    std::uint32_t before = seen - 1;
    if (!claimed_.compare_exchange_strong(before, seen, std::memory_order_acq_rel)) continue;
    result_ = job_(arg_);
    done_.store(seen, std::memory_order_release);
  }
}

}  // namespace glr
