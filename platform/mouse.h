// The mouse, read through a thread mouse hook that runs inside message
// retrieval: the hook keeps the buttons and the position of the last mouse
// message and swallows every mouse message, so no window sees one.
#pragma once
#include <cstdint>

#include "host/hooks.h"
#include "platform/error_object.h"

// Called with 0x81/0x01 (left down/up), 0x82/0x02 (right), 0x84/0x04 (middle).
using MouseButtonCallback = void (*)(int code);

// Button bits of Mouse::Buttons.
inline constexpr int kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4;

// Process-wide mouse state, filled by MouseHookProc.
struct MouseState {
  int buttons = 0;   // kMouseLeft | kMouseRight | kMouseMiddle
  int x = 0, y = 0;  // 640 x 480 screen position of the last hooked message
  MouseButtonCallback callback = nullptr;
  host::Hook* hook = nullptr;
  int objects = 0;  // live Mouse objects
};
MouseState& SharedMouseState();

class Mouse : public ErrorObject {
 public:
  enum : int { kNoError = 0, kFirstCode = 500, kHookFailed = 501 };

  // Counts the object; the first one installs the mouse hook (501 when it
  // cannot) and focuses the main window.
  Mouse();
  // The last object removes the hook and frees the pointer from any confinement.
  ~Mouse() override;
  Mouse(const Mouse&) = delete;
  Mouse& operator=(const Mouse&) = delete;

  const char* GetErrorString() const override;

  // The shared state as of the last message pump.
  static int Buttons();
  static int X();
  static int Y();

  // Moves the pointer (640 x 480 screen).
  static void SetPosition(int x, int y);
  // Confines the pointer to a rectangle of the screen.
  static void ClipCursor(int left, int top, int right, int bottom);
  static void SetCallback(MouseButtonCallback callback);
  static MouseButtonCallback Callback();
};

// The mouse hook: stores the position, sets and clears the button bits, calls
// the button callback, and swallows the message (1). Negative codes are passed on.
std::intptr_t MouseHookProc(int code, std::uintptr_t message, std::intptr_t hookData);
