/*
 * Draws the sprites on transparent canvases and returns them as TGA bytes paired with their paths.
 * Most HUD pieces share one canvas size and place their content at fixed spots in it, so that they
 * line up when laid over each other. Shapes are painted back to front, and many rims are simply a
 * larger shape left showing round a smaller one. Where shapes are scattered, the random generator
 * has a fixed seed.
 */
#include "tools/mkdata/sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/glyph_strips.h"
#include "tools/mkdata/synth.h"
#include "tools/writers/tga_writer.h"

namespace mkdata {
namespace {

constexpr float kPi = 3.14159265f;

writers::Bytes Tga(const Canvas& c) { return writers::EncodeTga(c.width(), c.height(), c.Bgra()); }

// The HUD box is 101 x 169 screen pixels; sprites are drawn over all of it.
constexpr int kHudW = 104, kHudH = 172;

// A side view of a marker, fitted into the rectangle (x, y, w, h); kind 0 is
// the pump rifle, 1 and 2 the gas rifles.
void DrawMarker(Canvas& c, int kind, float x, float y, float w, float h, Rgba body, Rgba trim) {
  // Maps alternating x and y fractions into the rectangle, so each list needs an even count. With
  // x = 8, w = 88, y = 14 and h = 40, the pair 0.55, 0.42 becomes 56.4, 30.8.
  auto P = [&](std::initializer_list<float> uv) {
    std::vector<float> xy;
    bool isX = true;
    for (float v : uv) {
      xy.push_back(isX ? x + v * w : y + v * h);
      isX = !isX;
    }
    return xy;
  };
  // Barrel and body.
  c.FillPolygon(P({0.00f, 0.42f, 0.55f, 0.42f, 0.55f, 0.55f, 0.00f, 0.55f}), trim);
  // Painted after the barrel so that it covers the overlap between 0.45 and 0.55.
  c.FillPolygon(P({0.45f, 0.35f, 0.85f, 0.35f, 0.88f, 0.62f, 0.45f, 0.62f}), body);
  // Grip and trigger guard.
  c.FillPolygon(P({0.70f, 0.60f, 0.80f, 0.60f, 0.84f, 0.98f, 0.72f, 0.98f}), trim);
  c.FillPolygon(P({0.60f, 0.60f, 0.70f, 0.60f, 0.70f, 0.78f, 0.62f, 0.74f}), body);
  // Ball hopper on top.
  c.FillEllipse(x + 0.64f * w, y + 0.20f * h, 0.13f * w, 0.16f * h, Mix(body, Hex(0xFFFFFF), 0.35f));
  // The neck runs from inside the hopper to just below the body's top edge, so no gap shows
  // between them.
  c.FillPolygon(P({0.60f, 0.30f, 0.68f, 0.30f, 0.68f, 0.37f, 0.60f, 0.37f}), trim);
  if (kind == 0) {
    // Pump handle under the barrel and a stock.
    c.FillRoundRect(x + 0.12f * w, y + 0.55f * h, x + 0.38f * w, y + 0.66f * h, 2, Mix(trim, body, 0.5f));
    c.FillPolygon(P({0.88f, 0.40f, 1.00f, 0.45f, 1.00f, 0.75f, 0.88f, 0.58f}), trim);
  } else {
    // Gas bottle behind the grip, longer for the second gas rifle.
    float len = kind == 1 ? 0.14f : 0.20f;
    // For kind 2 the bottle ends at 1.06 w, beyond the rectangle. RifleHud's placement puts that
    // at about x = 101, still within the 104-pixel canvas, so a wider marker needs checking here.
    c.FillRoundRect(x + 0.86f * w, y + 0.50f * h, x + (0.86f + len) * w, y + 0.72f * h, 4, Hex(0xB8BEC4));
  }
}

Canvas HudBox() { return Canvas(kHudW, kHudH, Rgba{0, 0, 0, 0}); }

// Makes the colour variants of one marker from a single drawing. The kind indexes the body colours
// and must be 0, 1 or 2.
std::vector<NamedFile> RifleHud(const std::string& dir, int kind) {
  const Rgba bodies[] = {Hex(0x2F6FB5), Hex(0x3A8A3A), Hex(0x9A3030)};
  std::vector<NamedFile> out;
  auto picture = [&](Rgba body, bool warning, bool dim) {
    Canvas c = HudBox();
    DrawMarker(c, kind, 8, 14, 88, 40, body, dim ? Hex(0x303030, 0.7f) : Hex(0x1A1A1A));
    if (warning) {  // empty magazine: a red bar across the hopper
      // The two strokes cross at (70, 18), a little up and right of the hopper's centre at about
      // (64, 22).
      c.Line(58, 6, 82, 30, 4, Hex(0xFF2020));
      c.Line(82, 6, 58, 30, 4, Hex(0xFF2020));
    }
    return Tga(c);
  };
  out.push_back({dir + "gun.tga", picture(bodies[kind], false, false)});
  out.push_back({dir + "gunh.tga", picture(Hex(0xC02020), true, false)});
  out.push_back({dir + "gunm.tga", picture(Mix(bodies[kind], Hex(0x000000), 0.5f), false, true)});
  // Only the gas rifles get this fourth, lighter picture, so the pump directory holds three files
  // and the others four.
  if (kind != 0) out.push_back({dir + "gunc.tga", picture(Mix(bodies[kind], Hex(0xFFFFFF), 0.4f), false, false)});
  return out;
}

}  // namespace

std::vector<NamedFile> MakeHudSprites() {
  std::vector<NamedFile> out;
  // The loop keeps the returned vector alive while it runs, so its elements can be moved out
  // instead of copied.
  for (auto& f : RifleHud("bitmaps/hud/pump/", 0)) out.push_back(std::move(f));
  for (auto& f : RifleHud("bitmaps/hud/co2/", 1)) out.push_back(std::move(f));
  for (auto& f : RifleHud("bitmaps/hud/co2b/", 2)) out.push_back(std::move(f));

  Canvas back = HudBox();  // translucent plate with a bevelled rim
  // The darker plate, inset by 2 pixels, leaves the edge of this one visible as the rim, so the
  // order matters.
  back.FillRoundRect(1, 1, kHudW - 1, kHudH - 1, 10, Hex(0x9AA8B8));
  back.FillRoundRect(3, 3, kHudW - 3, kHudH - 3, 8, Hex(0x1C2430));
  back.FillRoundRect(5, 60, kHudW - 5, 62, 1, Hex(0x9AA8B8, 0.6f));
  out.push_back({"bitmaps/hud/hudback.tga", Tga(back)});

  Canvas clock = HudBox();  // the frame the clock is written in
  // Starts at x = 40 to leave room on the left for the flag icon, which reaches x = 36 at the same
  // height.
  clock.FillRoundRect(40, 126, 98, 160, 5, Hex(0xD0D8E0));
  clock.FillRoundRect(42, 128, 96, 158, 4, Hex(0x05080C, 0.85f));
  out.push_back({"bitmaps/hud/timebox.tga", Tga(clock)});

  for (int team = 0; team < 2; ++team) {  // carried-flag icons
    Canvas f = HudBox();
    Rgba colour = team == 0 ? Hex(0xE02020) : Hex(0x2050E0);
    f.FillRect(12, 128, 15, 162, Hex(0xD0D0D0));
    f.FillPolygon({15, 128, 36, 134, 15, 142}, colour);
    out.push_back({team == 0 ? "bitmaps/hud/redflag.tga" : "bitmaps/hud/blueflag.tga", Tga(f)});
  }

  Canvas tube = HudBox();  // the gas meter's glass tube around its bar
  tube.FillRoundRect(8, 74, 27, 117, 5, Hex(0xC0C8D0));
  tube.FillRoundRect(10, 76, 25, 115, 4, Hex(0x101418, 0.9f));
  out.push_back({"bitmaps/hud/co2back.tga", Tga(tube)});

  // Unlike the other HUD pieces this is a picture of the bar alone, not a full box, so its
  // position is not part of the image.
  Canvas meter(16, 64, Rgba{0, 0, 0, 0});  // drawn over the tube's inside
  for (int y = 0; y < 64; ++y) {
    // Dividing by 63 rather than 64 lets the blend weight run from 0 in the first row to 1 in the
    // last. Columns 0 and 15 stay transparent.
    Rgba c = Mix(Hex(0x60FF60), Hex(0x10A0FF), float(y) / 63.0f);
    for (int x = 1; x < 15; ++x) meter.at(x, y) = c;
  }
  out.push_back({"bitmaps/hud/co2mtr.tga", Tga(meter)});
  return out;
}

std::vector<NamedFile> MakeMatchSprites() {
  std::vector<NamedFile> out;
  Canvas cross(32, 32, Rgba{0, 0, 0, 0});
  const Rgba dark = Hex(0x000000, 0.7f), light = Hex(0x80FF80);
  // The wide dark pass must come first or it would cover the light one. The arms stop at 11 and
  // resume at 21, leaving a gap round the centre dot.
  for (int pass = 0; pass < 2; ++pass) {  // a dark rim, then the light cross
    const Rgba& c = pass == 0 ? dark : light;
    float w = pass == 0 ? 3.0f : 1.4f;
    cross.Line(16, 2, 16, 11, w, c);
    cross.Line(16, 21, 16, 30, w, c);
    cross.Line(2, 16, 11, 16, w, c);
    cross.Line(21, 16, 30, 16, w, c);
  }
  cross.FillEllipse(16, 16, 1.2f, 1.2f, light);
  out.push_back({"bitmaps/chair.tga", Tga(cross)});

  const struct { const char* path; std::uint32_t colour; std::uint32_t seed; } splats[] = {
      {"bitmaps/bullets/sred1.tga", 0xD01818, 5}, {"bitmaps/bullets/sblue1.tga", 0x1838D8, 6}};
  for (const auto& s : splats) {
    Canvas c(64, 64, Rgba{0, 0, 0, 0});
    // Restarting the generator for each picture keeps one splat's shape independent of the
    // other's.
    Noise rng(s.seed);
    Rgba paint = Hex(s.colour);
    // A ragged blob: overlapping discs round the centre, then droplets.
    for (int i = 0; i < 14; ++i) {
      // Centres lie 4 to 12 pixels out and radii are 8 to 14, so the discs overlap into one blob
      // that stays within 26 pixels of the middle.
      float a = rng.Uniform() * 2 * kPi, r = 4 + 8 * rng.Uniform();
      c.FillEllipse(32 + std::cos(a) * r, 32 + std::sin(a) * r, 8 + 6 * rng.Uniform(), 8 + 6 * rng.Uniform(), paint);
    }
    for (int i = 0; i < 12; ++i) {
      float a = rng.Uniform() * 2 * kPi, r = 20 + 9 * rng.Uniform();
      // Drawn once and used for both radii, so droplets are round while the discs above may be
      // oval.
      float d = 1 + 2.5f * rng.Uniform();
      c.FillEllipse(32 + std::cos(a) * r, 32 + std::sin(a) * r, d, d, paint);
    }
    c.FillEllipse(27, 27, 6, 4, Mix(paint, Hex(0xFFFFFF), 0.35f));  // wet shine
    out.push_back({s.path, Tga(c)});
  }
  return out;
}

std::vector<NamedFile> MakePointerFrames() {
  std::vector<NamedFile> out;
  for (int f = 0; f < 32; ++f) {
    Canvas c(32, 32, Rgba{0, 0, 0, 0});
    // Dividing by 32, not 31, makes the last frame lead into the first without a repeated one. The
    // glow is 0.5 at f = 0, 1 at f = 8 and 0 at f = 24.
    float phase = float(f) / 32.0f * 2 * kPi;
    float glow = 0.5f + 0.5f * std::sin(phase);
    // An arrow with its tip at the top-left corner, a pulsing paint drop at its tail.
    std::vector<float> arrow = {1, 1, 1, 22, 6, 17, 10, 26, 14, 24, 10, 16, 17, 16};
    std::vector<float> shadow;
    // Adding the same amount to every entry moves x and y alike, since the list alternates between
    // them.
    for (std::size_t i = 0; i < arrow.size(); ++i) shadow.push_back(arrow[i] + 1.5f);
    c.FillPolygon(shadow, Hex(0x000000, 0.5f));
    c.FillPolygon(arrow, Hex(0x101010));
    // An inset copy of the outline, so the dark arrow beneath stays visible as a border.
    std::vector<float> inner = {2.5f, 4, 2.5f, 18.5f, 6.3f, 14.8f, 10.5f, 23.5f, 12.2f, 22.7f, 8.3f, 14.3f, 13.8f, 14.3f};
    c.FillPolygon(inner, Mix(Hex(0xFFE060), Hex(0xFFFFFF), glow));
    c.FillEllipse(23, 23, 3 + 1.5f * glow, 3 + 1.5f * glow, Mix(Hex(0xE02020), Hex(0xFF8040), glow));
    char path[48];
    std::snprintf(path, sizeof path, "menu/pointer/point%03d.tga", f + 1);
    out.push_back({path, Tga(c)});
  }
  return out;
}

writers::Bytes MakeLogoShadow() {
  Canvas c(128, 128, Rgba{0, 0, 0, 0});
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // The centre 63.5 falls between the two middle pixels, which keeps the shadow symmetric. The
      // radius of 60 is short of the edge, so the border is fully transparent.
      float dx = (float(x) - 63.5f) / 60.0f, dy = (float(y) - 63.5f) / 60.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      // Squaring softens the outer edge: halfway out the alpha is 0.5 * 0.5 * 0.8 = 0.2.
      c.at(x, y) = Rgba{0, 0, 0, a * a * 0.8f};
    }
  return Tga(c);
}

writers::Bytes MakeBoxBadge() {
  // A round sticker: "Новинка!" over paint splashes.
  Canvas c(128, 128, Rgba{0, 0, 0, 0});
  Noise rng(77);
  for (int i = 0; i < 10; ++i) {
    float a = rng.Uniform() * 2 * kPi;
    // The splashes sit 44 pixels out with radii of 8 to 14, so once the disc of radius 50 covers
    // them only their outer parts stick out.
    c.FillEllipse(64 + std::cos(a) * 44, 64 + std::sin(a) * 44, 8 + 6 * rng.Uniform(),
                  8 + 6 * rng.Uniform(), i % 2 ? Hex(0xE02828) : Hex(0x2848E0));
  }
  c.FillEllipse(64, 64, 50, 50, Hex(0xFFD020));
  // Leaves a 5-pixel ring of the first disc showing.
  c.FillEllipse(64, 64, 45, 45, Hex(0xFF8C10));
  StripStyle style;
  style.pixelSize = 17;
  style.face = Hex(0xFFFFFF);
  style.edge = Hex(0x602000);
  DrawCentredText(c, 64, 70, "Новинка!", style);
  return Tga(c);
}

}  // namespace mkdata
