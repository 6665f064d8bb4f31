/*
 * Builds solid-colour pieces in memory, lets the frame and strip objects draw them into a small
 * surface, and compares the result pixel by pixel with an expected grid. The fixture owns the
 * images, so the raw pointers handed to the objects stay valid for the whole test. Since a piece
 * is one flat red level, a pixel tells which piece covered it, but not whether that piece was
 * stretched or repeated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/surface.h"
#include "platform/image.h"
#include "tests/winobj/library_fixture.h"
#include "winobj/pieces.h"
#include "winobj/wobject_app.h"

namespace {

using host::PackRgb;

// Solid pieces, each of its own red level.
class Pieces : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(winobj_test::Library().status, kWObjectOk); }
  Image* Piece(int w, int h, std::uint8_t red) {
    images_.push_back(std::make_unique<Image>(w, h, IMG_RGB888));
    Image* image = images_.back().get();
    // Walks the buffer in steps of three without regard to row ends, so byte 2 of a pixel is hit
    // in later rows only when the pitch is a multiple of 3.
    for (int i = 0; i < image->pitch * h; i += 3) image->pixels[i + 2] = red;
    return image;
  }
  // Draws into a surface of the size filled with blue 9 and returns it.
  template <class P>
  static host::Surface DrawnInto(const P& picture, int w, int h) {
    host::Surface dc(w, h);
    // Blue 9 has no red in it, so an area left undrawn cannot be mistaken for a piece.
    dc.Fill(0, 0, w, h, 0, 0, 9);
    picture.Draw(&dc, 0, 0, w, h);
    return dc;
  }
  // Compares every pixel with the red level the grid of columns and rows gives.
  static void ExpectGrid(const host::Surface& dc, const std::vector<int>& colEnds,
                         const std::vector<int>& rowEnds,
                         const std::vector<std::vector<int>>& reds) {
    for (int y = 0; y < dc.Height(); ++y)
      for (int x = 0; x < dc.Width(); ++x) {
        // The ends are exclusive and the last one must equal the surface size, or the search runs
        // off the vector. With ends {2, 7, 10}, x = 2 falls in column 1 and x = 7 in column 2.
        std::size_t c = 0, r = 0;
        while (x >= colEnds[c]) ++c;
        while (y >= rowEnds[r]) ++r;
        const int red = reds[r][c];
        // A negative level stands for the untouched background.
        const std::uint32_t want = red < 0 ? PackRgb(0, 0, 9) : PackRgb(std::uint8_t(red), 0, 0);
        ASSERT_EQ(dc.GetPixel(x, y), want) << x << "," << y;
      }
  }
  std::vector<std::unique_ptr<Image>> images_;
};

TEST_F(Pieces, FramePlacesCornersEdgesAndCentre) {
  // Left column 2 wide, right column 3 wide, top row 3 high, bottom row 2 high.
  WObjectFrame9 frame(Piece(2, 3, 10), Piece(1, 3, 20), Piece(3, 3, 30), Piece(2, 1, 40),
                      Piece(3, 1, 50), Piece(2, 2, 60), Piece(1, 2, 70), Piece(3, 2, 80),
                      Piece(1, 1, 90));
  ASSERT_EQ(frame.status, kWObjectOk);
  // Ten wide less 2 and 3 gives columns ending at 2, 7 and 10; eight high less 3 and 2 gives rows
  // ending at 3, 6 and 8.
  ExpectGrid(DrawnInto(frame, 10, 8), {2, 7, 10}, {3, 6, 8},
             {{10, 20, 30}, {40, 90, 50}, {60, 70, 80}});
  const Rect m = frame.GetMargins();
  EXPECT_EQ(m.left, 2);
  EXPECT_EQ(m.top, 3);
  EXPECT_EQ(m.right, 3);
  EXPECT_EQ(m.bottom, 2);
  WObjectFrame9 open(Piece(2, 3, 10), Piece(1, 3, 20), Piece(3, 3, 30), Piece(2, 1, 40),
                     Piece(3, 1, 50), Piece(2, 2, 60), Piece(1, 2, 70), Piece(3, 2, 80));
  ASSERT_EQ(open.status, kWObjectOk);
  ExpectGrid(DrawnInto(open, 10, 8), {2, 7, 10}, {3, 6, 8},
             {{10, 20, 30}, {40, -1, 50}, {60, 70, 80}});
}

TEST_F(Pieces, StripsPlaceTheirParts) {
  WObjectStripV vertical(Piece(1, 2, 10), Piece(1, 1, 20), Piece(1, 1, 30));
  ASSERT_EQ(vertical.status, kWObjectOk);
  // The third argument is the middle: it takes what the fixed ends leave, here rows 2 to 4 of 6.
  ExpectGrid(DrawnInto(vertical, 3, 6), {3}, {2, 5, 6}, {{10}, {30}, {20}});
  WObjectStripV hollow(Piece(1, 2, 10), Piece(1, 1, 20));
  ExpectGrid(DrawnInto(hollow, 3, 6), {3}, {2, 5, 6}, {{10}, {-1}, {20}});
  Rect m = vertical.GetMargins();
  EXPECT_EQ((std::vector<int>{m.left, m.top, m.right, m.bottom}), (std::vector<int>{0, 2, 0, 1}));

  WObjectStripH horizontal(Piece(2, 1, 10), Piece(1, 1, 20), Piece(1, 1, 30));
  ASSERT_EQ(horizontal.status, kWObjectOk);
  ExpectGrid(DrawnInto(horizontal, 6, 2), {2, 5, 6}, {2}, {{10, 30, 20}});
  m = horizontal.GetMargins();
  EXPECT_EQ((std::vector<int>{m.left, m.top, m.right, m.bottom}), (std::vector<int>{2, 0, 1, 0}));

  // Four parts: top-left 2 x 2, top-right to the right 3 high, bottom-left
  // 3 wide below, bottom-right from (3, 3); later parts cover earlier ones.
  WObjectStrip4 four(Piece(2, 2, 10), Piece(1, 3, 20), Piece(3, 1, 30), Piece(1, 1, 40));
  ASSERT_EQ(four.status, kWObjectOk);
  // Pixel (2, 2) lies in both the top-right and the bottom-left part and must be 30, from the
  // later one.
  ExpectGrid(DrawnInto(four, 6, 5), {2, 3, 6}, {2, 3, 5}, {{10, 20, 20}, {30, 30, 20}, {30, 30, 40}});
}

TEST_F(Pieces, AMissingOrUnusableRequiredPieceFails) {
  // An image without width counts as missing, just like a null pointer.
  Image flat(0, 4, IMG_RGB888);
  EXPECT_EQ(WObjectStripV(Piece(1, 1, 1), nullptr).status, kWObjectFailed);
  EXPECT_EQ(WObjectStripH(&flat, Piece(1, 1, 1)).status, kWObjectFailed);
  EXPECT_EQ(WObjectStrip4(Piece(1, 1, 1), Piece(1, 1, 1), Piece(1, 1, 1), nullptr).status,
            kWObjectFailed);
  WObjectFrame9 frame(Piece(1, 1, 1), Piece(1, 1, 1), Piece(1, 1, 1), nullptr, Piece(1, 1, 1),
                      Piece(1, 1, 1), Piece(1, 1, 1), Piece(1, 1, 1));
  EXPECT_EQ(frame.status, kWObjectFailed);
  host::Surface dc = DrawnInto(frame, 3, 3);  // draws nothing
  EXPECT_EQ(dc.GetPixel(0, 0), PackRgb(0, 0, 9));
  // An unusable optional piece is left out.
  EXPECT_EQ(WObjectStripV(Piece(1, 1, 1), Piece(1, 1, 1), &flat).status, kWObjectOk);
}

}  // namespace
