#pragma once

// The engine's owned text: one heap copy of a NUL-terminated text, or empty.
// An empty String reads as "NULL".
class String {
 public:
  String() = default;
  String(const String& other) { Copy(other); }
  String(String&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  String& operator=(const String& other);
  String& operator=(String&& other) noexcept;
  ~String();

  // Replaces the text with a copy of text; null makes the String empty.
  void Assign(const char* text);
  // Replaces the text with a copy of other's (empty when other is).
  void Copy(const String& other) { Assign(other.text_); }
  // The text, or "NULL" when empty.
  const char* CStr() const { return text_ ? text_ : "NULL"; }
  // The text, or null when empty.
  const char* Get() const { return text_; }
  bool Empty() const { return text_ == nullptr; }

 private:
  char* text_ = nullptr;
};
