/*
 * Paints pictures from gradients, shapes and seeded noise onto a Canvas. The helpers at the top
 * each add one motif; MakeMenuPictures, MakeSplash and MakeSkies layer them, encode the result and
 * return named files, while the functions that return a Canvas leave encoding to the caller. Order
 * matters twice over: later paint covers earlier paint, and a Noise object is passed by reference,
 * so an extra draw shifts everything drawn from it afterwards.
 */
#include "tools/mkdata/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/mkdata/glyph_strips.h"
#include "tools/mkdata/synth.h"
#include "tools/writers/jpeg_writer.h"

namespace mkdata {
namespace {

constexpr float kPi = 3.14159265f;

// The colours list must not be empty, since its size is the divisor that picks one. With draws of
// 0.5 a blob has radius 0.9 * size and its droplets land 1.95 radii from the centre.
void Splatter(Canvas& c, Noise& rng, int count, const std::vector<Rgba>& colours, float size) {
  for (int i = 0; i < count; ++i) {
    float x = rng.Uniform() * float(c.width()), y = rng.Uniform() * float(c.height());
    float r = size * (0.4f + rng.Uniform());
    Rgba col = colours[rng.Next() % colours.size()];
    c.FillEllipse(x, y, r, r * (0.8f + 0.4f * rng.Uniform()), col);
    for (int d = 0; d < 10; ++d) {  // droplets thrown outwards
      float a = rng.Uniform() * 2 * kPi, dist = r * (1.2f + 1.5f * rng.Uniform());
      float dr = r * 0.12f * (0.5f + rng.Uniform());
      c.FillEllipse(x + std::cos(a) * dist, y + std::sin(a) * dist, dr, dr, col);
    }
    if (rng.Next() % 2) {  // a run of paint down the wall
      float len = r * (1 + 2 * rng.Uniform());
      c.Line(x, y, x, y + len, r * 0.25f, col);
      c.FillEllipse(x, y + len, r * 0.18f, r * 0.22f, col);
    }
  }
}

void Clouds(Canvas& c, std::uint32_t seed, Rgba tint, float cell, float cover) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      float n = FractalNoise(seed, float(x), float(y), cell, 6, c.width(), c.height());
      // Noise below 2 * cover - 1 leaves the pixel alone, so a larger cover gives fewer clouds. At
      // cover 0.5 the tint starts to show at n = 0, and a reaches 1 at n = 2/3.
      float a = std::clamp((n + 1 - cover * 2) * 1.5f, 0.0f, 1.0f);
      if (a > 0) c.Blend(x, y, tint, a);
    }
}

// A row of trees and houses against the lower part of the picture.
void Skyline(Canvas& c, Noise& rng, Rgba colour, float baseY) {
  float x = -20;
  // Both branches have to advance x, or the loop would not end.
  while (x < float(c.width())) {
    if (rng.Next() % 3 == 0) {  // a house with a pitched roof
      float w = 50 + 40 * rng.Uniform(), h = 40 + 40 * rng.Uniform();
      c.FillRect(int(x), int(baseY - h), int(x + w), c.height(), colour);
      c.FillPolygon({x - 6, baseY - h, x + w / 2, baseY - h - 30, x + w + 6, baseY - h}, colour);
      x += w + 10;
    } else {  // a tree: trunk and a round crown
      float h = 60 + 70 * rng.Uniform();
      c.FillRect(int(x + 8), int(baseY - h * 0.4f), int(x + 14), c.height(), colour);
      c.FillEllipse(x + 11, baseY - h * 0.6f, 18 + 10 * rng.Uniform(), h * 0.35f, colour);
      x += 25 + 20 * rng.Uniform();
    }
  }
  c.FillRect(0, int(baseY), c.width(), c.height(), colour);
}

void Streaks(Canvas& c, Noise& rng, Rgba colour, int count) {
  for (int i = 0; i < count; ++i) {
    // Streaks lean 300 pixels to the right on the way down, so starts reach 200 pixels beyond the
    // left edge: one starting at -200 ends at 100 and still crosses the lower left corner.
    float x = rng.Uniform() * float(c.width() + 400) - 200, w = 20 + 60 * rng.Uniform();
    Rgba col = colour;
    col.a = 0.15f + 0.25f * rng.Uniform();
    c.Line(x, -10, x + 300, float(c.height() + 10), w, col);
  }
}

void RangeGrid(Canvas& c, Rgba colour) {  // a floor grid running to the horizon
  const float hy = float(c.height()) * 0.55f, cx = float(c.width()) / 2;
  for (int i = -12; i <= 12; ++i) c.Line(cx + float(i) * 8, hy, cx + float(i) * 120, float(c.height()), 1.5f, colour);
  for (int k = 1; k < 12; ++k) {
    float y = hy + (float(c.height()) - hy) * (1 - 1 / (1 + float(k) * 0.35f)) * 1.4f;
    // In a picture 480 high the horizon is at 264, k = 7 gives about 479 and k = 8 about 487, so
    // the rows from there on are dropped.
    if (y < float(c.height())) c.Line(0, y, float(c.width()), y, 1.2f, colour);
  }
}

struct MenuPicture {
  const char* name;
  std::uint32_t top, bottom;  // gradient
  int style;                  // 0 splatter, 1 skyline, 2 streaks, 3 clouds, 4 grid
  std::uint32_t accent;
};

// An entry's position decides its seed in MakeMenuPictures, so inserting one changes the look of
// those after it. A style outside 0 to 4 would get only the gradient and the grain.
constexpr MenuPicture kMenuPictures[] = {
    {"men1.jpg", 0x101828, 0x302018, 1, 0x05080C},  {"men2.jpg", 0x000000, 0x100808, 2, 0xC06020},
    {"men3.jpg", 0x000000, 0x000810, 3, 0x3060A0},  {"men4.jpg", 0x000000, 0x080000, 0, 0xA02020},
    {"men5.jpg", 0x182410, 0x081008, 1, 0x040804},  {"men6.jpg", 0x201830, 0x100810, 4, 0x6040A0},
    {"img03.jpg", 0x000000, 0x040410, 2, 0x2080C0}, {"img04.jpg", 0x000000, 0x000000, 0, 0x2040C0},
    {"img05.jpg", 0x302010, 0x100804, 0, 0xC08020}, {"img06.jpg", 0x102030, 0x040810, 3, 0x80A0C0},
    {"img10.jpg", 0x081018, 0x182028, 4, 0x40C080}, {"img12.jpg", 0x000000, 0x000000, 3, 0x604020},
    {"img14.jpg", 0x100010, 0x000000, 2, 0xA030A0}, {"img15.jpg", 0x281810, 0x100C08, 1, 0x080604},
    {"img16.jpg", 0x000000, 0x000004, 0, 0x20A040}, {"img01.jpg", 0x182838, 0x301810, 0, 0xD04020},
    {"img11.jpg", 0x000000, 0x000000, 2, 0xFFC060},
};

}  // namespace

StripStyle TitleStyle(int pixelSize) {
  StripStyle title;
  title.pixelSize = pixelSize;
  title.outline = pixelSize >= 40 ? 3 : 2;
  title.face = Hex(0xFFF0C0);
  title.gradientBottom = Hex(0xE07010);
  title.edge = Hex(0x200800);
  return title;
}

writers::Bytes Jpeg(const Canvas& c, int quality) {
  return writers::EncodeJpeg(c.width(), c.height(), c.Rgb(), false, quality);
}
writers::Bytes JpegGrey(const Canvas& c, int quality) {
  return writers::EncodeJpeg(c.width(), c.height(), c.Grey(), true, quality);
}

std::vector<NamedFile> MakeMenuPictures() {
  std::vector<NamedFile> out;
  std::uint32_t seed = 100;
  for (const MenuPicture& p : kMenuPictures) {
    Noise rng(seed++);
    Canvas c(640, 480);
    c.VerticalGradient(Hex(p.top), Hex(p.bottom));
    Rgba accent = Hex(p.accent);
    switch (p.style) {
      case 0:
        Splatter(c, rng, 18, {accent, Hex(0x2040C0, 0.9f), Hex(0xC02020, 0.9f)}, 26);
        break;
      case 1:
        Clouds(c, seed * 3, Hex(0x405060, 0.5f), 160, 0.45f);
        Skyline(c, rng, accent, 400);
        break;
      case 2:
        Streaks(c, rng, accent, 14);
        break;
      case 3:
        Clouds(c, seed * 5, accent, 200, 0.5f);
        break;
      case 4:
        RangeGrid(c, accent);
        Clouds(c, seed * 7, Hex(0x202030, 0.6f), 120, 0.5f);
        break;
    }
    c.Grain(seed, 3, 0.05f, 1);
    out.push_back({p.name, Jpeg(c, 88)});
  }
  return out;
}

std::vector<NamedFile> MakeSplash() {
  Canvas picture(400, 300), alpha(400, 300, Hex(0x000000));
  picture.VerticalGradient(Hex(0x1A3050), Hex(0x0A1020));
  Noise rng(900);
  Splatter(picture, rng, 22, {Hex(0xD02020), Hex(0x2050D0), Hex(0xE0C020)}, 22);
  DrawCentredText(picture, 200, 170, "Краскобой", TitleStyle(52));
  StripStyle sub;
  sub.pixelSize = 16;
  sub.face = Hex(0xFFFFFF);
  DrawCentredText(picture, 200, 260, "Загрузка...", sub);
  // The window's shape: a rounded panel with splashes breaking its edge.
  alpha.FillRoundRect(20, 20, 380, 280, 30, Hex(0xFFFFFF));
  // A generator of its own keeps the outline the same when the number of splashes in the picture
  // changes.
  Noise edge(901);
  for (int i = 0; i < 16; ++i) {
    // The centres run round an ellipse of 185 by 135 about the middle, while the panel reaches 180
    // by 130, so at a = 0 the centre is at x = 385, 5 pixels outside the panel's right edge.
    float a = edge.Uniform() * 2 * kPi;
    alpha.FillEllipse(200 + std::cos(a) * 185, 150 + std::sin(a) * 135, 14 + 10 * edge.Uniform(),
                      14 + 10 * edge.Uniform(), Hex(0xFFFFFF));
  }
  // JPEG has no alpha channel, so the shape travels as a second, grey picture; both must keep the
  // same size to line up.
  return {{"data/mnu/splashe.jpg", Jpeg(picture, 92)}, {"data/mnu/splasha.jpg", JpegGrey(alpha, 95)}};
}

std::vector<Canvas> SkyPictures(std::uint32_t zenith, std::uint32_t horizon, std::uint32_t cloud,
                                std::uint32_t seed) {
  constexpr int kSide = 256;
  // Clouds takes the canvas width as the noise period, so the clouds must go on the full 512 pixel
  // panorama before it is cut; painted on a 256 pixel half, they would not continue into the
  // other.
  Canvas panorama(2 * kSide, kSide);
  panorama.VerticalGradient(Hex(zenith), Hex(horizon));
  Clouds(panorama, seed, Hex(cloud, 0.8f), 96, 0.55f);  // noise wraps round the panorama's width
  std::vector<Canvas> halves(2, Canvas(kSide, kSide));
  for (int i = 0; i < 2; ++i)
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) halves[std::size_t(i)].at(x, y) = panorama.at(i * kSide + x, y);
  return halves;
}

std::vector<NamedFile> MakeSkies() {
  struct Sky {
    const char* dir;
    const char* prefix;
    std::uint32_t zenith, horizon, cloud;
  };
  const Sky skies[] = {{"skybox/", "sky", 0x3A6EB8, 0xB8D4EC, 0xFFFFFF},
                       {"skybox/gloomy/", "sky", 0x1A2028, 0x4A5058, 0x707880},
                       {"skybox/ghetto/", "skyb", 0x6A5A70, 0xE0A070, 0xF0D0C0}};
  std::vector<NamedFile> out;
  std::uint32_t seed = 300;
  for (const Sky& s : skies)
    for (int pair = 0; pair < 2; ++pair) {  // the upper half's pictures, then the lower's
      const std::vector<Canvas> pictures = SkyPictures(s.zenith, s.horizon, s.cloud, seed++);
      for (int i = 0; i < 2; ++i) {
        char name[64];
        // Pair 1 with i = 0 gives number 3, as in skybox/gloomy/sky3.jpg. The longest name here
        // has 23 characters; one too long for the buffer would be cut short without an error.
        std::snprintf(name, sizeof name, "%s%s%d.jpg", s.dir, s.prefix, pair * 2 + i + 1);
        out.push_back({name, Jpeg(pictures[std::size_t(i)], 88)});
      }
    }
  Canvas layer(256, 256, Hex(0x000000));  // a cloud layer over black
  Clouds(layer, 399, Hex(0xE8ECF0), 64, 0.5f);
  out.push_back({"skybox/skylayer.jpg", Jpeg(layer, 88)});
  return out;
}

Canvas MakeEnvironmentMap() {
  // The chrome mapping reads row v = (1 + ny (1 - dy)) / 2 for a view-space
  // normal's height ny: faces turned up read the bottom rows, faces turned
  // down the top rows, faces square to the camera the middle. So the sky
  // lies below the middle, the ground above it, and a bright horizon just
  // below the middle gives facing surfaces their shine.
  Canvas c(256, 256);
  const Rgba groundFar = Hex(0x24160C), groundNear = Hex(0xA88A66);
  const Rgba horizon = Hex(0xFFFFFF), skyNear = Hex(0xC8DCF8), skyHigh = Hex(0x1E4698);
  for (int y = 0; y < 256; ++y) {
    const float t = float(y) / 255.0f;
    Rgba col;
    // Each band divides by its own width so that neighbours meet in the same colour; moving a
    // limit means changing the divisor and the next band's offset too. Row 128 has t = 0.502 and
    // lies 69% of the way from near ground to white.
    if (t < 0.44f) col = Mix(groundFar, groundNear, t / 0.44f);
    else if (t < 0.53f) col = Mix(groundNear, horizon, (t - 0.44f) / 0.09f);
    else if (t < 0.58f) col = Mix(horizon, skyNear, (t - 0.53f) / 0.05f);
    else col = Mix(skyNear, skyHigh, (t - 0.58f) / 0.42f);
    for (int x = 0; x < 256; ++x) c.at(x, y) = col;
  }
  Clouds(c, 501, Hex(0xFFFFFF, 0.45f), 48, 0.6f);
  // Dim towards the sides, so surfaces turning away from the camera darken
  // and a turning icon sweeps its highlight across.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      // k is about 1 in the middle columns and falls to 0.55 at both side edges, where the cosine
      // reaches zero.
      const float k = 0.55f + 0.45f * std::cos((float(x) / 255.0f - 0.5f) * kPi);
      Rgba& p = c.at(x, y);
      p.r *= k, p.g *= k, p.b *= k;
    }
  return c;
}

Canvas MakeIconPaint(std::uint32_t rgb, std::uint32_t seed) {
  const Rgba base = Hex(rgb);
  const Rgba light = Mix(base, Hex(0xFFFFFF), 0.3f);
  Canvas c(64, 64);
  c.VerticalGradient(light, base);
  c.Grain(seed, 16, 0.06f, 3);
  return c;
}

Canvas MakeCornerLogo() {
  Canvas c(128, 64, Hex(0x000000));
  c.FillEllipse(22, 32, 16, 16, Hex(0xC02020));
  c.FillEllipse(34, 22, 7, 7, Hex(0x2050D0));
  StripStyle s;
  s.pixelSize = 18;
  s.outline = 0;
  s.face = Hex(0xE0E0E0);
  DrawText(c, 44, 40, "КБ-3D", s);
  return c;
}

Canvas MakeBackdropTile(std::uint32_t seed) {
  Canvas c(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // The periods of 128 equal the tile's side, and the 32 pixel pattern below fits into it four
      // times, so copies join without a seam.
      float n = FractalNoise(seed, float(x), float(y), 32, 4, 128, 128);
      // Both terms are zero where x + y and x - y are 16 past a multiple of 32, as at (16, 0) and
      // (0, 16); a sum below 6 marks the 5 x 5 pixels round such a point. Adding 128 keeps x - y
      // positive, since fmod would otherwise return a negative remainder.
      float diamond = std::fabs(std::fmod(float(x + y), 32.0f) - 16) + std::fabs(std::fmod(float(x - y + 128), 32.0f) - 16);
      c.at(x, y) = Mix(Hex(0x141820), Hex(0x2A3448), std::clamp(0.5f + 0.3f * n + (diamond < 6 ? 0.3f : 0.0f), 0.0f, 1.0f));
    }
  return c;
}

Canvas MakeBodySkin(std::uint32_t shirt, std::uint32_t seed, bool woman) {
  Canvas c(256, 256);
  // Seed 5 leaves remainder 2, so a tone two thirds of the way to the darker one, and, being odd,
  // picks the first trouser colour. The darker tone itself is never reached.
  const Rgba skinTone = Mix(Hex(0xE0B090), Hex(0xA07050), float(seed % 3) / 3.0f);
  // Light enough to stay readable under a match's dim light.
  const Rgba trousers = Hex(seed % 2 ? 0x607A4C : 0x687078);
  const Rgba boots = Hex(0x4A3C30);
  const Rgba hair = Hex(woman ? 0x6A4020 : 0x2A1C10);
  // The rectangles are areas of one sheet that the body's texture coordinates point into, so their
  // borders cannot move on their own. Later ones overpaint earlier ones: hair and goggles go over
  // the skin, the belt over the trousers.
  c.FillRect(0, 0, 64, 64, skinTone);                     // head
  c.FillRect(0, 0, 64, 10, hair);                         // hair on top
  if (woman) c.FillRect(0, 50, 64, 64, hair);             // long hair
  c.FillRect(0, 26, 18, 36, Hex(0x101418));               // the mask's goggles, both sides of the seam
  c.FillRect(46, 26, 64, 36, Hex(0x101418));
  c.FillRect(64, 0, 192, 96, Hex(shirt));                 // shirt
  c.FillRect(64, 96, 192, 128, trousers);                 // belt and hips
  c.FillRect(64, 96, 192, 102, Hex(0x181818));
  c.FillRect(192, 0, 256, 100, Hex(shirt));               // sleeves
  c.FillRect(192, 100, 256, 128, skinTone);               // hands
  c.FillRect(0, 128, 128, 256, trousers);                 // legs
  c.FillRect(128, 128, 192, 192, boots);                  // feet
  c.FillRect(192, 128, 256, 256, trousers);
  Noise rng(seed);
  // Flipping the green and blue bits sets the marks apart from the shirt: 0x3060B0 gives 0x309F4F.
  Splatter(c, rng, 3, {Hex(shirt ^ 0x00FFFF, 0.8f)}, 5);  // a few old paint marks
  c.Grain(seed, 8, 0.12f, 3);
  return c;
}

}  // namespace mkdata
