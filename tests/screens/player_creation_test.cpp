// Player creation through the cycle, with keys given to the character
// callback the screen installs, and the text field's key handler on its own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/screen_states.h"
#include "frontend/screens/player_creation_screen.h"
#include "frontend/screens/record_pager.h"
#include "frontend/screens/text_field.h"
#include "game/records/record_tables.h"
#include "host/text1251.h"
#include "platform/keyboard.h"
#include "tests/screens/record_fixture.h"
#include "tests/screens/screen_fixture.h"

using namespace screen_test;

namespace {

constexpr int kScanA = 0x1E, kScanEscape = 0x01, kScanLeft = 0x4B, kScanBackspace = 0x0E, kScanEnter = 0x1C;
// Or'ed into a scan code to mark the key's release: 0x1E pressed becomes 0x9E released.
constexpr int kRelease = 0x80;

// A press and a release of each byte, through the installed callback.
void Type(const std::string& text) {
  KeyCharCallback callback = Keyboard::CharCallback();
  ASSERT_NE(callback, nullptr);
  // Going through unsigned char hands letters above 127 over as 128 to 255. A plain char may be
  // signed and would turn 0xFF into -1.
  for (unsigned char c : text) {
    callback(kScanA, c);
    callback(kScanA | kRelease, c);
  }
}
void Press(int scan, int character = 0) {
  KeyCharCallback callback = Keyboard::CharCallback();
  ASSERT_NE(callback, nullptr);
  callback(scan, character);
  callback(scan | kRelease, character);
}

// The index of a position is also the body model expected in the record: a press at 460 gives
// model 3.
constexpr int kModelX[4] = {180, 260, 380, 460};
constexpr int kModelY = 350;

class PlayerCreationTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetPlayers({Profile("a", false, 0, 9), Profile("b", true, 0, 5)});
    // Counted after SetPlayers, because the table may hold more rows than the two given here. It
    // is also the index at which an appended profile must appear.
    rowsBefore = RecordCount(GetPlayerProfiles());
  }
  int rowsBefore = 0;
};

}  // namespace

// The rows form one sequence on one buffer: each text is what must stand there after that key and
// all the keys before it, so rows can't be reordered or dropped alone.
TEST(TextEntryKeyHandler, TypesIntoTheOpenFieldOnly) {
  char buffer[4];
  // Filled with non-zero bytes, so the comparisons pass only if the field writes its own
  // terminator. Three characters plus that terminator use up all four bytes, which is why 'c' is
  // refused after "a\xBF%".
  std::memset(buffer, 'z', sizeof buffer);
  OpenTextField(buffer, 3);
  const struct {
    int key, character;
    const char* text;
    int done;
  } keys[] = {
      {kScanA, 'a', "a", 0},
      {kScanA | kRelease, 'a', "a", 0},     // releases do nothing
      {kScanA, 0xFF, "a\xBF", 0},           // я as the fonts hold it
      {kScanEscape, 27, "a\xBF", 0},        // no character above 31
      {kScanLeft, 0, "a\xBF", 0},
      {kScanA, '%', "a\xBF%", 0},           // stored as typed
      {kScanA, 'c', "a\xBF%", 0},           // full
      {kScanBackspace, 8, "a\xBF", 0},
      {kScanBackspace, 8, "a", 0},
      {kScanBackspace, 8, "", 0},
      {kScanBackspace, 8, "", 0},           // empty stays empty
      {kScanEnter | kRelease, 13, "", 0},
      {kScanEnter, 13, "", 1},
  };
  for (const auto& k : keys) {
    TextEntryKeyHandler(k.key, k.character);
    EXPECT_STREQ(buffer, k.text) << std::hex << k.key << " " << k.character;
    EXPECT_EQ(SharedTextField().done, k.done) << std::hex << k.key;
    // The cursor must equal the text length after refused keys too: a fourth letter leaves it at
    // 3, and a backspace in the empty field leaves it at 0.
    EXPECT_EQ(SharedTextField().cursor, int(std::strlen(k.text)));
  }
  // The buffer is still alive here, so a 'q' that got past the closed field would show up in it.
  CloseTextField();
  TextEntryKeyHandler(kScanA, 'q');
  EXPECT_STREQ(buffer, "");
}

TEST_F(PlayerCreationTest, FourStepsAppendOneCleanProfile) {
  // Enter closes each text step: the name at 2000, the nickname at 3000 and the motto, left empty,
  // at 3500. The model is then picked with the mouse.
  script = [](std::uint32_t elapsed) {
    if (elapsed == 1500) Type(W1251("Кузя"));  // я comes as 0xFF
    if (elapsed == 2000) Press(kScanEnter, 13);
    if (elapsed == 2500) Type(W1251("Кот"));
    if (elapsed == 3000) Press(kScanEnter, 13);
    if (elapsed == 3500) Press(kScanEnter, 13);
    if (elapsed == 3600) Press(kScanEnter, 13);  // the last step takes no keys
    // Held on the fourth model: one profile only.
    if (elapsed == 5000) Post(host::kMsgLButtonDown, kModelX[3], kModelY);
    if (elapsed == 5600) Post(host::kMsgLButtonUp, kModelX[3], kModelY);
  };
  PlayerCreationScreen screen;
  EXPECT_EQ(Show(screen), StateMatchSetup);
  // The callback is global to Keyboard, so the screen has to take its own one out before Run
  // returns.
  EXPECT_EQ(Keyboard::CharCallback(), nullptr);
  ASSERT_EQ(RecordCount(GetPlayerProfiles()), rowsBefore + 1);
  PlayerProfile expected{};
  // In code page 1251 the name is CA F3 E7 FF; only the last letter changes, to BF. The nickname
  // has no such letter and is stored as typed. Neither copy brings a terminator, so both rely on
  // the zeros from the initialiser.
  std::memcpy(expected.name, "\xCA\xF3\xE7\xBF", 4);
  std::memcpy(expected.nickname, "\xCA\xEE\xF2", 3);
  expected.bodyModel = 3;
  expected.userCreated = 1;
  expected.sex = 0;
  const PlayerProfile& made = *GetPlayerProfiles().Get(rowsBefore);
  const auto* a = reinterpret_cast<const unsigned char*>(&made);
  const auto* b = reinterpret_cast<const unsigned char*>(&expected);
  // Comparing bytes also covers what lies behind the end of each text, which a string comparison
  // would pass over.
  for (std::size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(int(a[i]), int(b[i])) << "byte " << i;
}

TEST_F(PlayerCreationTest, TheNameKeepsThirtyEightLettersAndAMaleModelMakesAMan) {
  script = [](std::uint32_t elapsed) {
    if (elapsed == 1500) {
      // One letter more than the name holds: the 39th must be dropped without disturbing the first
      // 38.
      Type(std::string(39, 'x'));
      Press(kScanEscape, 27);  // Escape does not leave
      Press(kScanEnter, 13);
    }
    // Enter on an untouched nickname moves on, so an empty text is accepted.
    if (elapsed == 2000) Press(kScanEnter, 13);
    if (elapsed == 2500) {
      // The percent sign shows that the motto is never run through a printf-style format, where %s
      // would be replaced.
      Type("100%s");
      Press(kScanEnter, 13);
    }
    ClickAt(elapsed, 4500, kModelX[1], kModelY);
  };
  PlayerCreationScreen screen;
  EXPECT_EQ(Show(screen), StateMatchSetup);
  ASSERT_EQ(RecordCount(GetPlayerProfiles()), rowsBefore + 1);
  const PlayerProfile& made = *GetPlayerProfiles().Get(rowsBefore);
  EXPECT_EQ(std::string(made.name), std::string(38, 'x'));
  EXPECT_STREQ(made.nickname, "");
  EXPECT_STREQ(made.motto, "100%s");
  // Model 1 gives sex 1, while model 3 in the test before gives 0: the value follows from the
  // chosen model.
  EXPECT_EQ(made.sex, 1);
  EXPECT_EQ(made.bodyModel, 1);
}

TEST_F(PlayerCreationTest, EveryOtherWayOutAppendsNothingAndClosesTheField) {
  enum Way { BackArrow, Idle, Quit };
  for (Way way : {BackArrow, Idle, Quit}) {
    // Refilled on each pass, so the count taken in SetUp holds for all three ways out.
    SetPlayers({Profile("a", false, 0, 9), Profile("b", true, 0, 5)});
    step = way == Idle ? std::function<std::uint64_t(std::uint32_t)>(QuickIdle) : nullptr;
    script = [way](std::uint32_t elapsed) {
      // A name is half typed whenever the screen is left, so there is something that could wrongly
      // be saved.
      if (elapsed == 1500) Type("half");
      if (way == BackArrow) ClickAt(elapsed, 2000, 585, 40);
      // Type asserts that a callback is installed, so the null check keeps it from failing once
      // the screen has removed its own.
      if (way == Idle && elapsed > 3000 && elapsed < 100000 && elapsed % 1000 == 0 &&
          Keyboard::CharCallback() != nullptr)
        Type("k");  // typing does not hold off the time-out
      if (way == Quit && elapsed == 2000) host::PostQuit();
    };
    PlayerCreationScreen screen;
    EXPECT_EQ(Show(screen), way == BackArrow ? StateMatchSetup : StateIdleEnd) << way;
    EXPECT_EQ(RecordCount(GetPlayerProfiles()), rowsBefore) << way;
    // The one created player is "b" from the set-up.
    EXPECT_EQ(CountCreatedPlayers(), 1) << way;
    EXPECT_EQ(Keyboard::CharCallback(), nullptr) << way;
    // The field is shared and outlasts the run, so a pointer left in it would let later keys write
    // into a buffer its owner has finished with.
    EXPECT_EQ(SharedTextField().buffer, nullptr) << way;
    if (way == Idle) {
      EXPECT_GE(took, 121000u);
    }
  }
}
