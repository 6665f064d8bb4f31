// The process-wide pool of 16 text lines of 512 letters that screens paging
// through records borrow, besides their own lines.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

class Font;
class RenderDevice;
class TextLine;

inline constexpr int kPooledTextLines = 16;

struct TextLinePool {
  TextLinePool();
  ~TextLinePool();

  std::array<std::unique_ptr<TextLine>, kPooledTextLines> lines;
  std::array<std::int32_t, kPooledTextLines> inUse;  // -1 free, 1 in use
  std::int32_t cursor = 0;
};

// The pool, made on first use and destroyed at exit.
TextLinePool& GetTextLinePool();

// The first free line from the pool cursor on (wrapping), marked in use and
// made the cursor; with every line in use, the line at the cursor. Either way
// the line comes clean: no commands, every letter idle, fade 1.
TextLine* AcquireTextLine();
// For a pooled line: fills its command ring with "fade out all", frees it and
// moves the cursor on by one. Other lines are ignored.
void ReleaseTextLine(TextLine* line);
// ReleaseTextLine for all 16 lines.
void ReleaseAllTextLines();
// Sways and draws every pooled line, used or not.
void DrawAllTextLines(RenderDevice* device, Font* font, float t);
