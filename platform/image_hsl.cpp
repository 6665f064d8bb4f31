// Image::AdjustHSL: shifts hue, saturation and lightness of every pixel (or
// of the palette of a format-8 image) on a 0-32768 scale.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/image.h"
#include "platform/image_detail.h"

namespace {

constexpr int kScale = 32768;
// 32768 / 6 truncated, so a full hue turn is 6 * 5460 = 32760, not 32768: a hue shift of 32768
// lands 8 units past where it began.
constexpr int kSixth = 5460;
constexpr int kCircle = 6 * kSixth;

struct Hsl {
  int h, s, l;
};

// Integer arithmetic throughout; the largest product, 510 * 32768, fits an int. Pure red (255, 0,
// 0) gives l = 255 * 32768 / 510 = 16384, then s = 255 * 32768 / 255 = 32768 and h = 0. Greys
// return early, which keeps all the later divisors above zero.
Hsl ToHsl(int r, int g, int b) {
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hsl out{0, 0, (mx + mn) * kScale / 510};
  const int d = mx - mn;
  if (d == 0) return out;
  out.s = out.l < kScale / 2 ? d * kScale / (mx + mn) : d * kScale / (510 - mx - mn);
  int h;
  if (mx == r) h = kSixth * (g - b) / d;
  else if (mx == g) h = 2 * kSixth + kSixth * (b - r) / d;
  else h = 4 * kSixth + kSixth * (r - g) / d;
  // Red-led colours with more blue than green come out negative: magenta gives -5460, which wraps
  // to 27300.
  out.h = ((h % kCircle) + kCircle) % kCircle;
  return out;
}

// Wraps t by one turn at most, which is enough because FromHsl passes a hue from 0 to below 1,
// shifted by at most a third.
int HueChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  double v;
  if (t < 1.0 / 6) v = p + (q - p) * 6 * t;
  else if (t < 0.5) v = q;
  else if (t < 2.0 / 3) v = p + (q - p) * (2.0 / 3 - t) * 6;
  else v = p;
  return std::clamp(static_cast<int>(v * 255.0 + 0.5), 0, 255);
}

void FromHsl(Hsl c, uint8_t* bgr) {
  const double h = static_cast<double>(c.h) / kCircle, s = static_cast<double>(c.s) / kScale,
               l = static_cast<double>(c.l) / kScale;
  if (c.s == 0) {
    bgr[0] = bgr[1] = bgr[2] = static_cast<uint8_t>(std::clamp(static_cast<int>(l * 255.0 + 0.5), 0, 255));
    return;
  }
  const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  const double p = 2 * l - q;
  bgr[2] = static_cast<uint8_t>(HueChannel(p, q, h + 1.0 / 3));
  bgr[1] = static_cast<uint8_t>(HueChannel(p, q, h));
  bgr[0] = static_cast<uint8_t>(HueChannel(p, q, h - 1.0 / 3));
}

// Adjusts n 32-bit pixels (B, G, R, A) in place; alpha is kept.
void AdjustRun(uint8_t* px, int64_t n, int dh, int ds, int dl) {
  for (int64_t i = 0; i < n; ++i, px += 4) {
    Hsl c = ToHsl(px[2], px[1], px[0]);
    c.h = static_cast<int>(((static_cast<int64_t>(c.h) + dh) % kCircle + kCircle) % kCircle);
    // A grey pixel has hue 0, so raising its saturation tints it with the hue dh alone.
    c.s = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(c.s) + ds, 0, kScale));
    c.l = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(c.l) + dl, 0, kScale));
    FromHsl(c, px);
  }
}

int ToInt(float v) {
  if (!(v == v)) return 0;  // NaN
  return static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f));
}

}  // namespace

int Image::AdjustHSL(float hue, float saturation, float lightness) {
  if (!image_detail::Usable(*this)) return 0;
  if (format != IMG_PAL8 && format != IMG_ARGB1555 && format != IMG_RGB565 && format != IMG_RGB888) return 0;
  const int dh = ToInt(hue), ds = ToInt(saturation), dl = ToInt(lightness);
  if (format == IMG_PAL8) {
    if (!palette) {
      palette = image_detail::AllocBytes(kPaletteBytes);
      if (!palette) {
        error = IMAGE_OUT_OF_MEMORY;
        return 0;
      }
      // The shared ramp is const, so the image gets its own copy to edit.
      std::memcpy(palette, image_detail::GreyRamp(), kPaletteBytes);
    }
    uint8_t bgra[4];
    for (int i = 0; i < 256; ++i) {
      uint8_t* e = palette + i * 3;
      bgra[0] = e[2], bgra[1] = e[1], bgra[2] = e[0], bgra[3] = 255;
      AdjustRun(bgra, 1, dh, ds, dl);
      e[0] = bgra[2], e[1] = bgra[1], e[2] = bgra[0];
    }
    return 1;
  }
  std::unique_ptr<uint8_t[]> row(image_detail::AllocBytes(static_cast<int64_t>(width) * 4));
  if (!row) {
    error = IMAGE_OUT_OF_MEMORY;
    return 0;
  }
  for (int y = 0; y < height; ++y) {
    uint8_t* line = pixels + static_cast<int64_t>(y) * pitch;
    image_detail::ConvertRun(format, nullptr, line, IMG_ARGB8888, row.get(), width);
    AdjustRun(row.get(), width, dh, ds, dl);
    // Alpha passes through AdjustRun unchanged, so bit 15 of a 1555 pixel survives: it widens to
    // 255 or 0 and is read back from the top bit.
    image_detail::ConvertRun(IMG_ARGB8888, nullptr, row.get(), format, line, width);
  }
  return 1;
}
