// Flying text: a line of letter slots. Each text item a screen adds takes the
// next slots, one per character; every letter flies on its own curve from a
// start point to its place, shrinking from a start scale to its end scale,
// each a fixed delay after the one before. The line sways on slow sine waves,
// and timed commands fade it out and send its letters off to the right.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

class Font;
class RenderDevice;

// Commands of TextLine::Queue; any other code acts like kTextFadeShown.
enum TextLineCommand : std::int32_t {
  kTextFadeShown = 0,  // fade out, then clear the letters that have started
  kTextFadeAll = 5,    // fade out, then clear every letter
};

inline constexpr int kTextCommandSlots = 16;
// The letter count every screen's lines have.
inline constexpr std::int32_t kTextLineLetters = 512;

struct TextLetter {
  float startScale = 5.0f;
  float endScale = 1.0f;
  float progress = -1.0f;       // -1 idle; 0 scheduled or flying; >= 1 at rest
  std::uint32_t startTime = 0;  // TimerMs
  unsigned char character = ' ';
  Vec3 path[4] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};  // [1] start, [2] rest
};

class TextLine {
 public:
  // letterCount slots (at least 1), all idle.
  explicit TextLine(std::int32_t letterCount);
  ~TextLine();
  TextLine(const TextLine&) = delete;
  TextLine& operator=(const TextLine&) = delete;

  // Puts (code, now + delayMs) into the ring's next slot; a seventeenth
  // command overwrites the oldest.
  void Queue(std::int32_t code, std::int32_t delayMs);
  // Gives the text's characters the next letter slots (wrapping), each
  // flying from *from to *to, starting delayMs + i x letter delay from now;
  // advances *from and *to by each character's width. The font's scale is
  // kept. Nothing for a null text.
  void Layout(const char* text, std::int32_t delayMs, Vec3* from, Vec3* to, Font* font);
  // Rewrites the characters from slot 0 on, keeping timing and paths.
  void SetText(const char* text);
  // Moves and draws every live letter, then runs the due commands.
  void Draw(RenderDevice* device, Font* font);

  // Back to the state of a fresh line: no commands, every letter idle, fade
  // 1, exit factor 0, letter delay 60, cursor 0.
  void Reset();

  float jitterX = 0.0f, jitterY = 0.0f;      // set by SwayTextLine
  float centreX = 320.0f, centreY = 240.0f;  // letters converge here while fading
  float exitFactor = 0.0f;  // 0 to 1 while a command runs
  float startScale = 5.0f;  // of the next item's letters
  float endScale = 1.0f;
  float fade = 1.0f;
  std::uint32_t dueTimes[kTextCommandSlots] = {};  // 0 = empty slot
  std::int32_t ringIndex = 0;
  std::int32_t codes[kTextCommandSlots] = {};
  std::int32_t letterDelay = 60;  // ms between letters of an item
  std::int32_t progressDivisor = 30000;
  std::int32_t cursor = 0;  // the next letter slot
  std::int32_t letterCount = 0;
  TextLetter* letters = nullptr;
};

// jitter = 16 x (sin(0.0051 t), sin(0.0058 t)); centre =
// (320 + s + (960 - s) x exit factor, 240 + 128 sin(0.0031 t)) with
// s = 128 sin(0.0035 t). Nothing for a null line.
void SwayTextLine(TextLine* line, float t);
