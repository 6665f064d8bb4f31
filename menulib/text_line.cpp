/*
 * Runs a line of letters from layout to clearing. Layout fills slots at the cursor with a curve,
 * scales and a start time; Draw advances each started letter along its curve and prints it, then
 * works through the queued commands. Those set fade and exitFactor, which take effect in the next
 * Draw and the next SwayTextLine. Sway must therefore run before each Draw for the centre to
 * follow the fade.
 */
#include "menulib/text_line.h"

#include <algorithm>
#include <cmath>

#include "engine/font.h"
#include "engine/timer.h"
#include "menulib/flight_path.h"
#include "menulib/path_cubic.h"

namespace {

// A command fades the line for this long, then clears it.
constexpr std::uint32_t kCommandMs = 900;
constexpr float kFadePerMs = 0.001f;
constexpr float kShapeDx = 400.0f;
constexpr float kShapeDy = 100.0f;

float CharWidth(const Font* font, unsigned char c) {
  if (font == nullptr) return 0.0f;
  const char one[2] = {static_cast<char>(c), '\0'};
  return font->TextWidth(one);
}

}  // namespace

// At least one slot is needed because the cursor is taken modulo letterCount.
TextLine::TextLine(std::int32_t count) : letterCount(std::max<std::int32_t>(1, count)) {
  letters = new TextLetter[static_cast<std::size_t>(letterCount)];
}

TextLine::~TextLine() { delete[] letters; }

void TextLine::Reset() {
  jitterX = jitterY = 0.0f;
  centreX = 320.0f;
  centreY = 240.0f;
  exitFactor = 0.0f;
  startScale = 5.0f;
  endScale = 1.0f;
  fade = 1.0f;
  std::fill(std::begin(dueTimes), std::end(dueTimes), 0u);
  std::fill(std::begin(codes), std::end(codes), 0);
  ringIndex = 0;
  letterDelay = 60;
  progressDivisor = 30000;
  cursor = 0;
  for (std::int32_t i = 0; i < letterCount; ++i) letters[i] = TextLetter{};
}

void TextLine::Queue(std::int32_t code, std::int32_t delayMs) {
  codes[ringIndex] = code;
  // A due time of 0 marks an empty slot, which Draw skips.
  dueTimes[ringIndex] = TimerMs() + static_cast<std::uint32_t>(delayMs);
  ringIndex = (ringIndex + 1) % kTextCommandSlots;
}

void TextLine::Layout(const char* text, std::int32_t delayMs, Vec3* from, Vec3* to, Font* font) {
  if (text == nullptr || from == nullptr || to == nullptr) return;
  const float savedScale = font != nullptr ? font->scale : 1.0f;
  // Widths are measured at scale 1 and then multiplied by the letter's own scales below.
  if (font != nullptr) font->scale = 1.0f;
  const std::uint32_t now = TimerMs();
  for (std::int32_t i = 0; text[i] != '\0'; ++i) {
    // A text longer than letterCount wraps round and overwrites its own first letters.
    TextLetter& letter = letters[cursor];
    const auto c = static_cast<unsigned char>(text[i]);
    letter.startScale = startScale;
    letter.endScale = endScale;
    letter.progress = 0.0f;
    letter.startTime = now + static_cast<std::uint32_t>(delayMs + i * letterDelay);
    letter.character = c;
    letter.path[1] = *from;
    letter.path[2] = *to;
    // The outer two points only shape the curve; the flight itself runs from path[1] to path[2].
    letter.path[0] = Vec3(from->x - kShapeDx, from->y - kShapeDy, from->z);
    letter.path[3] = Vec3(to->x - kShapeDx, to->y, to->z);
    const float w = CharWidth(font, c);
    to->x += w * endScale;
    // Start points are spaced by the mean of both scales: a width of 10 with scales 0.2 and 1
    // moves the start by 6 and the target by 10.
    from->x += w * (endScale + startScale) * 0.5f;
    cursor = (cursor + 1) % letterCount;
  }
  if (font != nullptr) font->scale = savedScale;
}

void TextLine::SetText(const char* text) {
  if (text == nullptr) return;
  // The cursor ends after the last rewritten slot, so a following Layout continues there.
  // Characters beyond letterCount are dropped.
  cursor = 0;
  for (std::int32_t i = 0; text[i] != '\0' && i < letterCount; ++i) {
    letters[cursor].character = static_cast<unsigned char>(text[i]);
    cursor = (cursor + 1) % letterCount;
  }
}

void TextLine::Draw(RenderDevice* device, Font* font) {
  const std::uint32_t now = TimerMs();
  const float divisor = progressDivisor != 0 ? static_cast<float>(progressDivisor) : 1.0f;
  const float reach = (centreX + centreY) * 0.5f;
  // Distance from the centre shrinks with the square of fade, size only linearly: at fade 0.5
  // letters are half as big but a quarter as far out.
  const float pull = fade * fade;
  for (std::int32_t i = 0; i < letterCount && font != nullptr; ++i) {
    TextLetter& letter = letters[i];
    if (letter.progress < 0.0f || !TimeAfter(now, letter.startTime)) continue;
    // The whole time since the start is added at every draw, so letters speed up. Drawn every 10
    // ms with divisor 30000, a letter arrives after about 77 draws.
    letter.progress += static_cast<float>(now - letter.startTime) / divisor;
    const float p = std::min(letter.progress, 1.0f);
    const Vec3* q = letter.path;
    const float x = PathCubic(q[0].x, q[1].x, q[2].x, q[3].x, p);
    const float y = PathCubic(q[0].y, q[1].y, q[2].y, q[3].y, p);
    font->scale = (letter.startScale + (letter.endScale - letter.startScale) * p) * fade;
    // Jitter grows with distance from the centre; at centre (320, 240) it has full strength 280
    // units out.
    const float r = reach != 0.0f ? std::hypot(x - centreX, y - centreY) / reach : 0.0f;
    const char one[2] = {static_cast<char>(letter.character), '\0'};
    font->Print(device, centreX + (x + r * jitterX - centreX) * pull,
                centreY + (y + r * jitterY - centreY) * pull, one);
  }

  for (int s = 0; s < kTextCommandSlots; ++s) {
    const std::uint32_t due = dueTimes[s];
    if (due == 0) continue;
    if (TimeAfter(now, due)) {
      // 450 ms after the due time fade is 0.55 and exitFactor 0.45. If several commands overlap,
      // the one in the highest slot decides.
      const float elapsed = static_cast<float>(now - due) * kFadePerMs;
      fade = 1.0f - elapsed;
      exitFactor = std::min(elapsed, 1.0f);
    }
    if (TimeAfter(now, due + kCommandMs)) {
      dueTimes[s] = 0;
      const bool all = codes[s] == kTextFadeAll;
      for (std::int32_t i = 0; i < letterCount; ++i) {
        TextLetter& letter = letters[i];
        // Letters still waiting for their start survive unless the code is kTextFadeAll, so new
        // text can be queued behind a fade.
        if (all || TimeAfter(now, letter.startTime)) {
          letter.progress = -1.0f;
          letter.startTime = 0;
        }
      }
      fade = 1.0f;
      exitFactor = 0.0f;
    }
  }
}

void SwayTextLine(TextLine* line, float t) {
  if (line == nullptr) return;
  line->jitterX = 16.0f * std::sin(0.0051f * t);
  line->jitterY = 16.0f * std::sin(0.0058f * t);
  const float s = 128.0f * std::sin(0.0035f * t);
  // At exitFactor 0 the centre sways between 192 and 448; at 1 the sway cancels out and it sits at
  // 1280.
  line->centreX = 320.0f + s + (960.0f - s) * line->exitFactor;
  line->centreY = 240.0f + 128.0f * std::sin(0.0031f * t);
}
