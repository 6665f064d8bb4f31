// The keyboard, read through a thread keyboard hook that runs inside message
// retrieval: the hook keeps a key-down table indexed by scan code (0-127,
// without the extended bit) and hands every press and release to an optional
// character callback. It swallows every key message, so no window sees one.
#pragma once
#include <cstdint>

#include "host/hooks.h"
#include "platform/error_object.h"

// Called for every key press and release with the key information (bits 0-7
// the scan code with bit 7 set on a release, bit 8 extended, bit 14 previous
// state, bit 15 transition) and the key's character (0 when it has none).
using KeyCharCallback = void (*)(int keyInfo, int character);

// Process-wide keyboard state, filled by KeyboardHookProc.
struct KeyboardState {
  std::uint8_t keyState[256] = {};  // by virtual key: bit 7 down, bit 0 toggled
  std::uint8_t keyDown[256] = {};   // by scan code 0-127: 1 while down
  host::Hook* keyboardHook = nullptr;
  host::Hook* cbtHook = nullptr;
  int objects = 0;  // live Keyboard objects
  KeyCharCallback charCallback = nullptr;
  std::uint8_t translation[2] = {};
};
KeyboardState& SharedKeyboardState();

class Keyboard : public ErrorObject {
 public:
  enum : int { kNoError = 0, kFirstCode = 200, kHookFailed = 201 };

  // Counts the object and points it at the shared key-down table; the first
  // one clears the table and the callback, copies the keyboard state and
  // installs the keyboard and CBT hooks (201 when either cannot be installed).
  Keyboard();
  // The last object removes both hooks and clears the callback.
  ~Keyboard() override;
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  const char* GetErrorString() const override;

  static void SetCharCallback(KeyCharCallback callback);
  static KeyCharCallback CharCallback();

  // The shared key-down table, indexed by scan code.
  std::uint8_t* keyDown = nullptr;
};

// The keyboard hook: marks the key down or up, keeps the keyboard-state copy,
// calls the character callback, and swallows the message (1). Negative codes
// are passed on.
std::intptr_t KeyboardHookProc(int code, std::uintptr_t virtualKey, std::intptr_t keyData);

// The CBT hook passes everything on.
std::intptr_t CbtHookProc(int code, std::uintptr_t wparam, std::intptr_t lparam);
