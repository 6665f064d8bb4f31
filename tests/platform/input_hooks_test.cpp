/*
 * Drives the Keyboard and Mouse objects by posting host messages and pumping the queue, then
 * checks the state tables, the callbacks and which messages still reach the program. The fixture
 * posts the messages, and callbacks append to global vectors that SetUp clears. Input objects
 * install hooks when created and drop them with the last object of their kind, so a test must
 * create its object before it pumps. Joystick is checked only for its behaviour without a device
 * and for its axis scaling.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/hooks.h"
#include "host/key_translation.h"
#include "host/messages.h"
#include "host/scan_codes.h"
#include "host/virtual_keys.h"
#include "platform/joystick.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {

// Callbacks are plain function pointers and cannot carry a test object, so what they receive is
// collected in globals.
std::vector<std::pair<int, int>> g_chars;
void RecordChar(int info, int character) { g_chars.emplace_back(info, character); }

std::vector<int> g_buttons;
void RecordButton(int code) { g_buttons.push_back(code); }

// Input objects register the SDL event source; the tests feed the queue
// themselves and leave no source behind.
class InputHooks : public ::testing::Test {
 protected:
  // The queue and the keyboard state outlive a single test. Without this reset, a Shift left
  // pressed by one test would change the characters seen in the next.
  void SetUp() override {
    host::ClearMessages();
    host::ResetKeyboardState();
    g_chars.clear();
    g_buttons.clear();
  }
  // Runs after the test body, when input objects local to it are already destroyed.
  void TearDown() override {
    host::ClearMessages();
    host::SetEventSource(nullptr);
    host::SetKeyTranslator(nullptr);
  }

  // Both trailing flags of the key data are set for a release and clear for a press.
  static void PostKey(unsigned vk, unsigned scan, bool extended, bool down) {
    const host::PcKey key{std::uint8_t(scan), extended, std::uint8_t(vk)};
    host::Post(nullptr, down ? host::kMsgKeyDown : host::kMsgKeyUp, vk,
               host::KeyDataWord(key, !down, !down));
  }
  // Packs x into the low 16 bits and y above them, so (101, 201) becomes 201 * 65536 + 101. Keep x
  // between 0 and 65535, or it would spill into y.
  static void PostMouse(std::uint32_t id, int x, int y) { host::Post(nullptr, id, 0, x | y << 16); }
  // Retrieves like the program's loops do; returns how many messages got through.
  static int Pump() {
    // A message swallowed by a hook is not counted, and the loop carries on to the ones behind it.
    // A result of 0 therefore means that the hooks took everything posted.
    int passed = 0;
    host::Message m;
    while (host::Take(m)) ++passed;
    return passed;
  }
};

TEST_F(InputHooks, EscapePressAndReleaseMarkTheTableAndReachTheCallback) {
  Keyboard keyboard;
  ASSERT_TRUE(keyboard.IsOk());
  Keyboard::SetCharCallback(RecordChar);
  PostKey(host::vk::Escape, 0x01, false, true);
  EXPECT_EQ(Pump(), 0);  // swallowed
  EXPECT_EQ(keyboard.keyDown[1], 1);
  PostKey(host::vk::Escape, 0x01, false, false);
  EXPECT_EQ(Pump(), 0);
  EXPECT_EQ(keyboard.keyDown[1], 0);
  ASSERT_EQ(g_chars.size(), 2u);
  EXPECT_EQ(g_chars[0].first & 0xFF, 0x01);
  // A release reports the scan code with 0x80 added: 0x01 becomes 0x81.
  EXPECT_EQ(g_chars[1].first & 0xFF, 0x81);
  EXPECT_EQ(g_chars[0].second, 27);
}

TEST_F(InputHooks, CallbackCharactersFollowShiftAndTheKey) {
  Keyboard keyboard;
  Keyboard::SetCharCallback(RecordChar);
  PostKey(host::vk::Shift, 0x2A, false, true);
  PostKey('A', 0x1E, false, true);
  PostKey('A', 0x1E, false, false);
  PostKey(host::vk::Shift, 0x2A, false, false);
  PostKey('A', 0x1E, false, true);
  PostKey(host::vk::F1, 0x3B, false, true);
  PostKey(host::vk::Right, 0x4D, true, true);
  Pump();
  // One callback per message, releases and Shift included, so index 1 is the shifted A and index 4
  // the plain one.
  ASSERT_EQ(g_chars.size(), 7u);
  EXPECT_EQ(g_chars[1].second, 'A');
  EXPECT_EQ(g_chars[4].second, 'a');
  EXPECT_EQ(g_chars[5].second, 0);     // F1 has no character
  EXPECT_EQ(g_chars[6].first, 0x14D);  // extended bit beside the scan code
  // The table index leaves out the extended bit: the callback sees 0x14D, but the entry is 0x4D.
  EXPECT_EQ(keyboard.keyDown[0x4D], 1);
}

TEST_F(InputHooks, ALayoutCharacterComesWithItsKeyMessage) {
  Keyboard keyboard;
  Keyboard::SetCharCallback(RecordChar);
  // The character 0xE6 travels in the message parameter beside the key data. It must reach the
  // callback as the character and leave no bits in the info value, which stays exactly 0x27.
  const host::PcKey key{0x27, false, host::vk::Oem1};
  host::Post(nullptr, host::kMsgKeyDown, key.vk,
             host::KeyMessageParam(host::KeyDataWord(key, false, false), 0xE6));  // ж
  Pump();
  ASSERT_EQ(g_chars.size(), 1u);
  EXPECT_EQ(g_chars[0], std::make_pair(0x27, 0xE6));
}

TEST_F(InputHooks, HooksAreInstalledOnceAndRemovedWithTheLastKeyboard) {
  // Keyboard hooks are compared with the count at the start, while the Cbt count is expected to be
  // exactly 1 and then 0.
  const int before = host::HookCount(host::HookKind::Keyboard);
  // Heap objects let the test choose when each keyboard goes away.
  auto* first = new Keyboard;
  auto* second = new Keyboard;
  EXPECT_EQ(host::HookCount(host::HookKind::Keyboard), before + 1);
  EXPECT_EQ(host::HookCount(host::HookKind::Cbt), 1);
  // Both objects show the same key table, so a key press is visible through either.
  EXPECT_EQ(first->keyDown, second->keyDown);
  Keyboard::SetCharCallback(RecordChar);
  delete first;
  EXPECT_EQ(host::HookCount(host::HookKind::Keyboard), before + 1);
  // The callback belongs to the class, not to one object: it survives the first deletion and is
  // cleared with the last.
  EXPECT_EQ(Keyboard::CharCallback(), RecordChar);
  delete second;
  EXPECT_EQ(host::HookCount(host::HookKind::Keyboard), before);
  EXPECT_EQ(host::HookCount(host::HookKind::Cbt), 0);
  EXPECT_EQ(Keyboard::CharCallback(), nullptr);
  // Without the hook key messages reach the program again.
  PostKey(host::vk::Escape, 0x01, false, true);
  EXPECT_EQ(Pump(), 1);
}

TEST_F(InputHooks, MouseButtonsAndPositionFollowTheMessages) {
  Mouse mouse;
  ASSERT_TRUE(mouse.IsOk());
  Mouse::SetCallback(RecordButton);
  PostMouse(host::kMsgMouseMove, 100, 200);
  PostMouse(host::kMsgLButtonDown, 101, 201);
  EXPECT_EQ(Pump(), 0);
  // A move sets no button bits, and the position is that of the latest message.
  EXPECT_EQ(Mouse::Buttons(), kMouseLeft);
  EXPECT_EQ(Mouse::X(), 101);
  EXPECT_EQ(Mouse::Y(), 201);
  // A double click leaves the bits as the down and up messages set them.
  PostMouse(host::kMsgLButtonUp, 101, 201);
  PostMouse(host::kMsgLButtonDoubleClick, 101, 201);
  PostMouse(host::kMsgRButtonDown, 5, 6);
  PostMouse(host::kMsgMButtonDown, 5, 6);
  Pump();
  EXPECT_EQ(Mouse::Buttons(), kMouseRight | kMouseMiddle);
  PostMouse(host::kMsgRButtonUp, 5, 6);
  PostMouse(host::kMsgMButtonUp, 5, 6);
  Pump();
  EXPECT_EQ(Mouse::Buttons(), 0);
  // Codes are the button bit, with 0x80 added on a press: left 0x81 then 0x01, right 0x82, middle
  // 0x84, then their releases. The double click adds no entry.
  EXPECT_EQ(g_buttons, (std::vector<int>{0x81, 0x01, 0x82, 0x84, 0x02, 0x04}));
  Mouse::SetCallback(nullptr);
}

TEST_F(InputHooks, SecondMouseSharesTheHook) {
  const int before = host::HookCount(host::HookKind::Mouse);
  {
    Mouse a;
    Mouse b;
    EXPECT_TRUE(b.IsOk());
    EXPECT_EQ(host::HookCount(host::HookKind::Mouse), before + 1);
  }
  EXPECT_EQ(host::HookCount(host::HookKind::Mouse), before);
  PostMouse(host::kMsgLButtonDown, 1, 1);
  EXPECT_EQ(Pump(), 1);
}

TEST_F(InputHooks, ErrorTextsOfTheInputObjects) {
  Keyboard keyboard;
  Mouse mouse;
  EXPECT_STREQ(keyboard.GetErrorString(), "No errors have occured.");
  // Setting the code by hand gives the failure text without making a hook fail.
  keyboard.error = Keyboard::kHookFailed;
  EXPECT_STREQ(keyboard.GetErrorString(), "Unable to initialize keyboard object.");
  mouse.error = Mouse::kHookFailed;
  EXPECT_STREQ(mouse.GetErrorString(), "Unable to initialize mouse handler.");
}

TEST_F(InputHooks, NoJoystickGives601) {
  Joystick joystick;
  // The outcome depends on the hardware, so the test applies only where no joystick was opened.
  if (joystick.IsOk()) GTEST_SKIP() << "a joystick is attached";
  EXPECT_EQ(joystick.error, 601);
  EXPECT_STREQ(joystick.GetErrorString(), "Unable to initialize joystick object.");
  // A failed joystick still answers queries with neutral values, so callers may read it without
  // checking first.
  EXPECT_EQ(joystick.X(), 0.0f);
  EXPECT_EQ(joystick.ButtonMask(), 0u);
  EXPECT_EQ(joystick.CreateEffect(0, 0, 5000, 100), nullptr);
}

TEST(JoystickAxis, ScalesToTheRangeWithADeadZone) {
  // Values up to about 3276 either way give 0, and the rest is stretched over the full range.
  // 18022 is halfway: (18022 - 3277) / (32767 - 3277) = 0.5, which gives 4096. The tolerance of 1
  // absorbs rounding.
  const std::pair<int, int> cases[] = {{0, 0},        {3000, 0},       {-3276, 0},
                                       {32767, 8192}, {-32768, -8192}, {18022, 4096}};
  for (auto [raw, scaled] : cases) EXPECT_NEAR(ScaleJoystickAxis(raw), scaled, 1) << raw;
}

}  // namespace
