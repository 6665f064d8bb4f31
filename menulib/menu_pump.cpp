/*
 * Empties the message queue between frames and tells the drawing loop when to stop.
 */
#include "menulib/menu_pump.h"

#include "host/messages.h"

namespace {
constexpr int kMessagesPerLook = 5;
}  // namespace

bool PumpMenuMessages() {
  host::Message message;
  while (host::Look(message)) {
    for (int i = 0; i < kMessagesPerLook; ++i) {
      const int fetched = host::Fetch(message);
      if (fetched == 0) return false;
      // A failed fetch is not a quit; the outer look decides whether to go on.
      if (fetched < 0) break;
      host::Translate(message);
      host::Dispatch(message);
      if (!host::Look(message)) break;
    }
  }
  return true;
}
