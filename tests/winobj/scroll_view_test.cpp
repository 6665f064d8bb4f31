#include <gtest/gtest.h>

#include <memory>

#include "host/clock.h"
#include "tests/winobj/widget_fixture.h"
#include "winobj/library.h"
#include "winobj/scroll_view.h"
#include "winobj/widget_ids.h"

namespace {

class ScrollView : public winobj_test::WidgetTest {
 protected:
  // A view 6 wide and 60 high: buttons 6 x 5, so a track of 50.
  std::unique_ptr<WObjectScrollV> View(ScrollRange range = {0, 100, 10, 3}) {
    ScrollPictures p;
    p.up = {Picture(6, 5, 11)};
    p.down = {Picture(6, 5, 12)};
    p.thumb[0] = {Picture(1, 1, 20), Picture(1, 1, 21), Picture(1, 1, 22)};
    p.thumb[2] = {Picture(1, 1, 30), Picture(1, 1, 31)};
    p.track = Picture(1, 1, 40);
    return std::make_unique<WObjectScrollV>(p, parent, parent, Rect(10, 10, 16, 70), range);
  }
  static void Advance(int ms) {
    host::AdvanceManualClock(std::uint64_t(ms));
    Pump();
  }
};

TEST_F(ScrollView, LaysOutButtonsTrackAndThumb) {
  auto view = View();
  ASSERT_EQ(view->status, kWObjectOk);
  EXPECT_EQ(view->trackLength, 50);
  EXPECT_EQ(view->thumbLength, 5);
  EXPECT_EQ(view->upButton->message, kScrollUpMessage);
  EXPECT_EQ(view->downButton->message, kScrollDownMessage);
  EXPECT_EQ(view->upButton->help, "Use left button to scroll up");
  EXPECT_EQ(view->downButton->help, "Use left button to scroll down");
  host::WindowInfo info;
  ASSERT_TRUE(host::GetWindowInfo(view->window, info));
  EXPECT_EQ(info.className, kScrollClass);
  EXPECT_EQ(info.style, kWidgetStyle);
  ASSERT_TRUE(host::GetWindowInfo(view->downButton->window, info));
  EXPECT_EQ(info.y, 55);
  ASSERT_TRUE(host::GetWindowInfo(view->areaWindow, info));
  EXPECT_EQ((std::vector<int>{info.y, info.width, info.height}), (std::vector<int>{5, 6, 50}));
  ASSERT_TRUE(host::GetWindowInfo(view->thumbWindow, info));
  EXPECT_EQ(info.className, kScrollThumbClass);
  EXPECT_EQ(info.style, kThumbStyle);
  EXPECT_TRUE(info.shown);
  EXPECT_EQ((std::vector<int>{info.y, info.width, info.height}), (std::vector<int>{0, 6, 5}));
  // Track and thumb draw from their pictures; the thumb by its state.
  host::RepaintWindow(view->areaWindow);
  EXPECT_EQ(RedAt(view->areaWindow, 3, 40), 40);
  EXPECT_EQ(RedAt(view->thumbWindow, 0, 2), 22);
  view->SetThumbState(2);
  EXPECT_EQ(view->ThumbState(), 2);
  EXPECT_EQ(RedAt(view->thumbWindow, 0, 0), 30);
  view->SetThumbState(1);  // no pictures of its own: the first ones
  EXPECT_EQ(RedAt(view->thumbWindow, 0, 0), 20);

  ScrollPictures missing;
  missing.up = {Picture(6, 5, 11)};
  EXPECT_EQ(WObjectScrollV(missing, parent, parent, Rect(0, 0, 6, 60), {}).status, kWObjectFailed);
}

TEST_F(ScrollView, ThumbLengthFollowsPageAgainstRangeWithinTheTrack) {
  auto view = View();
  const struct {
    ScrollRange range;
    int length;
  } cases[] = {
      {{0, 100, 10, 1}, 5},   {{0, 100, 50, 1}, 25},  {{0, 10, 20, 1}, 50},  // page beyond range
      {{0, 3, 1, 1}, 16},     {{100, 0, 10, 1}, 0},   // maximum below minimum
      {{0, 100, -20, 1}, 0},  // negative page
  };
  for (const auto& c : cases) {
    view->SetRange(c.range.minimum, c.range.maximum, c.range.page, c.range.steps);
    EXPECT_EQ(view->thumbLength, c.length) << c.range.minimum << " " << c.range.maximum << " "
                                           << c.range.page;
    EXPECT_GE(view->thumbPosition, 0);
    EXPECT_LE(view->thumbPosition + view->thumbLength, view->trackLength);
  }
  view->SetRange(0, 100, 10, 1);
  ASSERT_TRUE(view->MoveThumb(45));
  view->SetRange(0, 100, 50, 1);  // the longer thumb moves back onto the track
  EXPECT_EQ(view->thumbPosition, 25);
  view->SetRange(7, 7, 90, 1);  // equal minimum and maximum: unchanged
  EXPECT_EQ(view->thumbLength, 25);
}

TEST_F(ScrollView, HoldingAnArrowStepsAtOnceThenRepeatsAfterAPause) {
  auto view = View({0, 100, 10, 3});
  host::Window* down = view->downButton->window;
  host::Send(down, host::kMsgLButtonDown, 1, Point(1, 1));
  Pump();
  EXPECT_EQ(view->thumbPosition, 3);  // at once by the step count
  for (int i = 0; i < 10; ++i) Advance(10);
  EXPECT_EQ(view->thumbPosition, 3);  // the pause: ten ticks without steps
  Advance(10);
  EXPECT_EQ(view->thumbPosition, 6);
  Advance(10);
  EXPECT_EQ(view->thumbPosition, 9);
  // Released: no more steps.
  host::Send(down, host::kMsgLButtonUp, 0, Point(1, 1));
  Pump();
  Advance(10);
  EXPECT_EQ(view->thumbPosition, 9);
  EXPECT_EQ(host::TimerCount(), 0);
  // Held to the end of the track: the thumb stops there and so does the timer.
  host::Send(down, host::kMsgLButtonDown, 1, Point(1, 1));
  for (int i = 0; i < 40; ++i) Advance(10);
  EXPECT_EQ(view->thumbPosition, 45);
  EXPECT_EQ(host::TimerCount(), 0);
  // The up arrow goes the other way.
  host::Send(view->upButton->window, host::kMsgLButtonDown, 1, Point(1, 1));
  Pump();
  EXPECT_EQ(view->thumbPosition, 42);
  host::Send(view->upButton->window, host::kMsgLButtonUp, 0, Point(1, 1));
  Pump();
}

TEST_F(ScrollView, TrackClicksPageAndTheThumbDrags) {
  auto view = View({0, 100, 10, 1});
  ASSERT_TRUE(view->MoveThumb(20));
  EXPECT_EQ(view->HitTest(19), kAboveThumb);
  EXPECT_EQ(view->HitTest(20), kOnThumb);
  EXPECT_EQ(view->HitTest(24), kOnThumb);
  EXPECT_EQ(view->HitTest(25), kBelowThumb);
  host::Send(view->areaWindow, host::kMsgLButtonDown, 1, Point(2, 40));
  Pump();
  EXPECT_EQ(view->thumbPosition, 30);  // page size steps down
  host::Send(view->areaWindow, host::kMsgLButtonDown, 1, Point(2, 5));
  Pump();
  EXPECT_EQ(view->thumbPosition, 20);
  host::Send(view->areaWindow, host::kMsgLButtonDown, 1, Point(2, 22));  // on the thumb
  Pump();
  EXPECT_EQ(view->thumbPosition, 20);

  // Drag: the pointer's movement from the anchor, in screen terms, whatever
  // the thumb window did meanwhile; clamped to the track.
  host::Send(view->thumbWindow, host::kMsgLButtonDown, 1, Point(1, 2));
  EXPECT_TRUE(view->Dragging());
  EXPECT_EQ(host::GetCapture(), view->thumbWindow);
  host::Send(view->thumbWindow, host::kMsgMouseMove, 1, Point(1, 9));
  EXPECT_EQ(view->thumbPosition, 27);
  // The thumb window now starts 7 lower: client y -12 is 7 above the anchor.
  host::Send(view->thumbWindow, host::kMsgMouseMove, 1, Point(1, -12));
  EXPECT_EQ(view->thumbPosition, 13);
  host::Send(view->thumbWindow, host::kMsgMouseMove, 1, Point(1, 200));
  EXPECT_EQ(view->thumbPosition, 45);
  host::WindowInfo info;
  ASSERT_TRUE(host::GetWindowInfo(view->thumbWindow, info));
  EXPECT_EQ(info.y, 45);
  host::Send(view->thumbWindow, host::kMsgMouseMove, 0, Point(1, 0));  // button no longer held
  EXPECT_FALSE(view->Dragging());
  EXPECT_EQ(host::GetCapture(), nullptr);
  EXPECT_EQ(view->thumbPosition, 45);
}

TEST_F(ScrollView, MovingKeepsTheRelativePosition) {
  auto view = View({0, 100, 10, 1});
  ASSERT_TRUE(view->MoveThumb(20));
  view->Move(Rect(10, 10, 16, 110));  // track 90
  EXPECT_EQ(view->trackLength, 90);
  EXPECT_EQ(view->thumbPosition, 36);
  EXPECT_EQ(view->thumbLength, 9);
  host::WindowInfo info;
  ASSERT_TRUE(host::GetWindowInfo(view->downButton->window, info));
  EXPECT_EQ(info.y, 95);
  view->Move(Rect(10, 10, 16, 12));  // shorter than the buttons: no track
  EXPECT_EQ(view->trackLength, 0);
  EXPECT_EQ(view->thumbPosition, 0);
  view->Move(Rect(10, 10, 16, 60));  // from a track of 0 the thumb starts at 0
  EXPECT_EQ(view->thumbPosition, 0);
  EXPECT_EQ(view->thumbLength, 4);
  view->SetReserved(9);
  EXPECT_EQ(view->Reserved(), 0);
}

// In a fresh process the first widgets take the first identifiers.
TEST(WidgetIdsChild, CountersStartAtTheirFirstValues) {
  if (!testsupport::ChildRun()) GTEST_SKIP() << "run in a fresh process";
  EXPECT_EQ(NextListViewId(), kFirstListViewId);
  EXPECT_EQ(NextScrollId(), kFirstScrollId);
  EXPECT_EQ(NextIconId(), kFirstIconId);
  EXPECT_EQ(kFirstIconId, 54000);
  EXPECT_EQ(kFirstScrollId, 60000);
  EXPECT_EQ(kFirstListViewId, 63000);
}

TEST(WidgetIds, StartAt54000And60000And63000) {
  EXPECT_EQ(testsupport::RunTestInChild("WidgetIdsChild.CountersStartAtTheirFirstValues", {}), 0);
}

}  // namespace
