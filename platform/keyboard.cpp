/*
 * Keeps one process-wide keyboard state up to date from the hooks and shares it among the Keyboard
 * objects. The first object resets the state and installs the hooks, KeyboardHookProc then updates
 * both key tables and reports characters, and the last object takes the hooks out. A callback set
 * before the first object exists is lost, because that constructor clears it.
 */
#include "platform/keyboard.h"

#include <cstring>

#include "host/key_translation.h"
#include "host/sdl_input.h"
#include "platform/main_window.h"

namespace {

const char* const kKeyboardTexts[] = {"No errors have occured.",
                                      "Unable to initialize keyboard object."};

// The key's character as the translation gives it: one character, or the
// second of two, or 0.
int Translate(KeyboardState& state, unsigned virtualKey, std::intptr_t keyData) {
  const int count = host::TranslateKey(virtualKey, keyData, state.keyState, state.translation);
  if (count == 1) return state.translation[0];
  if (count == 2) return state.translation[1];
  return 0;
}

}  // namespace

KeyboardState& SharedKeyboardState() {
  static KeyboardState state;
  return state;
}

std::intptr_t KeyboardHookProc(int code, std::uintptr_t virtualKey, std::intptr_t keyData) {
  KeyboardState& state = SharedKeyboardState();
  if (code < 0) return host::CallNextHook(state.keyboardHook, code, virtualKey, keyData);
  // The upper half of the 32-bit key data word, sign-extended.
  const int info = static_cast<std::int32_t>(static_cast<std::uint32_t>(keyData)) >> 16;
  // Dropping the extended bit makes two keys with the same scan code share a slot: key data
  // 0x011D0001 gives info 0x011D and scan 0x1D.
  const int scan = info & 127;
  std::uint8_t& keyState = state.keyState[virtualKey & 255];
  if ((info & 0x8000) == 0) {
    // Flips the toggle bit and sets the down bit: from 0x00 a press gives 0x81, the release leaves
    // 0x01, and the next press gives 0x80.
    keyState = static_cast<std::uint8_t>((keyState ^ 1) | 0x80);
    state.keyDown[scan] = 1;
    if (state.charCallback) {
      // Translated after the table update, so the translation already sees this key as down.
      const int character = Translate(state, static_cast<unsigned>(virtualKey), keyData);
      state.charCallback(info & ~0x80, character);
    }
  } else {
    state.keyDown[scan] = 0;
    keyState &= 0x7F;
    if (state.charCallback) {
      const int character = Translate(state, static_cast<unsigned>(virtualKey), keyData);
      state.charCallback(info | 0x80, character);
    }
  }
  return 1;
}

std::intptr_t CbtHookProc(int code, std::uintptr_t wparam, std::intptr_t lparam) {
  return host::CallNextHook(SharedKeyboardState().cbtHook, code, wparam, lparam);
}

Keyboard::Keyboard() {
  KeyboardState& state = SharedKeyboardState();
  ++state.objects;
  host::StartSdlInput();
  GetMainWindow();
  keyDown = state.keyDown;
  // Later objects only share the table; going on would wipe keys that are held and the callback in
  // use.
  if (state.keyboardHook || state.objects != 1) return;
  std::memset(state.keyDown, 0, sizeof state.keyDown);
  state.charCallback = nullptr;
  if (!host::GetKeyboardState(state.keyState))
    std::memset(state.keyState, 0, sizeof state.keyState);
  state.keyboardHook = host::InstallHook(host::HookKind::Keyboard, KeyboardHookProc);
  state.cbtHook = host::InstallHook(host::HookKind::Cbt, CbtHookProc);
  if (!state.keyboardHook || !state.cbtHook) error = kHookFailed;
}

Keyboard::~Keyboard() {
  KeyboardState& state = SharedKeyboardState();
  if (--state.objects != 0) return;
  if (state.keyboardHook) host::RemoveHook(state.keyboardHook);
  if (state.cbtHook) host::RemoveHook(state.cbtHook);
  state.keyboardHook = nullptr;
  state.cbtHook = nullptr;
  state.charCallback = nullptr;
}

const char* Keyboard::GetErrorString() const {
  return ErrorTableText(error, kFirstCode, kKeyboardTexts, 2);
}

void Keyboard::SetCharCallback(KeyCharCallback callback) {
  SharedKeyboardState().charCallback = callback;
}

KeyCharCallback Keyboard::CharCallback() { return SharedKeyboardState().charCallback; }
