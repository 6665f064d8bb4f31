/*
 * Holds the start-up wait, during which window messages keep being handled. Since the clock is
 * read only when no message is waiting, a steady stream of them can stretch the wait.
 */
#include "frontend/wait_seconds.h"

#include <cstdint>

#include "engine/timer.h"
#include "host/clock.h"
#include "host/messages.h"

namespace {
constexpr int kMessagesPerLook = 5;
}  // namespace

void WaitSeconds(int seconds) {
  const std::uint32_t end = TimerMs() + std::uint32_t(seconds) * 1000u;
  host::Message message;
  for (;;) {
    if (!host::Look(message)) {
      if (TimerMs() > end) return;
      host::SleepMs(1);  // the clock is all that can change: spare the processor
      continue;
    }
    for (int i = 0; i < kMessagesPerLook; ++i) {
      const int fetched = host::Fetch(message);
      if (fetched == 0) return;
      // A failed fetch goes back to the outer look and does not end the wait.
      if (fetched < 0) break;
      host::Translate(message);
      host::Dispatch(message);
      if (!host::Look(message)) break;
    }
  }
}
