/*
 * Handles the ownership of the text: copying allocates a new buffer, moving takes over the
 * other's.
 */
#include "engine/string.h"

#include <cstring>

String& String::operator=(const String& other) {
  if (this != &other) Assign(other.text_);
  return *this;
}

String& String::operator=(String&& other) noexcept {
  if (this != &other) {
    delete[] text_;
    text_ = other.text_;
    other.text_ = nullptr;
  }
  return *this;
}

String::~String() { delete[] text_; }

void String::Assign(const char* text) {
  if (text == text_) return;
  char* copy = nullptr;
  if (text != nullptr) {
    const std::size_t n = std::strlen(text) + 1;
    copy = new char[n];
    std::memcpy(copy, text, n);
  }
  // Freed only after the copy is made, so text may point inside the old buffer.
  delete[] text_;
  text_ = copy;
}
