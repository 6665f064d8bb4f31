// One helper thread that runs a job while the caller goes on with other
// work: a large mesh's change check runs there while the GL draw of the
// mesh before it is submitted. The job only reads; the caller must leave
// what it reads alone until Wait returns.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace glr {

class HelperThread {
 public:
  using Job = bool (*)(const void* arg);

  HelperThread() = default;
  ~HelperThread() { Stop(); }
  HelperThread(const HelperThread&) = delete;
  HelperThread& operator=(const HelperThread&) = delete;

  // Starts job(arg) on the helper, starting the thread when needed; false
  // (nothing started) when no thread can be had: the caller runs it itself.
  bool Post(Job job, const void* arg);
  // Returns the posted job's result: runs the job itself when the helper
  // has not taken it yet, else waits for the helper.
  bool Wait();
  // Ends the thread (a later Post starts it again).
  void Stop();

 private:
  // Runs the jobs posted after the seen'th.
  void Loop(std::uint32_t seen);

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // Sequence numbers of the last job posted, taken (by the helper or by
  // Wait) and finished by the helper.
  std::atomic<std::uint32_t> posted_{0}, claimed_{0}, done_{0};
  std::atomic<bool> stop_{false};
  Job job_ = nullptr;
  const void* arg_ = nullptr;
  bool result_ = false;
  bool failed_ = false;
};

}  // namespace glr
