/*
 * These tests push hand-made SDL events, or run a text script against a clock moved by hand, and
 * compare the messages that come out of the host queue. An event becomes a message when a test
 * pumps through Take, Look or Fetch, so the usual order is push or advance, then drain, then
 * compare. The script tests first check the parser alone, then the feeding of its events, where
 * lateness, waiting lines and held keys decide when an event is due. The queue, the standing quit,
 * the installed script and the clock are shared by the whole process, so tests have to put them
 * back.
 */
#include "host/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/input_script.h"
#include "host/key_translation.h"
#include "host/messages.h"
#include "host/scan_codes.h"
#include "host/virtual_keys.h"
#include "tests/support/scratch_dir.h"

namespace {

// Gives its tests SDL's event queue without a window, and an empty host queue with no quit
// standing.
class SdlInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // SDL may queue events of its own while it starts, and these would be counted among the
    // messages a test expects.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    host::ClearMessages();
    host::ForgetQuit();
    host::StartSdlInput();
  }
  void TearDown() override {
    host::ForgetQuit();
    host::ClearMessages();
    // Event source and key translator are set for the whole process, so they are taken out before
    // SDL's event queue goes away.
    host::SetEventSource(nullptr);
    host::SetKeyTranslator(nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // Zeroing the event leaves the modifiers at 0, so a key pushed here counts as pressed without
  // Alt. SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a
  // negative number on an error.
  static void PushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // Copies at most one byte less than the buffer holds; the zeroed event supplies the terminator,
  // so longer text is cut but still ends.
  static void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // Pumps until Take has nothing left. Do not use it while a quit of the user stands: Take then
  // hands out a quit again and again, which is why the quit tests call Fetch or stop at kMsgQuit.
  static std::vector<host::Message> TakeAll() {
    std::vector<host::Message> out;
    host::Message m;
    while (host::Take(m)) out.push_back(m);
    return out;
  }
  // Passes no keyboard state, so the character has to follow from the message's own key and
  // lparam. Gives 0 when the key has no character.
  static int Character(const host::Message& m) {
    std::uint8_t out[2] = {};
    return host::TranslateKey(unsigned(m.wparam), m.lparam, nullptr, out) ? out[0] : 0;
  }
};

TEST_F(SdlInput, KeysCarryScanCodeExtendedBitAndVirtualKey) {
  struct Case {
    SDL_Scancode sdl;
    unsigned scan;
    bool extended;
    unsigned vk;
  };
  // Some keys share a scan code and differ in the extended bit alone: Up and keypad 8 are both
  // 0x48, the two Enter keys both 0x1C, the two Control keys both 0x1D. F-keys count up from F1,
  // so F12 is F1 + 11.
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01, false, host::vk::Escape},
      {SDL_SCANCODE_SPACE, 0x39, false, host::vk::Space},
      {SDL_SCANCODE_A, 0x1E, false, 'A'},
      {SDL_SCANCODE_F1, 0x3B, false, host::vk::F1},
      {SDL_SCANCODE_F3, 0x3D, false, host::vk::F1 + 2},
      {SDL_SCANCODE_F5, 0x3F, false, host::vk::F1 + 4},
      {SDL_SCANCODE_F12, 0x58, false, host::vk::F1 + 11},
      {SDL_SCANCODE_UP, 0x48, true, host::vk::Up},
      {SDL_SCANCODE_LEFT, 0x4B, true, host::vk::Left},
      {SDL_SCANCODE_RIGHT, 0x4D, true, host::vk::Right},
      {SDL_SCANCODE_DOWN, 0x50, true, host::vk::Down},
      {SDL_SCANCODE_LCTRL, 0x1D, false, host::vk::Control},
      {SDL_SCANCODE_RCTRL, 0x1D, true, host::vk::Control},
      {SDL_SCANCODE_KP_ENTER, 0x1C, true, host::vk::Return},
      {SDL_SCANCODE_RETURN, 0x1C, false, host::vk::Return},
      {SDL_SCANCODE_KP_8, 0x48, false, host::vk::Numpad0 + 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.sdl));
    PushKey(c.sdl, true);
    PushKey(c.sdl, false);
    auto messages = TakeAll();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].id, host::kMsgKeyDown);
    EXPECT_EQ(messages[1].id, host::kMsgKeyUp);
    for (const auto& m : messages) {
      // Bits 16 to 23 hold the scan code and bit 24 the extended flag, so a press of Up has 0x148
      // from bit 16 upwards. The word is unsigned because a release sets bit 31, and shifting a
      // negative number right would drag copies of that bit down.
      const auto word = std::uint32_t(m.lparam);
      EXPECT_EQ(m.wparam, c.vk);
      EXPECT_EQ((word >> 16) & 0xFF, c.scan);
      EXPECT_EQ(((word >> 24) & 1) != 0, c.extended);
    }
    // Bit 30 tells whether the key was down before and bit 31 whether it is being released, so
    // shifting by 30 leaves 0 for a fresh press and 3 for a release.
    EXPECT_EQ(std::uint32_t(messages[0].lparam) >> 30, 0u);  // was up, pressed
    EXPECT_EQ(std::uint32_t(messages[1].lparam) >> 30, 3u);  // was down, released
  }
}

TEST(ScanCodes, EveryKeyOfAPcKeyboardHasAnSdlKey) {
  // Indexed by scan code, then by the extended flag. The loop below runs the translation over the
  // whole SDL range and marks what it reaches, so a PC key that no SDL key leads to stays false.
  bool seen[128][2] = {};
  for (int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl) {
    const host::PcKey key = host::PcKeyFromSdlScancode(sdl);
    if (key.scan != 0) seen[key.scan & 127][key.extended] = true;
  }
  for (unsigned scan = 0x01; scan <= 0x58; ++scan) {
    if (scan == 0x54 || scan == 0x55) continue;  // no key of a 102-key board
    EXPECT_TRUE(seen[scan][0]) << std::hex << scan;
  }
  // These codes need a second, extended key besides the plain one: 0x1C is Enter and keypad Enter,
  // 0x48 is keypad 8 and Up.
  for (unsigned scan :
       {0x1C, 0x1D, 0x35, 0x38, 0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53}) {
    EXPECT_TRUE(seen[scan][1]) << "extended " << std::hex << scan;
  }
  // Numbers just outside SDL's range must give scan code 0, meaning no key, instead of reading
  // past a table.
  EXPECT_EQ(host::PcKeyFromSdlScancode(-1).scan, 0);
  EXPECT_EQ(host::PcKeyFromSdlScancode(SDL_NUM_SCANCODES).scan, 0);
}

TEST_F(SdlInput, AutoRepeatIsAFurtherKeyDownWithThePreviousStateSet) {
  PushKey(SDL_SCANCODE_W, true);
  PushKey(SDL_SCANCODE_W, true, true);
  PushKey(SDL_SCANCODE_W, false);
  auto messages = TakeAll();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[1].id, host::kMsgKeyDown);
  // A repeat differs from the first press in bit 30 alone; bit 31 stays clear because the key is
  // not being released.
  EXPECT_EQ((std::uint32_t(messages[1].lparam) >> 30) & 1, 1u);
  EXPECT_EQ(std::uint32_t(messages[1].lparam) >> 31, 0u);
}

TEST_F(SdlInput, KeysHeldWithAltAreSystemKeys) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_F4;
  e.key.keysym.mod = KMOD_LALT;
  SDL_PushEvent(&e);
  // The event is used again with its Alt modifier still set, so the release is a system key too.
  // key.state is 0 in both pushes, so the event type alone decides between press and release. The
  // plain F4 pushed afterwards shows that the modifier, not the key, makes the difference.
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
  PushKey(SDL_SCANCODE_F4, true);
  auto messages = TakeAll();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].id, host::kMsgSysKeyDown);
  EXPECT_EQ(messages[1].id, host::kMsgSysKeyUp);
  EXPECT_EQ(messages[2].id, host::kMsgKeyDown);
}

TEST_F(SdlInput, TextInputBecomesTheWindows1251CharacterOfItsKey) {
  struct Case {
    SDL_Scancode sdl;
    const char* text;  // null: the key gives no text input
    int character;
  };
  // The expected values are Windows-1251 bytes: й is 0xE9 and € is 0x88. A character the code page
  // lacks, such as 中, gives 0. Backspace, Return and Escape send no text and must still give their
  // control codes.
  const Case cases[] = {
      {SDL_SCANCODE_A, "A", 'A'},           {SDL_SCANCODE_Q, "й", 0xE9},
      {SDL_SCANCODE_SEMICOLON, "Ж", 0xC6},  {SDL_SCANCODE_GRAVE, "ё", 0xB8},
      {SDL_SCANCODE_E, "€", 0x88},          {SDL_SCANCODE_X, "中", 0},
      {SDL_SCANCODE_E, "´e", 'e'},  // a dead key and its letter: the letter
      {SDL_SCANCODE_BACKSPACE, nullptr, 8}, {SDL_SCANCODE_RETURN, nullptr, 13},
      {SDL_SCANCODE_ESCAPE, nullptr, 27},   {SDL_SCANCODE_F1, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : SDL_GetScancodeName(c.sdl));
    PushKey(c.sdl, true);
    // SDL reports text as an event of its own after the key press. It has to be joined to that
    // press and add no message, so two messages are expected with or without text.
    if (c.text) PushText(c.text);
    PushKey(c.sdl, false);
    auto messages = TakeAll();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(Character(messages[0]), c.character);
    EXPECT_EQ(Character(messages[1]), c.character);  // a release translates as its press
  }
}

TEST_F(SdlInput, TranslateTurnsAKeyDownIntoACharacterMessage) {
  PushKey(SDL_SCANCODE_Q, true);
  PushText("я");
  host::Message key;
  ASSERT_TRUE(host::Take(key));
  // Translate returns true when it has queued a character message behind the key; the next Take
  // picks that message up.
  EXPECT_TRUE(host::Translate(key));
  host::Message character;
  ASSERT_TRUE(host::Take(character));
  EXPECT_EQ(character.id, host::kMsgChar);
  // я is the highest byte of the code page. Widened as a signed char it would become a huge number
  // instead of 0xFF.
  EXPECT_EQ(character.wparam, 0xFFu);
}

TEST_F(SdlInput, MousePositionsAreScaledToTheProgramScreen) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("input", 0, 0, 1280, 960, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  // Creating the window can queue window events, which would disturb the count of four messages.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  const std::uint32_t id = SDL_GetWindowID(window);

  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = id;
  e.motion.x = 640;
  e.motion.y = 480;
  SDL_PushEvent(&e);
  // SDL_Event is a union, so it is cleared before the button fields are written over the motion
  // fields.
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = id;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 1278;
  e.button.y = 958;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  e.button.windowID = 0;  // no window: positions are taken as they are
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 17;
  e.button.y = 23;
  e.type = SDL_MOUSEBUTTONDOWN;
  SDL_PushEvent(&e);

  // The window and the video subsystem are gone before the results are asserted, so a failed
  // ASSERT cannot leave them behind for later tests.
  auto messages = TakeAll();
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ASSERT_EQ(messages.size(), 4u);
  const std::uint32_t ids[] = {host::kMsgMouseMove, host::kMsgRButtonDown, host::kMsgRButtonUp,
                               host::kMsgLButtonDown};
  // A 1280 by 960 window is twice the program's screen in both directions, so 640, 480 becomes
  // 320, 240, and 1278, 958 becomes 639, 479. The press without a window keeps 17, 23.
  const int xs[] = {320, 639, 639, 17}, ys[] = {240, 479, 479, 23};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(messages[i].id, ids[i]);
    EXPECT_EQ(messages[i].x, xs[i]);
    EXPECT_EQ(messages[i].y, ys[i]);
    // lparam packs the same position, with x in the low 16 bits and y above them.
    EXPECT_EQ(messages[i].lparam, xs[i] | ys[i] << 16);
  }
  // wparam holds the buttons down after the event, so the release of the sole held button gives 0.
  EXPECT_EQ(messages[1].wparam, 0x02u);  // right button held
  EXPECT_EQ(messages[2].wparam, 0x00u);
}

TEST_F(SdlInput, WindowCloseQuitAndSignalsArriveAsOneQuitMessage) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  host::Message m;
  ASSERT_EQ(host::Fetch(m), 0);
  EXPECT_EQ(m.id, host::kMsgQuit);
  // Both the window close and SDL_QUIT were waiting, yet one message has come out and no second
  // one is queued.
  EXPECT_EQ(host::PendingMessages(), 0);

  for (int signal : {SIGTERM, SIGINT}) {
    // The quit from the step before is still standing and would satisfy Fetch by itself, hiding a
    // signal that had no effect. raise returns after the handler has run, so Fetch need not wait
    // for the signal.
    host::ForgetQuit();
    std::raise(signal);
    ASSERT_EQ(host::Fetch(m), 0);
    EXPECT_EQ(m.id, host::kMsgQuit);
    EXPECT_TRUE(host::QuitAsked());
  }
}

TEST_F(SdlInput, AQuitOfTheUserStaysAskedForEveryLaterLoop) {
  // A quit the program posts itself is met once.
  host::PostQuit(0);
  host::Message m;
  ASSERT_EQ(host::Fetch(m), 0);
  EXPECT_FALSE(host::Take(m));

  // A closed window is met by every loop that pumps after it, one quit at a time.
  PushKey(SDL_SCANCODE_A, true);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  for (int loop = 0; loop < 3; ++loop) {
    // The first round meets the A press before the quit; the later rounds find a quit at once,
    // although the queue was empty after the round before.
    while (host::Take(m) && m.id != host::kMsgQuit) {
    }
    ASSERT_EQ(m.id, host::kMsgQuit) << "loop " << loop;
    EXPECT_EQ(host::PendingMessages(), 0) << "one quit at a time";
  }
  ASSERT_EQ(host::Fetch(m), 0);  // a waiting fetch returns at once
  host::ForgetQuit();
  host::ClearMessages();
  EXPECT_FALSE(host::Take(m));
}

}  // namespace

namespace {

TEST(InputScript, LinesBecomeTimedEventsAndBadLinesAreReported) {
  std::string errors;
  // Comment lines and blank lines count towards the line numbers in the errors, so the three bad
  // lines are 8, 9 and 10: an unknown key, a negative time and a word that is neither up nor down.
  // A bad line is left out and the rest is still parsed.
  const auto events = host::ParseInputScript(
      "# a comment\n"
      "900 button left down\n"
      "500 key Escape down   # trailing comment\n"
      "800 move 320 240\n"
      "950 button left up\n"
      "500 text й\n"
      "\n"
      "600 key NoSuchKey down\n"
      "-5 quit\n"
      "700 key A sideways\n"
      "5000 quit\n",
      errors);
  using Kind = host::ScriptedEvent::Kind;
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, Kind::Key);  // sorted by time, ties kept in order
  EXPECT_EQ(events[0].code, SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(events[0].down);
  EXPECT_EQ(events[1].kind, Kind::Text);
  EXPECT_EQ(events[1].text, "й");
  EXPECT_EQ(events[2].kind, Kind::Move);
  // The first button press comes before any move: at (0, 0); the release where the pointer went.
  EXPECT_EQ(events[3].kind, Kind::Button);
  EXPECT_EQ(events[3].atMs, 900u);
  EXPECT_EQ(events[3].x, 0);
  EXPECT_EQ(events[4].x, 320);
  EXPECT_EQ(events[4].y, 240);
  EXPECT_FALSE(events[4].down);
  EXPECT_EQ(events[5].kind, Kind::Quit);
  EXPECT_NE(errors.find("line 8"), std::string::npos) << errors;
  EXPECT_NE(errors.find("line 9"), std::string::npos) << errors;
  EXPECT_NE(errors.find("line 10"), std::string::npos) << errors;
}

TEST_F(SdlInput, ScriptedEventsArriveWhenTheirTimeComes) {
  // Script times count from the start of the script, not from clock 0: with the clock at 1000, the
  // release written as 100 is due at 1100.
  host::InstallManualClock(1000);
  std::string errors;
  host::SetInputScript(host::ParseInputScript(
      "0 key Q down\n0 text й\n100 key Q up\n150 move 10 20\n150 button right down\n200 quit\n",
      errors));
  auto messages = TakeAll();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, host::kMsgKeyDown);
  EXPECT_EQ(Character(messages[0]), 0xE9);
  host::AdvanceManualClock(99);
  EXPECT_TRUE(TakeAll().empty());
  host::AdvanceManualClock(60);  // 159: the release comes 59 ms late
  messages = TakeAll();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, host::kMsgKeyUp);
  // The release due at 100 went out at 159, so everything behind it shifts by 59 ms. The move and
  // the button written as 150 are now due at 209, and this step reaches 208.
  host::AdvanceManualClock(49);  // the events behind it keep their 50 ms
  EXPECT_TRUE(TakeAll().empty());
  host::AdvanceManualClock(1);
  messages = TakeAll();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].id, host::kMsgRButtonDown);
  EXPECT_EQ(messages[1].x, 10);
  EXPECT_EQ(messages[1].y, 20);
  // The quit, written 50 ms after the button, moves with the same shift from 200 to 259.
  host::AdvanceManualClock(50);
  host::Message m;
  EXPECT_EQ(host::Fetch(m), 0);
  EXPECT_FALSE(host::ScriptedInputPending());
  host::RemoveManualClock();
}

TEST_F(SdlInput, HoldsFedAfterALongBusySpellKeepTheirLengthUntilTheNextSegment) {
  host::InstallManualClock(0);
  std::string errors;
  host::SetInputScript(host::ParseInputScript(
      "0 move 5 5\n100 key A down\n250 key A up\n400 key S down\n550 key S up\n"
      "after 2030\n100 key D down\n",
      errors));
  ASSERT_EQ(TakeAll().size(), 1u);
  // The program loads a screen for three seconds without pumping: every
  // press still comes before its release, 150 ms of the program's time apart.
  host::AdvanceManualClock(3000);
  // The A press is due at 100 but fed at 3000, so what follows in this segment is 2900 ms late: A
  // up at 3150, S down at 3300, S up at 3450. Each step of 149 stops one millisecond short of the
  // next event.
  const struct {
    std::uint32_t advance;
    std::uint32_t id;  // 0: nothing yet
  } steps[] = {{0, host::kMsgKeyDown}, {149, 0}, {1, host::kMsgKeyUp}, {149, 0},
               {1, host::kMsgKeyDown}, {149, 0}, {1, host::kMsgKeyUp}};
  for (const auto& step : steps) {
    host::AdvanceManualClock(step.advance);
    const auto messages = TakeAll();
    SCOPED_TRACE(host::TickMs());
    if (step.id == 0) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].id, step.id);
    }
  }
  // A later segment counts from its dispatch again, not from the delay.
  host::NoteScriptState(2030);
  // The state was noted at 3450, so D is due at 3550. With the 2900 ms of lateness carried over,
  // it would not come before 6450.
  host::AdvanceManualClock(100);
  const auto messages = TakeAll();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, host::kMsgKeyDown);
  EXPECT_FALSE(host::ScriptedInputPending());
  host::RemoveManualClock();
}

TEST_F(SdlInput, AReleaseWaitsUntilTheProgramHasDrainedItsMessagesOnceSinceThePress) {
  host::InstallManualClock(0);
  std::string errors;
  host::SetInputScript(host::ParseInputScript(
      "0 move 5 5\n0 button left down\n0 key A down\n100 button left up\n100 key A up\n120 key S down\n",
      errors));
  host::Message m;
  std::vector<std::uint32_t> first;
  // Look reports a waiting message and leaves it queued, so Fetch has something to return and does
  // not block. The clock gains 200 ms in each round, so both releases are overdue from the second
  // round on, yet the drain must end after the three presses and moves.
  while (host::Look(m)) {
    ASSERT_EQ(host::Fetch(m), 1);
    first.push_back(m.id);
    // The program stalls in the middle of its drain, past the releases' time.
    host::AdvanceManualClock(200);
  }
  // The drain holds the presses only; the releases and what follows wait.
  EXPECT_EQ(first, (std::vector<std::uint32_t>{host::kMsgMouseMove, host::kMsgLButtonDown, host::kMsgKeyDown}));
  std::vector<std::uint32_t> second;
  for (const host::Message& taken : TakeAll()) second.push_back(taken.id);
  EXPECT_EQ(second, (std::vector<std::uint32_t>{host::kMsgLButtonUp, host::kMsgKeyUp}));
  // The releases went out at 600 instead of 100, which moves the S press from 120 to 620.
  host::AdvanceManualClock(20);  // the press behind them keeps its 20 ms
  second.clear();
  for (const host::Message& taken : TakeAll()) second.push_back(taken.id);
  EXPECT_EQ(second, (std::vector<std::uint32_t>{host::kMsgKeyDown}));
  EXPECT_FALSE(host::ScriptedInputPending());
  host::RemoveManualClock();
}

TEST(InputScript, AfterLinesSplitTheScriptIntoSegmentsSortedOnTheirOwn) {
  std::string errors;
  const auto events = host::ParseInputScript(
      "300 move 1 1\n100 grab first.ppm\nafter 2000\n50 key Space down\n10 move 2 2\n"
      "after\nafter 2000 3\n20 grab\n",
      errors);
  using Kind = host::ScriptedEvent::Kind;
  // Sorting stops at the marker: the grab at 100 goes before the move at 300, and the marker keeps
  // its place though the times behind it are smaller. The refused lines are an after without a
  // state, one with a word too many and a grab without a file.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, Kind::Grab);
  EXPECT_EQ(events[0].text, "first.ppm");
  EXPECT_EQ(events[1].kind, Kind::Move);
  EXPECT_EQ(events[2].kind, Kind::After);
  EXPECT_EQ(events[2].code, 2000);
  EXPECT_EQ(events[3].kind, Kind::Move);  // 10 before 50, but only after the marker
  EXPECT_EQ(events[4].kind, Kind::Key);
  for (const char* line : {"line 6", "line 7", "line 8"})
    EXPECT_NE(errors.find(line), std::string::npos) << line << ": " << errors;
}

// The grabber lambda captures nothing, so it leaves the file names in this static list. The list
// outlives a test and has to be cleared before use.
std::vector<std::string>& GrabbedFiles() {
  static std::vector<std::string> files;
  return files;
}

TEST_F(SdlInput, AfterWaitsForItsStateAndGrabsGoToTheProgramsGrabber) {
  host::InstallManualClock(0);
  GrabbedFiles().clear();
  host::SetFrameGrabber([](const char* file) {
    GrabbedFiles().push_back(file);
    return true;
  });
  std::string errors;
  host::SetInputScript(host::ParseInputScript(
      "0 grab a.ppm\nafter 1001\n100 key Q down\nafter 2000\n0 grab b.ppm\n", errors));
  ASSERT_TRUE(errors.empty()) << errors;
  // A grab goes to the grabber and puts no message in the queue.
  EXPECT_TRUE(TakeAll().empty());
  EXPECT_EQ(GrabbedFiles(), std::vector<std::string>{"a.ppm"});

  // The script is waiting for 1001, so this note is dropped and not saved for the later "after
  // 2000" line; that line needs its state noted again.
  host::NoteScriptState(2000);  // not the state the script waits for
  host::AdvanceManualClock(5000);
  EXPECT_TRUE(TakeAll().empty());
  host::NoteScriptState(1001);  // the next 100 ms count from here
  host::AdvanceManualClock(99);
  EXPECT_TRUE(TakeAll().empty());
  host::AdvanceManualClock(1);
  auto messages = TakeAll();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, host::kMsgKeyDown);

  host::NoteScriptState(2000);
  EXPECT_EQ(GrabbedFiles().size(), 1u);  // fed at the next pump, not inside the note
  TakeAll();
  EXPECT_EQ(GrabbedFiles(), (std::vector<std::string>{"a.ppm", "b.ppm"}));
  EXPECT_FALSE(host::ScriptedInputPending());
  host::SetFrameGrabber(nullptr);
  host::RemoveManualClock();
}

TEST_F(SdlInput, AnAfterLineReachedLateCountsFromTheDispatchBeforeIt) {
  host::InstallManualClock(0);
  std::string errors;
  host::SetInputScript(host::ParseInputScript(
      "0 key Q down\n500 key Q up\nafter 2000\n100 key W down\n", errors));
  ASSERT_EQ(TakeAll().size(), 1u);
  host::AdvanceManualClock(200);
  host::NoteScriptState(2000);  // while Q is still held: the line is not reached yet
  EXPECT_TRUE(TakeAll().empty());
  host::AdvanceManualClock(300);
  // W counts from the note at 200 and is due at 300, already past when Q is released at 500, so
  // one drain gives both. Counted from the moment the line was reached, W would wait until 600.
  const auto messages = TakeAll();  // Q up, and W down, due 100 ms after the dispatch
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].id, host::kMsgKeyUp);
  EXPECT_EQ(messages[1].id, host::kMsgKeyDown);
  EXPECT_FALSE(host::ScriptedInputPending());
  host::RemoveManualClock();
}

TEST_F(SdlInput, AWhenLineWaitsForItsFileAndTheTimesBehindItCountFromThen) {
  host::InstallManualClock(0);
  ScratchDir dir;
  const std::string go = dir.File("go now");  // the rest of the line names it
  std::string errors;
  // A when line needs a file name, and spaces alone do not count as one.
  const auto refused = host::ParseInputScript("when\nwhen   \n", errors);
  EXPECT_TRUE(refused.empty());
  EXPECT_NE(errors.find("line 2"), std::string::npos) << errors;
  errors.clear();
  host::SetInputScript(host::ParseInputScript("0 key Q down\nwhen " + go + "\n100 key W down\n", errors));
  ASSERT_TRUE(errors.empty()) << errors;
  ASSERT_EQ(TakeAll().size(), 1u);
  host::AdvanceManualClock(5000);
  EXPECT_TRUE(TakeAll().empty());  // no file: the rest waits however long
  // The temporary stream closes at the end of this statement, so the file exists before the next
  // pump looks for it.
  std::ofstream(go) << "\n";
  EXPECT_TRUE(TakeAll().empty());  // seen now; W is due 100 ms later
  // The file is seen at 5000, which makes W due at 5100; this step reaches 5099.
  host::AdvanceManualClock(99);
  EXPECT_TRUE(TakeAll().empty());
  host::AdvanceManualClock(1);
  const auto messages = TakeAll();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, host::kMsgKeyDown);
  EXPECT_FALSE(host::ScriptedInputPending());
  host::RemoveManualClock();
}

}  // namespace
