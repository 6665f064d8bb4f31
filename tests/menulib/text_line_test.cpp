// Flying text lines, their commands, the text items and the pool, under the
// manual clock, drawn with a small strip font on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "engine/timer.h"
#include "host/clock.h"
#include "menulib/text_items.h"
#include "menulib/text_line.h"
#include "menulib/text_line_pool.h"
#include "tests/menulib/strip_font.h"
#include "tests/support/recording_device.h"

namespace {

// Drives flying text lines frame by frame on a manual clock and checks them two ways: by reading
// the letter and command fields, and by reading the quads that reach a recording device. Text
// items lay letters into a line's slots with start times and path points, and DrawAfter then moves
// the clock and draws, so both flights and queued fades progress only when a test says so. The
// font and device are shared by the helpers of one test. The pool tests build on the same fixture
// but also touch a global pool, which they must empty around each test.
class TextLineTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs with a font that
  // failed to build.
  void SetUp() override {
    host::InstallManualClock(5000);
    font = MakeStripFont();
    ASSERT_EQ(font->NotReady(), 0);
  }
  void TearDown() override { host::RemoveManualClock(); }

  // Draws the line after advancing the clock; returns the quads drawn as
  // (top-left x, y, bottom-right x, y).
  std::vector<std::vector<double>> DrawAfter(TextLine& line, int ms) {
    // The clock moves before the draw, so a test sees the frame at the new time. Clearing the
    // calls first keeps quads of earlier frames out of the result.
    host::AdvanceManualClock(ms);
    device.ClearCalls();
    line.Draw(&device, font.get());
    std::vector<std::vector<double>> quads;
    for (const DeviceCall& c : device.calls) {
      if (c.op == "DrawQuad") quads.push_back(c.args);
    }
    return quads;
  }
  // Draws until every started letter has come to rest.
  std::vector<std::vector<double>> Settle(TextLine& line) {
    std::vector<std::vector<double>> quads;
    // 200 frames of 16 ms cover 3200 ms. Each pass replaces the list, so only the last frame's
    // quads are returned.
    for (int i = 0; i < 200; ++i) quads = DrawAfter(line, 16);
    return quads;
  }
  int Live(const TextLine& line) const {
    int n = 0;
    // Negative progress marks a free slot. A letter that is laid out but not yet started has
    // progress 0 and counts as live.
    for (int i = 0; i < line.letterCount; ++i) n += line.letters[i].progress >= 0.0f;
    return n;
  }

  std::unique_ptr<Font> font;
  RecordingDevice device;
};

TEST_F(TextLineTest, LayoutSchedulesLettersAndAdvancesThePoints) {
  TextLine line(kTextLineLetters);
  line.startScale = 0.2f;
  line.endScale = 2.0f;
  // A scale unlike either of the line's scales, so the later check can tell whether Layout put the
  // font's own value back.
  font->scale = 0.7f;
  Vec3 from(-100, 480, 0.1f), to(50, 60, 0.8f);
  line.Layout("abc", 500, &from, &to, font.get());
  EXPECT_FLOAT_EQ(font->scale, 0.7f);  // restored
  const std::uint32_t now = TimerMs();
  const float widths[] = {11, 13, 15};
  float toX = 50, fromX = -100;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TextLetter& l = line.letters[i];
    EXPECT_EQ(l.startTime, now + 500 + 60 * i);
    EXPECT_EQ(l.progress, 0.0f);
    EXPECT_EQ(l.character, "abc"[i]);
    EXPECT_FLOAT_EQ(l.path[1].x, fromX);
    EXPECT_FLOAT_EQ(l.path[2].x, toX);
    // The outer path points steer the curve: the first lies 400 left of and 100 above the start
    // (480 - 100 = 380), the last 400 left of the end at the same height.
    EXPECT_FLOAT_EQ(l.path[0].x, fromX - 400);
    EXPECT_FLOAT_EQ(l.path[0].y, 380);
    EXPECT_FLOAT_EQ(l.path[3].x, toX - 400);
    EXPECT_FLOAT_EQ(l.path[3].y, 60);
    EXPECT_EQ(l.endScale, 2.0f);
    // The end point advances by the width at end scale, giving 50, 72, 98 and finally 128. The
    // start point advances by 1.1 times the width, which here equals the mean of the scales 0.2
    // and 2.0.
    toX += widths[i] * 2.0f;
    fromX += widths[i] * 1.1f;
  }
  // Both points are in-out arguments left just past the last letter, so a further Layout call can
  // continue the same row.
  EXPECT_FLOAT_EQ(to.x, toX);
  EXPECT_FLOAT_EQ(from.x, fromX);
  EXPECT_EQ(line.cursor, 3);

  line.Layout(nullptr, 0, &from, &to, font.get());
  EXPECT_EQ(line.cursor, 3);
}

// With four slots the fifth letter wraps round: "abca" fills slots 0 to 3, then the last 'b'
// replaces the 'a' in slot 0 and the cursor stands at 5 - 4 = 1.
TEST_F(TextLineTest, MoreLettersThanSlotsReuseTheOldest) {
  TextLine line(4);
  Vec3 from(0, 0, 0), to(0, 0, 0);
  line.Layout("abcab", 0, &from, &to, font.get());
  EXPECT_EQ(line.letters[0].character, 'b');
  EXPECT_EQ(line.letters[1].character, 'b');
  EXPECT_EQ(line.cursor, 1);
}

// The start comparison is strict: an item delayed by 100 ms draws nothing at exactly 100 ms and
// its first letter at 101 ms. The second letter follows at 160 ms.
TEST_F(TextLineTest, LettersWaitForTheirStartThenRestAtTheirEndPoint) {
  TextLine line(kTextLineLetters);
  AddTextItem(&line, font.get(), 100, 40, 30, 1.0f, "ab");
  EXPECT_TRUE(DrawAfter(line, 100).empty());  // not past the start yet
  EXPECT_EQ(DrawAfter(line, 1).size(), 1u);   // 'a' is flying, 'b' 60 ms later
  const auto quads = Settle(line);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0][0], 40.0f);
  EXPECT_FLOAT_EQ(quads[0][1], 30.0f);
  EXPECT_FLOAT_EQ(quads[0][2], 50.0f);  // glyph width 10 at end scale 1
  EXPECT_FLOAT_EQ(quads[0][3], 46.0f);
  // 'b' rests at 40 + 11, the glyph width of 10 plus the spacing of 1.
  EXPECT_NEAR(quads[1][0], 51.0f, 1e-3f);
  EXPECT_GE(line.letters[0].progress, 1.0f);  // stored unclamped
}

TEST_F(TextLineTest, FadeOutCommandClearsStartedLettersAndSparesLaterOnes) {
  TextLine line(kTextLineLetters);
  AddTextItem(&line, font.get(), 0, 100, 100, 1.0f, "abc");
  Settle(line);
  // The command falls due after 10 ms and clears once more than 900 ms have passed since then,
  // about 910 ms from now. The next item starts at 2000 ms, so its letters have not started when
  // the clear comes.
  line.Queue(kTextFadeShown, 10);
  AddTextItem(&line, font.get(), 2000, 100, 200, 1.0f, "ab");  // starts after the clear

  DrawAfter(line, 510);  // 500 ms into the command
  EXPECT_NEAR(line.fade, 0.5f, 1e-6f);
  EXPECT_NEAR(line.exitFactor, 0.5f, 1e-6f);
  // At time 0 the waves are zero, which leaves only the exit shift: 320 + 960 x 0.5 = 800.
  SwayTextLine(&line, 0.0f);
  EXPECT_FLOAT_EQ(line.centreX, 320.0f + 960.0f * 0.5f);

  DrawAfter(line, 400);  // exactly 900 ms: not yet cleared
  EXPECT_EQ(Live(line), 5);
  DrawAfter(line, 1);
  // The three started letters go and the two scheduled ones stay. The same frame resets fade and
  // exitFactor and zeroes the due time, which frees the command slot.
  EXPECT_EQ(Live(line), 2);
  EXPECT_EQ(line.fade, 1.0f);
  EXPECT_EQ(line.exitFactor, 0.0f);
  EXPECT_EQ(line.dueTimes[0], 0u);

  const auto quads = Settle(line);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0][1], 200.0f);
}

TEST_F(TextLineTest, FadeAllClearsScheduledLettersToo) {
  TextLine line(kTextLineLetters);
  AddTextItem(&line, font.get(), 5000, 0, 0, 1.0f, "abc");
  line.Queue(kTextFadeAll, 1);
  // 902 ms is 901 ms past the due time, just over the 900 ms limit. The letters would start only
  // at 5000 ms, so their removal shows that this code ignores start times.
  DrawAfter(line, 902);
  EXPECT_EQ(Live(line), 0);
  line.Queue(7, 1);  // unknown codes act like fade-out-shown
  AddTextItem(&line, font.get(), 5000, 0, 0, 1.0f, "abc");
  DrawAfter(line, 902);
  EXPECT_EQ(Live(line), 3);
}

TEST_F(TextLineTest, TheExitSequenceEmptiesTheLineWithinItsCommandTime) {
  TextLine line(kTextLineLetters);
  AddTextItem(&line, font.get(), 0, 100, 100, 1.0f, "abcabc");
  Settle(line);
  for (int i = 0; i < 16; ++i) line.Queue(kTextFadeShown, 1);
  // 82 frames of 11 ms add up to exactly 902 ms, again 901 ms into the commands. All sixteen end
  // in that span because they share one due time and do not run one after another.
  for (int ms = 0; ms < 902; ms += 11) DrawAfter(line, 11);
  EXPECT_EQ(Live(line), 0);
  EXPECT_EQ(line.fade, 1.0f);
  for (std::uint32_t due : line.dueTimes) EXPECT_EQ(due, 0u);

  // A seventeenth command overwrites the oldest slot.
  for (int i = 0; i < 17; ++i) line.Queue(i == 16 ? kTextFadeAll : kTextFadeShown, 1);
  // The first sixteen commands brought the ring index back to 0, so the seventeenth of this batch
  // lands in slot 0 and leaves the index at 1.
  EXPECT_EQ(line.codes[0], kTextFadeAll);
  EXPECT_EQ(line.ringIndex, 1);
}

// SetText replaces characters from slot 0 on and keeps their timing, so text can change in
// mid-flight. The cursor moves from 6 back to 3, the new length, while slots 3 to 5 keep their old
// letters. Null text changes nothing.
TEST_F(TextLineTest, SetTextRewritesOnlyTheFirstCharacters) {
  TextLine line(kTextLineLetters);
  AddTextItem(&line, font.get(), 0, 0, 0, 1.0f, "abcabc");
  const std::uint32_t start = line.letters[2].startTime;
  line.SetText("ccc");
  std::string shown;
  for (int i = 0; i < 6; ++i) shown += static_cast<char>(line.letters[i].character);
  EXPECT_EQ(shown, "cccabc");
  EXPECT_EQ(line.letters[2].startTime, start);
  EXPECT_EQ(line.cursor, 3);
  line.SetText(nullptr);
  EXPECT_EQ(line.cursor, 3);
}

TEST_F(TextLineTest, SwayMovesJitterAndCentreOnSlowWaves) {
  TextLine line(8);
  const float t = 400.0f;
  SwayTextLine(&line, t);
  EXPECT_FLOAT_EQ(line.jitterX, 16.0f * std::sin(0.0051f * t));
  EXPECT_FLOAT_EQ(line.jitterY, 16.0f * std::sin(0.0058f * t));
  EXPECT_FLOAT_EQ(line.centreX, 320.0f + 128.0f * std::sin(0.0035f * t));
  EXPECT_FLOAT_EQ(line.centreY, 240.0f + 128.0f * std::sin(0.0031f * t));
  line.exitFactor = 1.0f;
  SwayTextLine(&line, t);
  // A full exit factor removes the wave from the centre as well: 320 + 960 gives 1280 with no sine
  // part left.
  EXPECT_FLOAT_EQ(line.centreX, 1280.0f);
}

TEST_F(TextLineTest, PlainNumberAndCentredItems) {
  TextLine line(kTextLineLetters);
  AddNumberItem(&line, font.get(), 0, 10, 20, 0.5f, -42);
  EXPECT_EQ(line.letters[0].character, '-');
  EXPECT_EQ(line.letters[2].character, '2');
  EXPECT_EQ(line.letters[0].startScale, 0.2f);
  EXPECT_EQ(line.letters[0].endScale, 0.5f);
  EXPECT_FLOAT_EQ(line.letters[0].path[1].x, -100.0f);
  EXPECT_FLOAT_EQ(line.letters[0].path[1].y, 480.0f);
  EXPECT_FLOAT_EQ(line.letters[0].path[2].y, 20.0f);

  // The number took slots 0 to 2, so this item begins at slot 3. Its width is 12, so it starts at
  // 585 - 6 = 579. Unlike Layout, the call leaves the font at the item's scale.
  AddCentredTextItem(&line, font.get(), 0, 585, 55, 0.5f, "ab");  // width (11 + 13) x 0.5
  EXPECT_FLOAT_EQ(line.letters[3].path[2].x, 579.0f);
  EXPECT_FLOAT_EQ(font->scale, 0.5f);
}

// A line breaks at the first blank where the text so far exceeds the limit: "ab" at 24 fits in 40,
// "ab ab" at 53 does not. The overlong line is kept whole and the blank at the break is dropped,
// so the second line begins in slot 5, 20 lower and 100 ms later.
TEST_F(TextLineTest, WrappedItemsBreakAfterTheWordThatIsTooWideAndLeaveTheTextAlone) {
  TextLine line(kTextLineLetters);
  char text[] = "ab ab abc c";  // widths at scale 1: "ab" 24, "ab ab" 53, "abc" 39
  AddWrappedTextItem(&line, font.get(), 100, 10, 50, 1.0f, text, 40, 20);
  EXPECT_STREQ(text, "ab ab abc c");
  // Lines: "ab ab" (wider than 40 at its second blank), "abc c".
  std::string laid;
  for (int i = 0; i < line.cursor; ++i) laid += static_cast<char>(line.letters[i].character);
  EXPECT_EQ(laid, "ab ababc c");
  const std::uint32_t now = TimerMs();
  EXPECT_EQ(line.letters[0].startTime, now + 100);
  EXPECT_FLOAT_EQ(line.letters[0].path[2].y, 50.0f);
  EXPECT_EQ(line.letters[5].startTime, now + 200);
  EXPECT_FLOAT_EQ(line.letters[5].path[2].x, 10.0f);
  EXPECT_FLOAT_EQ(line.letters[5].path[2].y, 70.0f);
}

TEST_F(TextLineTest, CentredPairsShareOneStartAndCentreOnTheMiddle) {
  TextLine line(kTextLineLetters);
  // The first null ends the list, so the later strings are never laid out.
  AddCentredTextPairs(&line, font.get(), 300, 100, 6, 0.5f, 1.0f, "a", "bc", nullptr, "x", "a",
                      nullptr);
  // Only the first pair: widths 11 x 0.5 and 13 + 15.
  const float total = 5.5f + 28.0f;
  EXPECT_EQ(line.cursor, 3);
  EXPECT_EQ(line.letterDelay, 0);
  EXPECT_EQ(line.endScale, 1.0f);
  // The pair is 33.5 wide, so it starts at 320 - 16.75 = 303.25 and the second text follows at
  // 308.75. The first text sits 6 lower than the second.
  EXPECT_FLOAT_EQ(line.letters[0].path[2].x, 320.0f - total / 2);
  EXPECT_FLOAT_EQ(line.letters[0].path[2].y, 106.0f);
  EXPECT_EQ(line.letters[0].endScale, 0.5f);
  EXPECT_EQ(line.letters[0].startScale, 0.1f);
  EXPECT_FLOAT_EQ(line.letters[0].path[1].x, -300.0f);
  EXPECT_FLOAT_EQ(line.letters[1].path[2].x, 320.0f - total / 2 + 5.5f);
  EXPECT_FLOAT_EQ(line.letters[1].path[2].y, 100.0f);
  EXPECT_EQ(line.letters[0].startTime, line.letters[2].startTime);
}

// The pool outlives each test, so it is emptied on both sides, and resetting its cursor makes the
// search for a free line start at the same place each time.
class TextLinePoolTest : public TextLineTest {
 protected:
  void SetUp() override {
    TextLineTest::SetUp();
    ReleaseAllTextLines();
    GetTextLinePool().cursor = 0;
  }
  void TearDown() override {
    // Releasing queues timed commands, so it comes before the base class removes the manual clock.
    ReleaseAllTextLines();
    TextLineTest::TearDown();
  }
};

TEST_F(TextLinePoolTest, AcquiresFreeLinesAndEvenAFullPoolAnswers) {
  std::set<TextLine*> taken;
  // The set drops duplicates, so a size of 16 proves that sixteen different lines were handed out.
  for (int i = 0; i < kPooledTextLines; ++i) taken.insert(AcquireTextLine());
  EXPECT_EQ(taken.size(), 16u);
  TextLine* extra = AcquireTextLine();  // must not loop forever
  EXPECT_EQ(extra, GetTextLinePool().lines[GetTextLinePool().cursor].get());

  ReleaseTextLine(extra);
  // The released line is the only free one in a full pool, so the search must find it again.
  EXPECT_EQ(AcquireTextLine(), extra);
  TextLine stranger(4);
  ReleaseTextLine(&stranger);  // not pooled: ignored
  ReleaseTextLine(nullptr);
}

TEST_F(TextLinePoolTest, AReacquiredLineComesCleanSoItsOldClearCannotWipeNewText) {
  TextLine* line = AcquireTextLine();
  AddTextItem(line, font.get(), 0, 0, 0, 1.0f, "abc");
  // Changes the delay from its default, so the check for 60 below shows that acquiring resets it.
  line->letterDelay = 0;
  ReleaseTextLine(line);  // its ring is full of "fade out all"
  for (std::uint32_t due : line->dueTimes) EXPECT_NE(due, 0u);
  GetTextLinePool().cursor = 0;
  ASSERT_EQ(AcquireTextLine(), line);
  for (std::uint32_t due : line->dueTimes) EXPECT_EQ(due, 0u);
  EXPECT_EQ(Live(*line), 0);
  EXPECT_EQ(line->fade, 1.0f);
  EXPECT_EQ(line->letterDelay, 60);

  AddTextItem(line, font.get(), 0, 0, 0, 1.0f, "ab");
  // 1000 ms is beyond the 900 ms at which a leftover clear would have wiped these started letters.
  DrawAfter(*line, 1000);
  EXPECT_EQ(Live(*line), 2);
}

TEST_F(TextLinePoolTest, DrawAllSwaysAndDrawsEveryPooledLine) {
  TextLine* a = AcquireTextLine();
  AddTextItem(a, font.get(), 0, 0, 0, 1.0f, "ab");
  TextLine* b = AcquireTextLine();
  AddTextItem(b, font.get(), 0, 0, 0, 1.0f, "c");
  ReleaseTextLine(b);  // released lines are still drawn while they fade
  // At 200 ms the three letters have started, the second at 60 ms, and the released line is still
  // well short of its clear.
  host::AdvanceManualClock(200);
  device.ClearCalls();
  DrawAllTextLines(&device, font.get(), 100.0f);
  EXPECT_EQ(device.Count("DrawQuad"), 3);
  // The sway reaches unused lines too, since the loop covers the whole pool; 0.0051 x 100 gives
  // 0.51.
  for (const auto& line : GetTextLinePool().lines) {
    EXPECT_FLOAT_EQ(line->jitterX, 16.0f * std::sin(0.51f));
  }
}

}  // namespace
