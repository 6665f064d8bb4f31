/*
 * Places menu texts into a TextLine as flying letters. Each single-text function sets the line's
 * start and end scales, picks a target point and ends in LayoutAt, which hands the text to
 * TextLine::Layout. Layout copies the scales into each letter, so they must be set before the
 * call, and changing them later leaves letters already placed alone. Centred texts are measured
 * first, at the scale they will come to rest in.
 */
#include "menulib/text_items.h"

#include <cstdio>
#include <string>

#include "engine/font.h"
#include "engine/math/vec3.h"
#include "menulib/text_line.h"

namespace {

constexpr float kItemStartScale = 0.2f;
constexpr Vec3 kItemFrom{-100.0f, 480.0f, 0.1f};
constexpr float kPairStartScale = 0.1f;
constexpr Vec3 kPairFrom{-300.0f, 0.0f, 0.1f};
constexpr float kItemEndZ = 0.8f;
constexpr float kCentreX = 320.0f;
constexpr std::int32_t kWrappedLineDelayMs = 100;

// Layout moves both points along as it places letters, so from is taken by value and to is a
// local: the constants stay intact and every call starts from its own origin.
void LayoutAt(TextLine* line, Font* font, std::int32_t delayMs, Vec3 from, float x, float y,
              const char* text) {
  Vec3 to(x, y, kItemEndZ);
  line->Layout(text, delayMs, &from, &to, font);
}

// Leaves the font at the given scale; a caller that must not disturb it has to save and restore
// the scale itself.
float WidthAt(Font* font, float scale, const char* text) {
  font->scale = scale;
  return font->TextWidth(text);
}

}  // namespace

void AddTextItem(TextLine* line, Font* font, std::int32_t delayMs, std::int32_t x, std::int32_t y,
                 float scale, const char* text) {
  if (line == nullptr) return;
  line->startScale = kItemStartScale;
  line->endScale = scale;
  LayoutAt(line, font, delayMs, kItemFrom, static_cast<float>(x), static_cast<float>(y), text);
}

void AddNumberItem(TextLine* line, Font* font, std::int32_t delayMs, std::int32_t x,
                   std::int32_t y, float scale, std::int32_t value) {
  // The longest value, -2147483648, needs 11 characters and the terminator, so 16 is enough.
  // Layout stores the characters one by one, so the buffer may die on return.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  AddTextItem(line, font, delayMs, x, y, scale, text);
}

void AddCentredTextItem(TextLine* line, Font* font, std::int32_t delayMs, std::int32_t x,
                        std::int32_t y, float scale, const char* text) {
  if (line == nullptr || font == nullptr || text == nullptr) return;
  const float width = WidthAt(font, scale, text);
  // The left edge is cut to a whole number: x 320 with a width of 101 gives 269.5, so the text
  // starts at 269.
  AddTextItem(line, font, delayMs, static_cast<std::int32_t>(static_cast<float>(x) - width / 2),
              y, scale, text);
}

void AddWrappedTextItem(TextLine* line, Font* font, std::int32_t delayMs, std::int32_t x,
                        std::int32_t y, float scale, const char* text, std::int32_t width,
                        std::int32_t lineStep) {
  if (line == nullptr || font == nullptr || text == nullptr) return;
  font->scale = scale;
  line->startScale = kItemStartScale;
  line->endScale = scale;
  const float fx = static_cast<float>(x);
  float lineY = static_cast<float>(y);
  const std::string all(text);
  std::size_t start = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] != ' ') continue;
    const std::string segment = all.substr(start, i - start);
    // Width is tested only at spaces and includes the word just ended. With width 100, "aaa" 60
    // wide and "aaa bbb" 130 wide, the first space passes and the second breaks after "bbb".
    if (font->TextWidth(segment.c_str()) > static_cast<float>(width)) {
      LayoutAt(line, font, delayMs, kItemFrom, fx, lineY, segment.c_str());
      delayMs += kWrappedLineDelayMs;
      lineY += static_cast<float>(lineStep);
      // Skips the space, so the next line starts with its first word.
      start = i + 1;
    }
  }
  // The rest goes out unmeasured; nothing is left when the breaking space was the last character.
  if (start < all.size()) LayoutAt(line, font, delayMs, kItemFrom, fx, lineY, all.c_str() + start);
}

void AddCentredTextPairs(TextLine* line, Font* font, std::int32_t delayMs, std::int32_t y,
                         std::int32_t labelDy, float labelScale, float valueScale,
                         const char* label1, const char* value1, const char* label2,
                         const char* value2, const char* label3, const char* value3) {
  if (line == nullptr || font == nullptr) return;
  struct Pair {
    const char* label;
    const char* value;
    float labelWidth = 0.0f, valueWidth = 0.0f;
  };
  Pair pairs[] = {{label1, value1}, {label2, value2}, {label3, value3}};
  // Measuring changes the font's scale, so it is put back before anything is laid out.
  const float savedScale = font->scale;
  float total = 0.0f;
  for (Pair& p : pairs) {
    if (p.label == nullptr || p.value == nullptr) continue;
    p.labelWidth = WidthAt(font, labelScale, p.label);
    p.valueWidth = WidthAt(font, valueScale, p.value);
    total += p.labelWidth + p.valueWidth;
  }
  font->scale = savedScale;

  // Widths of 40 and 60 total 100, so the label starts at 270 and its value at 310.
  float x = kCentreX - total / 2;
  const float fy = static_cast<float>(y);
  line->letterDelay = 0;
  for (const Pair& p : pairs) {
    if (p.label == nullptr || p.value == nullptr) continue;
    line->startScale = kPairStartScale;
    line->endScale = labelScale;
    LayoutAt(line, font, delayMs, kPairFrom, x, fy + static_cast<float>(labelDy), p.label);
    x += p.labelWidth;
    line->startScale = kPairStartScale;
    line->endScale = valueScale;
    LayoutAt(line, font, delayMs, kPairFrom, x, fy, p.value);
    x += p.valueWidth;
  }
  line->endScale = 1.0f;
}
