/*
 * Exercises the list view: entries kept in caption order, their drawing, scrolling with the right
 * button, and exchangeable backgrounds, then a single entry drawn on its own. The fixture makes a
 * font with one glyph, so a caption's width and pixels can be worked out by hand. Views repaint on
 * request or in answer to mouse messages, and the tests read red values back at positions computed
 * from picture and font sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/surface.h"
#include "tests/winobj/widget_fixture.h"
#include "winobj/bitmap_font.h"
#include "winobj/library.h"
#include "winobj/list_view.h"
#include "winobj/widget_ids.h"

namespace {

class ListView : public winobj_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // A font 3 rows high whose only glyph is 'x', 2 columns of red 90.
    strip_ = std::make_unique<Image>(3, 3, IMG_ARGB8888);
    // Column 2 keeps alpha 0, so the glyph is exactly columns 0 and 1.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 2; ++x) {
        strip_->pixels[y * strip_->pitch + 4 * x + 2] = 90;
        strip_->pixels[y * strip_->pitch + 4 * x + 3] = 255;
      }
    // Spacing is 0 and characters without a glyph have no width, so the caption "ax" measures just
    // the 2 columns of its 'x'.
    font_ = std::make_unique<WObjectBitmapFont>(strip_.get(), "x", 0, 2);
    ASSERT_EQ(font_->status, kWObjectOk);
  }
  // The view gets plain pointers to a_, b_ and the font. They are fixture members and so outlive a
  // view held by a test body.
  std::unique_ptr<WObjectListView> View(int w = 20, int h = 30) {
    return std::make_unique<WObjectListView>(1, 2, parent, &a_, &b_, 0, 0, w, h, font_.get());
  }
  static std::vector<std::string> Order(const WObjectListView& view) {
    std::vector<std::string> out;
    // Walks the sorted links, which give the display order, not the order of adding.
    for (WObjectListItem* i = view.FirstItem(); i != nullptr; i = i->sortedNext)
      out.push_back(i->caption);
    return out;
  }
  std::unique_ptr<Image> strip_;
  std::unique_ptr<WObjectBitmapFont> font_;
  int a_ = 0, b_ = 0;
};

TEST(CompareNoCase, AsciiCaseOnly) {
  EXPECT_EQ(CompareNoCase("abc", "ABC"), 0);
  EXPECT_LT(CompareNoCase("A", "b"), 0);
  EXPECT_GT(CompareNoCase("b", "A"), 0);
  EXPECT_LT(CompareNoCase("ab", "abc"), 0);
  // In Latin-1 these two are the same letter in upper and lower case, 0x20 apart like ASCII
  // letters, so folding by that bit alone would wrongly make them equal.
  EXPECT_NE(CompareNoCase("\xC0", "\xE0"), 0);  // letters above 0x7F keep their case
}

TEST_F(ListView, NeedsItsPointersAndFont) {
  auto view = View();
  ASSERT_EQ(view->status, kWObjectOk);
  EXPECT_EQ(view->Word1(), 1);
  host::WindowInfo info;
  ASSERT_TRUE(host::GetWindowInfo(view->window, info));
  EXPECT_EQ(info.className, kListViewClass);
  EXPECT_EQ(info.style, kWidgetStyle);
  EXPECT_EQ(info.parent, parent);
  EXPECT_EQ(WObjectListView(1, 2, parent, nullptr, &b_, 0, 0, 5, 5, font_.get()).status, kWObjectFailed);
  EXPECT_EQ(WObjectListView(1, 2, parent, &a_, nullptr, 0, 0, 5, 5, font_.get()).status, kWObjectFailed);
  EXPECT_EQ(WObjectListView(1, 2, parent, &a_, &b_, 0, 0, 5, 5, nullptr).status, kWObjectFailed);
  EXPECT_EQ(view->Reserved1(0), 1);
  EXPECT_EQ(view->Reserved4(0, 0), 1);
  EXPECT_EQ(view->Reserved5(), 0);
}

TEST_F(ListView, KeepsCaptionOrderThroughAddingAndRemoving) {
  auto view = View();
  WObjectListItem* b = view->AddItem(Picture(2, 2, 1), nullptr, nullptr, nullptr, "b", 10);
  view->AddItem(Picture(2, 2, 1), nullptr, nullptr, nullptr, "A", 11);
  view->AddItem(Picture(2, 2, 1), nullptr, nullptr, nullptr, "c", 12);
  EXPECT_EQ(Order(*view), (std::vector<std::string>{"A", "b", "c"}));
  EXPECT_EQ(view->FirstItem()->caption, "A");
  EXPECT_EQ(view->LastItem()->caption, "c");
  EXPECT_EQ(view->Count(), 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->value, 10);
  EXPECT_EQ(b->state, 3);
  // An equal caption goes before the one already there.
  WObjectListItem* second = view->AddItem(Picture(2, 2, 1), nullptr, nullptr, nullptr, "B", 13);
  EXPECT_EQ(Order(*view), (std::vector<std::string>{"A", "B", "b", "c"}));
  EXPECT_EQ(view->AddItem(nullptr, Picture(2, 2, 1), nullptr, nullptr, "z", 0), nullptr);

  EXPECT_EQ(view->RemoveItem("C"), 1);  // case does not matter
  EXPECT_EQ(view->RemoveItem("nothing"), 0);
  // Positions count in the order of adding: index 0 is "b", although "A" comes first by caption.
  EXPECT_EQ(view->RemoveItemAt(0), 1);  // "b", the first added
  EXPECT_EQ(Order(*view), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(view->RemoveItemAt(5), 0);
  EXPECT_EQ(view->RemoveItemAt(-1), 0);
  EXPECT_EQ(view->RemoveItem(second), 1);
  EXPECT_EQ(view->RemoveItem(second), 0);
  EXPECT_EQ(Order(*view), (std::vector<std::string>{"A"}));
  // Removal has to mend both ends of the list; with one entry left they are the same item.
  EXPECT_EQ(view->head, view->tail);
  EXPECT_EQ(view->Count(), 1);
}

TEST_F(ListView, DrawsEntriesCentredUnderEachOtherWithCaptionsAndScrollsByRightDrag) {
  auto view = View(20, 30);
  // Opaque pictures (alpha 0 keeps the picture): 4 x 2 of red 50 and 60.
  view->AddItem(Picture(4, 2, 60), nullptr, nullptr, nullptr, "b", 0);
  view->AddItem(Picture(4, 2, 50), nullptr, nullptr, nullptr, "ax", 0);
  ASSERT_EQ(view->SetBackground(new WObjectBitmap(Picture(1, 1, 7, IMG_RGB888))), 1);
  host::RepaintWindow(view->window);
  // "ax" first at x = 10 - 2 = 8, y 0; its caption 'x' (2 wide) under it at
  // x = 8 + 2 - 1, y 2; then "b" at y = 2 + 3.
  EXPECT_EQ(RedAt(view->window, 8, 0), 50);
  EXPECT_EQ(RedAt(view->window, 11, 1), 50);
  EXPECT_EQ(RedAt(view->window, 7, 0), 7);
  EXPECT_EQ(RedAt(view->window, 12, 0), 7);
  // Captions blend: (7 x 1 + 90 x 255) >> 8.
  EXPECT_EQ(RedAt(view->window, 9, 2), 89);
  EXPECT_EQ(RedAt(view->window, 9, 4), 89);
  EXPECT_EQ(RedAt(view->window, 8, 5), 60);
  // The caption of "b" would start in row 5 + 2 = 7, but the font has no glyph for it, so the
  // background shows through.
  EXPECT_EQ(RedAt(view->window, 8, 7), 7);

  // Dragging with the right button from (10, 10) to (7, 6) scrolls by (3, 4).
  host::Send(view->window, host::kMsgRButtonDown, 2, Point(10, 10));
  EXPECT_EQ(host::GetCapture(), view->window);
  host::Send(view->window, host::kMsgMouseMove, 2, Point(7, 6));
  // The content follows the mouse: 10 - 7 = 3 and 10 - 6 = 4, which moves "b" from (8, 5) to (5,
  // 1).
  EXPECT_EQ(view->scrollX, 3);
  EXPECT_EQ(view->scrollY, 4);
  EXPECT_EQ(RedAt(view->window, 5, 1), 60);  // "b" now at (5, 1)
  // Back past the start: clamped at 0.
  host::Send(view->window, host::kMsgMouseMove, 2, Point(30, 30));
  // Measured from the press at (10, 10) this would be -20 both ways.
  EXPECT_EQ(view->scrollX, 0);
  EXPECT_EQ(view->scrollY, 0);
  host::Send(view->window, host::kMsgRButtonUp, 0, Point(30, 30));
  EXPECT_EQ(host::GetCapture(), nullptr);
  // Without the button held, a move must not scroll, however far it goes.
  host::Send(view->window, host::kMsgMouseMove, 0, Point(0, 0));
  EXPECT_EQ(view->scrollX, 0);
}

TEST_F(ListView, BackgroundsReplaceEachOtherAndUnusableOnesAreRefused) {
  auto view = View(6, 4);
  WObjectBitmap broken(nullptr);
  // A refused background stays with the caller: broken is a local object, destroyed when this test
  // ends.
  EXPECT_EQ(view->SetBackground(&broken), 0);
  ASSERT_EQ(view->SetBackground(new WObjectStripV(Picture(1, 1, 20, IMG_RGB888),
                                                  Picture(1, 1, 30, IMG_RGB888))),
            1);
  host::RepaintWindow(view->window);
  EXPECT_EQ(RedAt(view->window, 0, 0), 20);
  // Row 3 is the last of this 6 x 4 view, so the second picture of a vertical strip shows at the
  // bottom; below, column 5 is the last one of the horizontal strip.
  EXPECT_EQ(RedAt(view->window, 0, 3), 30);
  ASSERT_EQ(view->SetBackground(new WObjectStripH(Picture(1, 1, 40, IMG_RGB888),
                                                  Picture(1, 1, 50, IMG_RGB888))),
            1);
  host::RepaintWindow(view->window);
  EXPECT_EQ(RedAt(view->window, 5, 0), 50);
  view->RemoveBackground();
  host::RepaintWindow(view->window);
  EXPECT_EQ(RedAt(view->window, 5, 0), 0);
}

TEST_F(ListView, AnEntryBlendsItsPictureOverWhatLiesUnderByTheInverseAlpha) {
  // Here alpha weighs what lies under the picture: 0 would give (100 x 0 + 200 x 256) >> 8 = 200,
  // the picture alone.
  Image* picture = Picture(2, 1, 200);
  picture->pixels[3] = 64;   // (100 x 64 + 200 x 192) >> 8 = 175
  picture->pixels[7] = 255;  // (100 x 255 + 200 x 1) >> 8 = 100
  WObjectListItem item(picture, nullptr, nullptr, nullptr);
  ASSERT_EQ(item.status, kWObjectOk);
  EXPECT_EQ(item.Width(), 2);
  host::Surface dc(4, 2);
  dc.Fill(0, 0, 4, 2, 100, 100, 100);
  item.Draw(&dc, 1, 1);
  EXPECT_EQ(dc.GetPixel(1, 1) & 0xFF, 175u);
  EXPECT_EQ(dc.GetPixel(2, 1) & 0xFF, 100u);
  EXPECT_EQ(dc.GetPixel(0, 1) & 0xFF, 100u);
  // Drawn again at the same place, the kept composite is drawn as it was.
  dc.Fill(0, 0, 4, 2, 0, 0, 0);
  item.Draw(&dc, 1, 1);
  // A fresh blend over black would give 150, so 175 shows that the composite of the first draw was
  // reused.
  EXPECT_EQ(dc.GetPixel(1, 1) & 0xFF, 175u);
  // A new state rebuilds it over what is there now.
  item.SetState(1);  // no hot picture: the normal one
  dc.Fill(0, 0, 4, 2, 0, 0, 0);
  item.Draw(&dc, 1, 1);
  EXPECT_EQ(dc.GetPixel(1, 1) & 0xFF, std::uint32_t((200 * 192) >> 8));
  // Partly outside the context: cut, no read or write outside.
  item.Draw(&dc, 3, 1);
  EXPECT_EQ(WObjectListItem(nullptr, picture, nullptr, nullptr).status, kWObjectFailed);
}

}  // namespace
