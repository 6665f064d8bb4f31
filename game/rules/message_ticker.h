// The six-line message ticker of a match and the event texts that tell what
// happened: joins, hits, flags and wins. Lines begin with the match time;
// each carries the colour of its team's marker.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

class Font;
class RenderDevice;

inline constexpr int kTickerLines = 6;
inline constexpr int kTickerLineSize = 128;  // 127 characters and the terminator
inline constexpr int kEventTextCount = 35;
inline constexpr int kEventTextSize = 80;
inline constexpr int kEventResultSize = 128;

struct MessageTicker {
  char lines[kTickerLines][kTickerLineSize] = {};  // 0 the oldest, 5 the newest
  Vec3 colours[kTickerLines] = {};
};

const MessageTicker& GetTicker();

// Every line empty, every colour black.
void ClearMessages();
// Formats the message (at most 255 bytes) and adds it as the newest line:
// "mm:ss:hh - " from elapsedMs, then the text, cut at 127 characters; the
// marker is team 0's or 1's colour, else black. Texts holding names (the
// event texts below) go through AddMessageText, never as a format.
void AddMessage(std::int32_t elapsedMs, int team, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void AddMessageText(std::int32_t elapsedMs, int team, const char* text);

// Rows at y = 398 + 12 k: a 6 x 6 square of the line's colour at (10, y + 4)
// and the text at (25, y) with the font at scale 0.6; empty lines are skipped.
void DrawTicker(RenderDevice* device, Font* font);

// The event texts, Windows-1251 with я as 0xBF (drawn with the game fonts).
const char* EventText(int i);

// Each formats into one shared 128-byte result and returns it (the next
// call overwrites it); names are cut at 63 bytes, the result at 127.
const char* JoinTeam(const char* name, int team);
const char* HitMessage(const char* shooter, const char* victim);
const char* TakeFlag(const char* name, int team);
const char* LostFlag(const char* name, int team);
const char* TeamWin(int team);
const char* PlayerWin(const char* name);
