/*
 * Checks the splash window against a fake 640 x 480 desktop of one grey level, so that the blend
 * of picture, alpha and background can be worked out by hand. Construction already does the
 * geometry, the grab of the desktop and the blend, as the bitmap is read without a call to Show.
 * The background level therefore has to be set before a splash object is made. SplashBlend is
 * first checked against fixed numbers and then serves as the reference for whole windows.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/desktop.h"
#include "host/messages.h"
#include "host/screen_window.h"
#include "host/surface.h"
#include "host/windows.h"
#include "platform/image.h"
#include "tests/winobj/library_fixture.h"
#include "winobj/library.h"
#include "winobj/splash.h"
#include "winobj/wobject_app.h"

namespace {

using host::PackRgb;

// Global so that Uniform, which is given only coordinates, can read it; SetUp puts it back to 0.
std::uint8_t g_desktopByte = 0;
std::uint32_t Uniform(int, int) { return PackRgb(g_desktopByte, g_desktopByte, g_desktopByte); }

class Splash : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(winobj_test::Library().status, kWObjectOk);
    g_desktopByte = 0;
    host::InstallDesktopSeam(640, 480, Uniform);
  }
  // Runs even after a failed assertion, so the fake desktop does not leak into other tests.
  void TearDown() override { host::RemoveDesktopSeam(); }
};

// A picture of one colour byte value in all three channels.
std::unique_ptr<Image> Solid(int w, int h, std::uint8_t value, int format = IMG_RGB888) {
  auto image = std::make_unique<Image>(w, h, format);
  // Fills by pitch rather than by pixel, so it serves grey, RGB and ARGB alike; in ARGB the alpha
  // byte gets the value too.
  for (int i = 0; i < image->pitch * h; ++i) image->pixels[i] = value;
  return image;
}

TEST_F(Splash, CentresAWindowOfTheHalvedSizeOverTheDesktop) {
  auto colour = Solid(101, 75, 40);
  auto alpha = Solid(101, 75, 128, IMG_GRAY8);
  WObjectSplash splash(colour.get(), alpha.get());
  ASSERT_EQ(splash.status, kWObjectOk);
  // Half of 101 x 75 is 50 x 37, taken from and added to the centre (320, 240): 270 to 370 and 203
  // to 277. The size is thus 100 x 74, and the odd last column and row drop out.
  EXPECT_EQ(splash.rect.left, 270);
  EXPECT_EQ(splash.rect.top, 203);
  EXPECT_EQ(splash.rect.right, 370);
  EXPECT_EQ(splash.rect.bottom, 277);
  host::WindowInfo info;
  ASSERT_TRUE(host::GetWindowInfo(splash.window, info));
  EXPECT_EQ(info.className, kSplashClass);
  EXPECT_EQ(info.style, kSplashStyle);
  EXPECT_EQ(info.parent, GetInternalWindow());
  EXPECT_EQ(info.x, 270);
  EXPECT_EQ(info.y, 203);
  EXPECT_EQ(info.width, 100);
  EXPECT_EQ(info.height, 74);
  EXPECT_FALSE(info.shown);
  EXPECT_EQ(splash.bitmap->width, 100);
  EXPECT_EQ(splash.bitmap->height, 74);
  // The window's user data leads back to the object; the last test shows that a splash window
  // without it draws nothing.
  EXPECT_EQ(host::GetWindowUserData(splash.window), reinterpret_cast<std::intptr_t>(&splash));
}

TEST_F(Splash, BlendsOverTheGrabWithTheDitherTerms) {
  // d = (row & 1) + (p & 1) with p the window pixel's index (4 wide).
  const struct {
    std::uint8_t c, a, b;
    int d;
    std::uint8_t want;
  } cases[] = {
      {7, 0, 100, 0, 103},     // alpha 0: b + (c & 3) + d
      {7, 0, 100, 2, 105},
      {200, 255, 50, 1, 200},  // alpha 255: (b + 255 c) >> 8 = 199, c & 3 = 0, d = 1
      {255, 255, 255, 0, 255}, // 255 + 3 passes 255: the blend stays
      {254, 255, 0, 2, 253},   // (255 x 254) >> 8 = 253, + 2 + 2 passes 255
      {100, 128, 200, 1, 150 + 0 + 1},
  };
  // The wanted values fit (a * c + (256 - a) * b) >> 8, with c & 3 and d added only if the sum
  // stays within 255. Otherwise both are dropped, not clamped: 254 at alpha 255 over 0 gives 253,
  // not 255.
  for (const auto& c : cases) {
    EXPECT_EQ(SplashBlend(c.c, c.a, c.b, c.d), c.want) << int(c.c) << " " << int(c.a);
  }
  // Through the whole window: every case at a pixel of its d.
  const struct {
    // For (1, 1), p = 4 + 1 = 5 is odd, so d = 1 + 1 = 2; for (2, 1), p = 6 is even and d = 1.
    int x, y, d;
  } at[] = {{0, 0, 0}, {2, 1, 1}, {1, 0, 1}, {1, 1, 2}};
  for (const auto& c : cases) {
    for (const auto& p : at) {
      g_desktopByte = c.b;
      auto colour = Solid(4, 2, 0);
      auto alpha = Solid(4, 2, 0, IMG_GRAY8);
      std::uint8_t* px = colour->pixels + p.y * colour->pitch + 3 * p.x;
      px[0] = px[1] = px[2] = c.c;
      alpha->pixels[p.y * alpha->pitch + p.x] = c.a;
      WObjectSplash splash(colour.get(), alpha.get());
      ASSERT_EQ(splash.status, kWObjectOk);
      // Takes d from the position, not from the table row, so the same colours are tried with d of
      // 0, 1 and 2.
      const std::uint8_t want = SplashBlend(c.c, c.a, c.b, p.d);
      EXPECT_EQ(splash.bitmap->Pixels()->GetPixel(p.x, p.y), PackRgb(want, want, want))
          << int(c.c) << "," << int(c.a) << " at " << p.x << "," << p.y;
    }
  }
}

TEST_F(Splash, OddPicturesAreCutAtRightAndBottomWithoutSkew) {
  // 5 x 3: a 4 x 2 window; pixel (x, y) shows the picture's (x, y).
  auto colour = std::make_unique<Image>(5, 3, IMG_RGB888);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      std::uint8_t* p = colour->pixels + y * colour->pitch + 3 * x;
      // Row 1 starts at 40; a copy that stepped 4 pixels per row instead of 5 would find 16 there,
      // the cut-off pixel (4, 0).
      p[0] = p[1] = p[2] = std::uint8_t(40 * y + 4 * x);  // multiples of 4: c & 3 = 0
    }
  auto alpha = Solid(5, 3, 255, IMG_GRAY8);
  WObjectSplash splash(colour.get(), alpha.get());
  ASSERT_EQ(splash.status, kWObjectOk);
  ASSERT_EQ(splash.bitmap->width, 4);
  ASSERT_EQ(splash.bitmap->height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const int c = 40 * y + 4 * x;
      const int d = (y & 1) + ((y * 4 + x) & 1);
      // The desktop is 0, so only the picture counts. For (1, 1): c = 44, (255 * 44) >> 8 = 43 and
      // d = 2, giving 45.
      const std::uint8_t want = std::uint8_t(((255 * c) >> 8) + d);
      EXPECT_EQ(splash.bitmap->Pixels()->GetPixel(x, y), PackRgb(want, want, want)) << x << "," << y;
    }
}

TEST_F(Splash, ResizesAnAlphaOfAnotherSizeAndConvertsFormats) {
  auto colour = Solid(8, 6, 100, IMG_ARGB8888);
  auto alpha = Solid(2, 3, 255);
  WObjectSplash splash(colour.get(), alpha.get());
  ASSERT_EQ(splash.status, kWObjectOk);
  // Conversion and resizing change the caller's images in place.
  EXPECT_EQ(colour->format, IMG_RGB888);
  EXPECT_EQ(alpha->format, IMG_GRAY8);
  EXPECT_EQ(alpha->width, 8);
  EXPECT_EQ(alpha->height, 6);
  // Comes to (255 * 100) >> 8 = 99, with c & 3 and d both 0.
  const std::uint8_t want = SplashBlend(100, 255, 0, 0);
  EXPECT_EQ(splash.bitmap->Pixels()->GetPixel(0, 0), PackRgb(want, want, want));
}

TEST_F(Splash, UnusableInputGivesStatusOne) {
  auto good = Solid(4, 4, 1);
  auto goodAlpha = Solid(4, 4, 1, IMG_GRAY8);
  auto tiny = Solid(1, 1, 1);  // a window of 0 x 0
  auto tinyAlpha = Solid(1, 1, 1, IMG_GRAY8);
  Image broken(-3, 2, IMG_RGB888);
  const struct {
    Image* colour;
    Image* alpha;
  } cases[] = {{nullptr, goodAlpha.get()}, {good.get(), nullptr}, {&broken, goodAlpha.get()},
               {good.get(), &broken}, {tiny.get(), tinyAlpha.get()}};
  // Taken before the loop, so that a window left behind by a failed object shows up in the count
  // afterwards.
  const int windows = host::WindowCount();
  for (const auto& c : cases) {
    WObjectSplash splash(c.colour, c.alpha);
    EXPECT_EQ(splash.status, kWObjectFailed);
    splash.Show();  // does nothing
    splash.Hide();
  }
  EXPECT_EQ(host::WindowCount(), windows);
}

TEST_F(Splash, ShowPaintsThePictureIntoItsWindowAndHideHides) {
  g_desktopByte = 30;
  auto colour = Solid(6, 4, 200);
  auto alpha = Solid(6, 4, 255, IMG_GRAY8);
  {
    WObjectSplash splash(colour.get(), alpha.get());
    ASSERT_EQ(splash.status, kWObjectOk);
    splash.Show();
    host::WindowInfo info;
    ASSERT_TRUE(host::GetWindowInfo(splash.window, info));
    EXPECT_TRUE(info.shown);
    const host::Surface* surface = host::WindowSurface(splash.window);
    ASSERT_NE(surface, nullptr);
    // No message is pumped in between, so Show has to paint before it returns.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x)
        ASSERT_EQ(surface->GetPixel(x, y), splash.bitmap->Pixels()->GetPixel(x, y));
    EXPECT_LE(host::ScreenWindowCount(), 1);  // none where video cannot start
    // A splash window without its object draws nothing.
    host::WindowSpec spec;
    spec.className = kSplashClass;
    spec.width = spec.height = 2;
    host::Window* bare = host::MakeWindow(spec);
    EXPECT_EQ(host::Send(bare, host::kMsgEraseBackground,
                         reinterpret_cast<std::uintptr_t>(host::WindowSurface(bare))),
              0);
    host::DestroyWindow(bare);
    splash.Hide();
    ASSERT_TRUE(host::GetWindowInfo(splash.window, info));
    EXPECT_FALSE(info.shown);
  }
  // The inner block has ended and destroyed the splash object, so its screen window must be gone
  // too.
  EXPECT_EQ(host::ScreenWindowCount(), 0);
}

}  // namespace
