// Text items: the ways screens put texts into their flying text lines. Each
// sets the line's start and end scales and lays the text out with a path
// from a start point off screen to its place.
#pragma once
#include <cstdint>

class Font;
class TextLine;

// The letters rise from (-100, 480) to (x, y), from scale 0.2 to scale.
void AddTextItem(TextLine* line, Font* font, std::int32_t delayMs, std::int32_t x, std::int32_t y,
                 float scale, const char* text);
// AddTextItem with the value in decimal.
void AddNumberItem(TextLine* line, Font* font, std::int32_t delayMs, std::int32_t x,
                   std::int32_t y, float scale, std::int32_t value);
// Sets the font's scale to scale (it stays so) and adds the text centred on x.
void AddCentredTextItem(TextLine* line, Font* font, std::int32_t delayMs, std::int32_t x,
                        std::int32_t y, float scale, const char* text);
// Breaks the text after the first word that makes a line wider than width,
// each line lineStep lower and 100 ms later than the one above. The text is
// only read. The font's scale becomes scale.
void AddWrappedTextItem(TextLine* line, Font* font, std::int32_t delayMs, std::int32_t x,
                        std::int32_t y, float scale, const char* text, std::int32_t width,
                        std::int32_t lineStep);
// Up to three label / value pairs (a pair counts only with both texts) centred
// together on x 320: labels at labelScale labelDy lower, values at valueScale,
// every letter starting at once (the line's letter delay becomes 0 and stays).
void AddCentredTextPairs(TextLine* line, Font* font, std::int32_t delayMs, std::int32_t y,
                         std::int32_t labelDy, float labelScale, float valueScale,
                         const char* label1, const char* value1, const char* label2,
                         const char* value2, const char* label3, const char* value3);
