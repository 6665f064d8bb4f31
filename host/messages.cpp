/*
 * Keeps one queue of messages between the code that posts them and the program's loop. Look, Take
 * and Fetch first pump the event source without waiting and run the pollers, then pass input
 * messages at the front through the hooks, and only then read the front. Translate and Dispatch
 * work on a message the caller already holds. The queue, pointer position and callbacks are shared
 * statics without a lock, so they belong to one thread.
 */
#include "host/messages.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "host/clock.h"
#include "host/hooks.h"
#include "host/windows.h"

namespace host {
namespace {
struct Queued {
  Message message;
  // Stays set while the message waits, so one that Look has shown is not run through the hooks
  // again by Take or Fetch.
  bool hooked = false;  // the hooks have seen it and let it pass
};

std::deque<Queued>& Queue() {
  static std::deque<Queued> queue;
  return queue;
}

EventSource g_source = nullptr;
KeyTranslator g_translator = nullptr;
int g_pointerX = 0, g_pointerY = 0;
std::uint64_t g_emptyQueues = 0;

std::vector<PumpPoller>& Pollers() {
  static std::vector<PumpPoller> pollers;
  return pollers;
}

// The event source without waiting, then the pollers.
void PumpSources() {
  if (g_source != nullptr) g_source(false);
  RunPumpPollers();
}

// Runs the hooks over waiting input messages until the first message that
// passes; swallowed ones are dropped. code tells the hooks whether the
// caller removes the message.
void FilterFront(int code) {
  auto& queue = Queue();
  while (!queue.empty() && !queue.front().hooked) {
    // The reference survives a hook that posts a message, because push_back on a deque leaves
    // references to its elements valid.
    Queued& q = queue.front();
    std::intptr_t swallowed = 0;
    if (IsKeyMessage(q.message.id)) {
      swallowed = RunHooks(HookKind::Keyboard, code, q.message.wparam, q.message.lparam);
    } else if (IsMouseMessage(q.message.id)) {
      MouseHookData data{q.message.x, q.message.y, q.message.window};
      swallowed = RunHooks(HookKind::Mouse, code, q.message.id,
                           reinterpret_cast<std::intptr_t>(&data));
    }
    if (swallowed != 0) {
      queue.pop_front();
    } else {
      q.hooked = true;
    }
  }
}
}  // namespace

bool IsKeyMessage(std::uint32_t id) {
  return id == kMsgKeyDown || id == kMsgKeyUp || id == kMsgSysKeyDown || id == kMsgSysKeyUp;
}

bool IsMouseMessage(std::uint32_t id) { return id >= kMsgMouseMove && id <= kMsgMButtonDoubleClick; }

void Post(const Message& message) {
  Queued q{message, false};
  // A caller that sets a time keeps its own time and position. Mouse messages keep their position
  // in either case, since they bring their own.
  if (q.message.time == 0) {
    q.message.time = TickMs();
    if (!IsMouseMessage(q.message.id)) {
      q.message.x = g_pointerX;
      q.message.y = g_pointerY;
    }
  }
  Queue().push_back(q);
}

void Post(Window* window, std::uint32_t id, std::uintptr_t wparam, std::intptr_t lparam) {
  Message m;
  m.window = window;
  m.id = id;
  m.wparam = wparam;
  m.lparam = lparam;
  if (IsMouseMessage(id)) {
    // The cast to 16 bits restores the sign: a low word of 0xFFFF gives -1, not 65535.
    m.x = int(std::int16_t(lparam & 0xFFFF));
    m.y = int(std::int16_t((lparam >> 16) & 0xFFFF));
  }
  Post(m);
}

void PostQuit(int exitCode) { Post(nullptr, kMsgQuit, std::uintptr_t(exitCode), 0); }

bool Look(Message& out) {
  PumpSources();
  FilterFront(kHookNoRemove);
  auto& queue = Queue();
  if (queue.empty()) {
    ++g_emptyQueues;
    return false;
  }
  out = queue.front().message;
  return true;
}

bool Take(Message& out) {
  PumpSources();
  FilterFront(kHookAction);
  auto& queue = Queue();
  if (queue.empty()) {
    ++g_emptyQueues;
    return false;
  }
  out = queue.front().message;
  queue.pop_front();
  return true;
}

int Fetch(Message& out) {
  // Waiting on the source may bring no message, or only some that the hooks swallow, so each wait
  // is followed by a full new round. The pollers run in that round too, which lets due timers end
  // the wait.
  for (;;) {
    PumpSources();
    FilterFront(kHookAction);
    auto& queue = Queue();
    if (!queue.empty()) {
      out = queue.front().message;
      queue.pop_front();
      return out.id == kMsgQuit ? 0 : 1;
    }
    ++g_emptyQueues;
    if (g_source == nullptr) return -1;
    g_source(true);
  }
}

bool Translate(const Message& message) {
  if (g_translator == nullptr || !IsKeyMessage(message.id)) return false;
  return g_translator(message);
}

std::intptr_t Dispatch(const Message& message) {
  if (message.window == nullptr) return 0;
  return Send(message.window, message.id, message.wparam, message.lparam);
}

int PendingMessages() {
  // Does not pump. Filtering stops at the first message that passes, so input messages behind it
  // are counted before the hooks have seen them.
  FilterFront(kHookNoRemove);
  return static_cast<int>(Queue().size());
}

bool QuitWaiting() {
  for (const Queued& q : Queue())
    if (q.message.id == kMsgQuit) return true;
  return false;
}

void ClearMessages() { Queue().clear(); }

void SetEventSource(EventSource source) { g_source = source; }
std::uint64_t EmptyQueueCount() { return g_emptyQueues; }
EventSource GetEventSource() { return g_source; }
void SetKeyTranslator(KeyTranslator translator) { g_translator = translator; }

void SetPointerPosition(int x, int y) {
  g_pointerX = x;
  g_pointerY = y;
}

void GetPointerPosition(int& x, int& y) {
  x = g_pointerX;
  y = g_pointerY;
}

void AddPumpPoller(PumpPoller poller) {
  auto& all = Pollers();
  if (poller != nullptr && std::find(all.begin(), all.end(), poller) == all.end())
    all.push_back(poller);
}

void RemovePumpPoller(PumpPoller poller) {
  auto& all = Pollers();
  all.erase(std::remove(all.begin(), all.end(), poller), all.end());
}

bool RunPumpPollers() {
  bool posted = false;
  // A poller may remove itself (or another) while running: walk a copy.
  const std::vector<PumpPoller> now = Pollers();
  // The call stands left of ||, so a poller still runs after an earlier one has posted.
  for (PumpPoller poller : now) posted = poller() || posted;
  return posted;
}

}  // namespace host
