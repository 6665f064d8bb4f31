/*
 * Lends out lines from a fixed set and draws them all each frame. A released line is free at once
 * but keeps fading, because drawing ignores the inUse marks; acquiring it again resets it and cuts
 * the fade short.
 */
#include "menulib/text_line_pool.h"

#include "menulib/text_line.h"

namespace {

// Released lines fill their whole ring with this command, due in 1 ms.
constexpr int kReleaseCommands = 24;
constexpr std::int32_t kReleaseDelayMs = 1;
constexpr std::int32_t kFree = -1;
constexpr std::int32_t kUsed = 1;

void Release(TextLinePool& pool, int i) {
  // More commands than the ring has slots, so anything queued earlier is overwritten wherever
  // ringIndex stands.
  for (int k = 0; k < kReleaseCommands; ++k) pool.lines[i]->Queue(kTextFadeAll, kReleaseDelayMs);
  pool.inUse[i] = kFree;
  // The next search starts one further on. Releasing all 16 lines brings the cursor back to where
  // it was.
  pool.cursor = (pool.cursor + 1) % kPooledTextLines;
}

}  // namespace

TextLinePool::TextLinePool() {
  for (auto& line : lines) line = std::make_unique<TextLine>(kTextLineLetters);
  inUse.fill(kFree);
}

TextLinePool::~TextLinePool() = default;

TextLinePool& GetTextLinePool() {
  static TextLinePool pool;
  return pool;
}

TextLine* AcquireTextLine() {
  TextLinePool& pool = GetTextLinePool();
  // That line is then reset under its earlier borrower, whose text disappears.
  int found = pool.cursor;  // every line in use: the one at the cursor
  for (int k = 0; k < kPooledTextLines; ++k) {
    const int i = (pool.cursor + k) % kPooledTextLines;
    if (pool.inUse[i] == kFree) {
      found = i;
      break;
    }
  }
  pool.inUse[found] = kUsed;
  pool.cursor = found;
  TextLine* line = pool.lines[found].get();
  line->Reset();
  return line;
}

void ReleaseTextLine(TextLine* line) {
  TextLinePool& pool = GetTextLinePool();
  for (int i = 0; i < kPooledTextLines; ++i) {
    if (pool.lines[i].get() == line && line != nullptr) {
      Release(pool, i);
      return;
    }
  }
}

void ReleaseAllTextLines() {
  TextLinePool& pool = GetTextLinePool();
  for (int i = 0; i < kPooledTextLines; ++i) Release(pool, i);
}

void DrawAllTextLines(RenderDevice* device, Font* font, float t) {
  for (auto& line : GetTextLinePool().lines) {
    SwayTextLine(line.get(), t);
    line->Draw(device, font);
  }
}
