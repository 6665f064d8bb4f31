#include "menulib/text_line.h"

#include <algorithm>
#include <new>

TextLine::TextLine(std::int32_t count) : letterCount(std::max<std::int32_t>(1, count)) {
  letters = new TextLetter[static_cast<std::size_t>(letterCount)];
}

TextLine::~TextLine() { delete[] letters; }
