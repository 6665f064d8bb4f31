/*
 * Keeps one process-wide mouse state that the hook writes and the Mouse methods read. The first
 * Mouse object installs the hook and the last removes it. Between them, MouseHookProc records the
 * position, looks the message up in a button table and reports button changes to the callback.
 */
#include "platform/mouse.h"

#include "host/messages.h"
#include "host/sdl_input.h"
#include "host/windows.h"
#include "platform/main_window.h"

namespace {

const char* const kMouseTexts[] = {"No errors have occured.",
                                   "Unable to initialize mouse handler."};

// Button messages: the bit they change, whether they press it, the callback code.
struct ButtonMessage {
  std::uint32_t id;
  int bit;
  bool down;
  int callbackCode;
};
// The callback code is the button's bit, with 0x80 added for a press: the right button gives 0x82
// down and 0x02 up.
constexpr ButtonMessage kButtonMessages[] = {
    {host::kMsgLButtonDown, kMouseLeft, true, 0x81},
    {host::kMsgLButtonUp, kMouseLeft, false, 0x01},
    {host::kMsgRButtonDown, kMouseRight, true, 0x82},
    {host::kMsgRButtonUp, kMouseRight, false, 0x02},
    {host::kMsgMButtonDown, kMouseMiddle, true, 0x84},
    {host::kMsgMButtonUp, kMouseMiddle, false, 0x04},
};

}  // namespace

MouseState& SharedMouseState() {
  static MouseState state;
  return state;
}

std::intptr_t MouseHookProc(int code, std::uintptr_t message, std::intptr_t hookData) {
  MouseState& state = SharedMouseState();
  if (code < 0) return host::CallNextHook(state.hook, code, message, hookData);
  // Without hook data the last position stays, but the button is still handled.
  if (const auto* data = reinterpret_cast<const host::MouseHookData*>(hookData)) {
    state.x = data->x;
    state.y = data->y;
  }
  for (const ButtonMessage& button : kButtonMessages) {
    if (button.id != message) continue;
    // Updated before the callback runs, so a callback that calls Buttons sees the new state. With
    // left and right held (3), releasing left leaves 2.
    state.buttons = button.down ? (state.buttons | button.bit) : (state.buttons & ~button.bit);
    if (state.callback) state.callback(button.callbackCode);
  }
  return 1;
}

Mouse::Mouse() {
  // Set to failure first, so the early return below reports it; only reaching the end clears it.
  error = kHookFailed;
  MouseState& state = SharedMouseState();
  ++state.objects;
  host::StartSdlInput();
  if (!state.hook && state.objects == 1) {
    state.hook = host::InstallHook(host::HookKind::Mouse, MouseHookProc);
    if (!state.hook) return;
  }
  if (WindowHandle window = GetMainWindow()) host::FocusWindow(window);
  error = kNoError;
}

// The callback and the last position stay in the shared state, so a Mouse made later starts with
// them.
Mouse::~Mouse() {
  MouseState& state = SharedMouseState();
  if (--state.objects == 0 && state.hook) {
    host::RemoveHook(state.hook);
    state.hook = nullptr;
    host::ConfineCursor(nullptr);
  }
}

const char* Mouse::GetErrorString() const {
  return ErrorTableText(error, kFirstCode, kMouseTexts, 2);
}

int Mouse::Buttons() { return SharedMouseState().buttons; }
int Mouse::X() { return SharedMouseState().x; }
int Mouse::Y() { return SharedMouseState().y; }

void Mouse::SetPosition(int x, int y) { host::SetCursorPosition(x, y); }

void Mouse::ClipCursor(int left, int top, int right, int bottom) {
  const int rect[4] = {left, top, right, bottom};
  host::ConfineCursor(rect);
}

void Mouse::SetCallback(MouseButtonCallback callback) { SharedMouseState().callback = callback; }
MouseButtonCallback Mouse::Callback() { return SharedMouseState().callback; }
