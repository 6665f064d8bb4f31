// The per-thread message queue: what the program's loops pump every frame.
//
// Messages are posted by the platform's event source (SDL events, see
// SetEventSource), by Post/PostQuit, or injected by tests. Retrieval (Look,
// Fetch) runs the mouse and keyboard hooks (host/hooks.h) on input messages the
// first time each is retrieved; a hook that returns nonzero swallows the
// message, which then never reaches a caller or a window.
#pragma once
#include <cstdint>

namespace host {

struct Window;  // see host/windows.h

// Message numbers. Values follow the classic desktop numbering the program's
// private messages build on, so numbers stored by callers keep their meaning.
enum MessageId : std::uint32_t {
  kMsgNull = 0x0000,
  kMsgCreate = 0x0001,
  kMsgDestroy = 0x0002,
  kMsgMove = 0x0003,
  kMsgSize = 0x0005,
  kMsgActivate = 0x0006,
  kMsgSetFocus = 0x0007,
  kMsgPaint = 0x000F,
  kMsgClose = 0x0010,
  kMsgQuit = 0x0012,
  kMsgEraseBackground = 0x0014,
  kMsgActivateApp = 0x001C,
  kMsgSetCursor = 0x0020,
  kMsgCompacting = 0x0041,
  kMsgNcPaint = 0x0085,
  kMsgNcActivate = 0x0086,
  kMsgNcMouseMove = 0x00A0,
  kMsgNcLButtonDown = 0x00A1,
  kMsgNcRButtonDown = 0x00A4,
  kMsgNcMButtonDown = 0x00A7,
  kMsgKeyDown = 0x0100,
  kMsgKeyUp = 0x0101,
  kMsgChar = 0x0102,
  kMsgSysKeyDown = 0x0104,
  kMsgSysKeyUp = 0x0105,
  kMsgSysChar = 0x0106,
  kMsgCommand = 0x0111,
  kMsgSysCommand = 0x0112,
  kMsgTimer = 0x0113,
  kMsgMouseMove = 0x0200,
  kMsgLButtonDown = 0x0201,
  kMsgLButtonUp = 0x0202,
  kMsgLButtonDoubleClick = 0x0203,
  kMsgRButtonDown = 0x0204,
  kMsgRButtonUp = 0x0205,
  kMsgRButtonDoubleClick = 0x0206,
  kMsgMButtonDown = 0x0207,
  kMsgMButtonUp = 0x0208,
  kMsgMButtonDoubleClick = 0x0209,
  kMsgPrint = 0x0317,
  kMsgPrintClient = 0x0318,
  kMsgUser = 0x0400,
};

struct Message {
  Window* window = nullptr;   // target window, or null for a thread message
  std::uint32_t id = kMsgNull;
  std::uintptr_t wparam = 0;  // key messages: virtual key; mouse: button bits
  std::intptr_t lparam = 0;   // key messages: key data word; mouse: x | y << 16
  std::uint32_t time = 0;     // TickMs() when posted
  int x = 0, y = 0;           // pointer position (640 x 480 screen) when posted
};

bool IsKeyMessage(std::uint32_t id);    // key down/up, system key down/up
bool IsMouseMessage(std::uint32_t id);  // kMsgMouseMove .. kMsgMButtonDoubleClick

// Appends a message for the thread's queue (stamped with TickMs and the
// current pointer position when time is 0).
void Post(const Message& message);
void Post(Window* window, std::uint32_t id, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);

// Posts kMsgQuit with the exit code in wparam.
void PostQuit(int exitCode = 0);

// Copies the first waiting message into out without removing it; false when
// none waits. Hooks have already seen (and possibly swallowed) input messages.
bool Look(Message& out);

// Removes and returns the first message, waiting on the event source while the
// queue is empty. Returns 1 for a message, 0 for kMsgQuit (still stored in
// out), -1 when the queue is empty and there is no event source to wait on.
int Fetch(Message& out);

// Removes the first message when one waits (Look + remove); false when none.
bool Take(Message& out);

// How many times Look, Take or Fetch found the queue empty: each such time
// ends a drain of the waiting messages. Scripted input holds a release back
// until a drain has ended after its press, so the program sees the press.
std::uint64_t EmptyQueueCount();

// Lets the key translator (installed by the input layer) turn a key-down into
// a character message, as the desktop's translation step does. Returns true
// when a character message was posted.
bool Translate(const Message& message);

// Hands the message to its window's procedure; returns the procedure's
// result (0 for thread messages or windows that no longer exist).
std::intptr_t Dispatch(const Message& message);

// Number of messages waiting (after hooks).
int PendingMessages();

// True when a quit message waits in the queue.
bool QuitWaiting();

// Drops every waiting message (tests, shutdown).
void ClearMessages();

// The event source moves platform events into the queue. Look calls it with
// wait false; Fetch calls it with wait true while the queue is empty.
using EventSource = void (*)(bool wait);
void SetEventSource(EventSource source);
EventSource GetEventSource();

// Pollers run at the start of every Look, Take and Fetch and while Fetch
// waits: they post what has become due (window timers, requests of other
// programs). A poller returns true when it posted something. Adding one twice
// keeps one entry.
using PumpPoller = bool (*)();
void AddPumpPoller(PumpPoller poller);
void RemovePumpPoller(PumpPoller poller);
// Runs every poller once; true when any posted.
bool RunPumpPollers();

// The key translator used by Translate; null disables translation.
using KeyTranslator = bool (*)(const Message& keyMessage);
void SetKeyTranslator(KeyTranslator translator);

// The pointer position stamped on posted messages (the input layer keeps it).
void SetPointerPosition(int x, int y);
void GetPointerPosition(int& x, int& y);

}  // namespace host
