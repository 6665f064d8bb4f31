/*
 * Sends mouse and activation messages to icon buttons and popup menus and checks the states,
 * notifications, window positions and painted pixels that follow. The pictures of a button differ
 * in their red value, so one pixel tells which picture was painted. Click notifications are
 * posted, not sent, so a test has to pump or take them from the queue before it can look at them.
 * The popup tests add the layout of items inside a background and the links between an opening
 * button, the menu it opens and the menu it belongs to.
 */
#include <gtest/gtest.h>

#include "host/windows.h"
#include "tests/winobj/widget_fixture.h"
#include "winobj/icon.h"
#include "winobj/library.h"
#include "winobj/pieces.h"
#include "winobj/popup.h"
#include "winobj/widget_ids.h"

namespace {

using winobj_test::Posted;

// This is 1074, clear of the numbers from 1125 on that popup items use for their own
// notifications.
constexpr std::uint32_t kClickMessage = 0x0400 + 50;

class Icon : public winobj_test::WidgetTest {
 protected:
  // The order is normal, hot, pressed, disabled, with red 10, 20, 30 and 40.
  IconPictures All() { return {Picture(4, 3, 10), Picture(4, 3, 20), Picture(4, 3, 30), Picture(4, 3, 40)}; }
  // Collects the notification codes in order of arrival: 1 for a press, 2 for a release inside the
  // button, 0 for a release outside it.
  std::vector<std::intptr_t> Notes() const {
    std::vector<std::intptr_t> out;
    for (const Posted& p : Seen(kClickMessage)) out.push_back(p.lparam);
    return out;
  }
};

TEST_F(Icon, MadeAsAChildWindowWithAHelpText) {
  // The corners (5, 6) and (9, 9) span 4 x 3, the size of the pictures.
  WObjectIcon plain(All(), parent, parent, kClickMessage, 5, 6, 9, 9, nullptr);
  ASSERT_EQ(plain.status, kWObjectOk);
  EXPECT_EQ(plain.help, "Ready");
  EXPECT_EQ(plain.state, kIconNormal);
  host::WindowInfo info;
  ASSERT_TRUE(host::GetWindowInfo(plain.window, info));
  EXPECT_EQ(info.className, kIconClass);
  EXPECT_EQ(info.style, kWidgetStyle);
  EXPECT_EQ(info.parent, parent);
  EXPECT_EQ(info.x, 5);
  EXPECT_EQ(info.width, 4);
  WObjectIcon named(All(), parent, parent, kClickMessage, 0, 0, 4, 3, "Press me");
  EXPECT_EQ(named.help, "Press me");
  host::WindowInfo next;
  ASSERT_TRUE(host::GetWindowInfo(named.window, next));
  // Control ids are handed out one after the other, so this holds only while no other widget is
  // made between plain and named.
  EXPECT_EQ(next.controlId, info.controlId + 1);

  const IconPictures none{};
  // Each row spoils one requirement: the pictures, the parent window, the window to notify, and a
  // nonzero message.
  const struct {
    IconPictures pictures;
    host::Window *parentWindow, *notifyWindow;
    std::uint32_t message;
  } failing[] = {{none, parent, parent, kClickMessage},
                 {All(), nullptr, parent, kClickMessage},
                 {All(), parent, nullptr, kClickMessage},
                 {All(), parent, parent, 0}};
  for (const auto& f : failing)
    EXPECT_EQ(WObjectIcon(f.pictures, f.parentWindow, f.notifyWindow, f.message, 0, 0, 4, 3, nullptr)
                  .status,
              kWObjectFailed);
}

TEST_F(Icon, PressAndReleaseNotifyAndTheStateChoosesThePicture) {
  WObjectIcon icon(All(), parent, parent, kClickMessage, 0, 0, 4, 3, nullptr);
  host::Window* w = icon.window;
  // Entering the button takes the mouse capture, which lets it hear of moves and releases outside
  // its own 4 x 3 pixels later on.
  host::Send(w, host::kMsgMouseMove, 0, Point(1, 1));
  EXPECT_EQ(icon.state, kIconHot);
  EXPECT_EQ(host::GetCapture(), w);
  EXPECT_EQ(RedAt(w, 3, 2), 20);
  host::Send(w, host::kMsgLButtonDown, 1, Point(1, 1));
  EXPECT_EQ(RedAt(w, 0, 0), 30);
  host::Send(w, host::kMsgLButtonUp, 0, Point(1, 1));  // a click
  host::Send(w, host::kMsgLButtonDown, 1, Point(1, 1));
  host::Send(w, host::kMsgLButtonUp, 0, Point(9, 1));  // released outside
  EXPECT_EQ(icon.state, kIconNormal);
  EXPECT_EQ(RedAt(w, 0, 0), 10);
  Pump();
  // The first press and release give 1 and 2. The second release at x = 9 lies beyond the 4
  // columns, so that pair gives 1 and 0.
  EXPECT_EQ(Notes(), (std::vector<std::intptr_t>{1, 2, 1, 0}));
  for (const Posted& p : Seen(kClickMessage)) EXPECT_EQ(p.wparam, reinterpret_cast<std::uintptr_t>(&icon));
  // Moving out while captured releases and goes back to normal.
  host::Send(w, host::kMsgMouseMove, 0, Point(1, 1));
  host::Send(w, host::kMsgMouseMove, 0, Point(-1, 1));
  EXPECT_EQ(host::GetCapture(), nullptr);
  EXPECT_EQ(icon.state, kIconNormal);
  // A disabled button stays in state 0 and shows its disabled picture.
  icon.SetEnabled(false);
  icon.SetState(kIconHot);
  EXPECT_EQ(icon.state, kIconDisabled);
  EXPECT_EQ(RedAt(w, 0, 0), 40);
  icon.SetEnabled(true);
  EXPECT_EQ(icon.state, kIconNormal);
  // There is no state 7; the button has to stay normal.
  icon.SetState(7);
  EXPECT_EQ(icon.state, kIconNormal);
}

TEST_F(Icon, MissingPicturesFallBack) {
  // state -> red with only the normal picture, and with normal and hot.
  WObjectIcon bare({Picture(2, 2, 10)}, parent, parent, kClickMessage, 0, 0, 2, 2, nullptr);
  WObjectIcon hotOnly({Picture(2, 2, 10), Picture(2, 2, 20)}, parent, parent, kClickMessage, 0, 0,
                      2, 2, nullptr);
  // A pressed button without a pressed picture shows the hot one if it has it, otherwise the
  // normal one. A disabled button skips the hot picture and goes straight to the normal one, so
  // hotOnly gives 10 there and not 20.
  const struct {
    std::int32_t state;
    std::uint8_t bareRed, hotOnlyRed;
  } cases[] = {{kIconDisabled, 10, 10}, {kIconHot, 10, 20}, {kIconPressed, 10, 20}, {kIconNormal, 10, 10}};
  for (const auto& c : cases) {
    bare.SetState(c.state);
    hotOnly.SetState(c.state);
    EXPECT_EQ(RedAt(bare.window, 1, 1), c.bareRed) << c.state;
    EXPECT_EQ(RedAt(hotOnly.window, 1, 1), c.hotOnlyRed) << c.state;
  }
}

TEST_F(Icon, RightButtonAndDeactivationGoToTheParentAndCursorShows) {
  WObjectIcon icon(All(), parent, parent, kClickMessage, 0, 0, 4, 3, nullptr);
  host::Send(icon.window, host::kMsgMouseMove, 0, Point(1, 1));
  // The move before has taken the capture. The right press must give it up as well as reach the
  // parent, and the captured flag has to agree with the host.
  host::Send(icon.window, host::kMsgRButtonDown, 2, Point(1, 1));
  EXPECT_EQ(host::GetCapture(), nullptr);
  EXPECT_FALSE(icon.captured);
  host::Send(icon.window, host::kMsgActivateApp, 0, 0);
  EXPECT_EQ(Seen(host::kMsgRButtonDown).size(), 1u);
  EXPECT_EQ(Seen(host::kMsgActivateApp).size(), 1u);
  const host::Cursor* before = host::CurrentCursor();
  EXPECT_EQ(host::Send(icon.window, host::kMsgSetCursor, 0, 0), 0);  // no cursor of its own
  icon.cursor = host::StandardCursor(host::CursorShape::Hand);
  EXPECT_EQ(host::Send(icon.window, host::kMsgSetCursor, 0, 0), 1);
  EXPECT_EQ(host::CurrentCursor(), icon.cursor);
  // The current cursor is shared by the whole process, so it is put back for the tests that
  // follow.
  host::SetCursor(before);
}

class Popup : public winobj_test::WidgetTest {
 protected:
  // A frame with margins 2 (left), 1 (top), 3 (right), 2 (bottom).
  WObjectFrame9* Frame() {
    // The pictures run along the top row, then left and right side, then the bottom row, and the
    // centre comes last. Only the centre has red 5, so reading a 5 proves that the middle was
    // painted.
    return new WObjectFrame9(Picture(2, 1, 1), Picture(1, 1, 1), Picture(3, 1, 1), Picture(2, 1, 1),
                             Picture(3, 1, 1), Picture(2, 2, 1), Picture(1, 2, 1), Picture(3, 2, 1),
                             Picture(1, 1, 5));
  }
};

TEST_F(Popup, AHiddenTopmostWindowWhoseItemsStackAndNumberFrom1125) {
  WObjectPopup menu(Frame());
  ASSERT_EQ(menu.status, kWObjectOk);
  host::WindowInfo info;
  ASSERT_TRUE(host::GetWindowInfo(menu.window, info));
  EXPECT_EQ(info.className, kPopupClass);
  EXPECT_EQ(info.style, kPopupStyle);
  EXPECT_EQ(info.exStyle, host::kExStyleTopmost);
  EXPECT_EQ(info.x, 3170);
  EXPECT_EQ(info.width, 64);
  EXPECT_FALSE(info.shown);

  EXPECT_EQ(menu.AddItem({Picture(10, 4, 50)}, 1, 2, nullptr, "first"), 1);
  EXPECT_EQ(menu.AddItem({Picture(8, 6, 60)}, 0, 0, nullptr, nullptr), 2);
  // An item without pictures is refused with 0 and must leave no entry behind, which the size
  // check below confirms.
  EXPECT_EQ(menu.AddItem({}, 0, 0, nullptr, nullptr), 0);
  ASSERT_EQ(menu.items.size(), 2u);
  const WObjectIcon& first = *menu.items[0]->button;
  const WObjectIcon& second = *menu.items[1]->button;
  EXPECT_EQ(first.message, 1125u);
  EXPECT_EQ(second.message, 1126u);
  ASSERT_TRUE(host::GetWindowInfo(first.window, info));
  EXPECT_EQ(info.className, kIconPopupClass);
  EXPECT_EQ((std::vector<int>{info.x, info.y}), (std::vector<int>{2, 1}));
  ASSERT_TRUE(host::GetWindowInfo(second.window, info));
  // Items start at the frame's left and top margins, (2, 1), and stack downwards: the first is 4
  // high, so the second begins at y = 1 + 4 = 5.
  EXPECT_EQ((std::vector<int>{info.x, info.y}), (std::vector<int>{2, 5}));

  // Pressing the first item notifies the menu's window, which takes it.
  host::Send(first.window, host::kMsgLButtonDown, 1, Point(1, 1));
  host::Message m;
  // The message is taken by hand, not pumped, so that its number and target can be checked before
  // it is dispatched.
  ASSERT_TRUE(host::Take(m));
  EXPECT_EQ(m.id, 1125u);
  EXPECT_EQ(m.window, menu.window);
  EXPECT_EQ(host::Dispatch(m), 0);

  menu.Show(40, 30, nullptr, nullptr);
  ASSERT_TRUE(host::GetWindowInfo(menu.window, info));
  EXPECT_TRUE(info.shown);
  // Show sizes the window to its items: the widest one, 10, plus the side margins gives 15, and
  // the heights 4 + 6 plus top and bottom margins give 13.
  EXPECT_EQ((std::vector<int>{info.x, info.y, info.width, info.height}),
            (std::vector<int>{40, 30, 10 + 2 + 3, 10 + 1 + 2}));
  EXPECT_EQ(RedAt(menu.window, 5, 5), 5);  // the frame's centre
  EXPECT_EQ(menu.RemoveItem(1), 1);
  EXPECT_EQ(menu.RemoveItem(1), 0);
  EXPECT_EQ(menu.items.size(), 1u);
}

TEST_F(Popup, HorizontalStripsLayItemsSideBySide) {
  WObjectPopup bar(new WObjectStripH(Picture(2, 1, 1), Picture(1, 1, 1)));
  ASSERT_EQ(bar.status, kWObjectOk);
  bar.AddItem({Picture(10, 4, 50)}, 0, 0, nullptr, nullptr);
  bar.AddItem({Picture(8, 6, 60)}, 0, 0, nullptr, nullptr);
  host::WindowInfo info;
  ASSERT_TRUE(host::GetWindowInfo(bar.items[1]->button->window, info));
  // The second item follows the strip's 2 columns and the first item's 10. In this direction
  // widths add up, while the tallest item alone sets the height of 6.
  EXPECT_EQ((std::vector<int>{info.x, info.y}), (std::vector<int>{12, 0}));
  bar.Show(0, 0, nullptr, nullptr);
  ASSERT_TRUE(host::GetWindowInfo(bar.window, info));
  EXPECT_EQ((std::vector<int>{info.width, info.height}), (std::vector<int>{18 + 3, 6}));
  EXPECT_EQ(WObjectPopup(static_cast<WObjectStripV*>(nullptr)).status, kWObjectFailed);
}

TEST_F(Popup, HoverOpensClosingOnLeaveUnlessNearAndDeactivationHidesAll) {
  // Both menus are declared before opener and so destroyed after it; the button is given pointers
  // to them.
  WObjectPopup menu(Frame());
  menu.AddItem({Picture(10, 4, 50)}, 0, 0, nullptr, nullptr);
  WObjectPopup outer(Frame());
  // A button at (20, 10) of the parent (at 100, 50 on the screen), 6 x 4.
  WObjectIcon opener({Picture(6, 4, 10)}, parent, parent, kClickMessage, 20, 10, 26, 14, nullptr,
                     &outer, &menu, 0);
  host::WindowInfo info;
  ASSERT_TRUE(host::GetWindowInfo(opener.window, info));
  EXPECT_EQ(info.className, kIconPopupClass);
  host::Send(opener.window, host::kMsgMouseMove, 0, Point(2, 2));
  ASSERT_TRUE(host::GetWindowInfo(menu.window, info));
  EXPECT_TRUE(info.shown);
  // The menu opens at the button's right edge, level with its top: 100 + 20 + 6 = 126 and 50 + 10
  // = 60.
  EXPECT_EQ((std::vector<int>{info.x, info.y}), (std::vector<int>{126, 60}));
  EXPECT_EQ(menu.fromButton, &opener);
  EXPECT_EQ(menu.fromMenu, &outer);
  // Leaving to the right within 3 pixels of the menu keeps it open ...
  host::Send(opener.window, host::kMsgMouseMove, 0, Point(8, 2));
  ASSERT_TRUE(host::GetWindowInfo(menu.window, info));
  EXPECT_TRUE(info.shown);
  // ... leaving elsewhere closes it.
  host::Send(opener.window, host::kMsgMouseMove, 0, Point(2, 2));
  host::Send(opener.window, host::kMsgMouseMove, 0, Point(2, 30));
  ASSERT_TRUE(host::GetWindowInfo(menu.window, info));
  EXPECT_FALSE(info.shown);

  // Deactivation hides the menu and the vertical menu's opener menu, and
  // sets the opening button back to normal.
  outer.Show(0, 0, nullptr, nullptr);
  // Hovering again reopens the menu and makes the button hot. With outer shown too, all three have
  // something to lose when the deactivation arrives.
  host::Send(opener.window, host::kMsgMouseMove, 0, Point(2, 2));
  EXPECT_EQ(opener.state, kIconHot);
  // A first parameter of 0 says that the window is losing activation.
  host::Send(menu.window, host::kMsgActivate, 0, 0);
  ASSERT_TRUE(host::GetWindowInfo(menu.window, info));
  EXPECT_FALSE(info.shown);
  ASSERT_TRUE(host::GetWindowInfo(outer.window, info));
  EXPECT_FALSE(info.shown);
  EXPECT_EQ(opener.state, kIconNormal);
  // The capture is process-wide, and the hover may have left it with the button.
  host::ReleaseCapture();
}

}  // namespace
