/*
 * Formats messages into fixed buffers and appends them as lines to a text file. Printf and
 * PrintfPlain both end in Write, which alone tests the switch and the open file. The formatting is
 * done even while writing is off, so the arguments must match the format in either case.
 */
#include "game/log.h"

#include <cstdarg>
#include <ctime>

namespace {

constexpr std::size_t kLineBuffer = 256;  // at most 255 characters and the terminator

// The message, formatted printf-style and cut at 255 characters.
void FormatMessage(char (&out)[kLineBuffer], const char* format, va_list args) {
  std::vsnprintf(out, sizeof out, format, args);
}

}  // namespace

Log::Log(const char* fileName) : fileName_(fileName ? fileName : "") {
  if (!fileName_.empty()) file_ = std::fopen(fileName_.c_str(), "w");
}

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::Write(const char* text) {
  if (!enabled_ || !file_ || !text) return;
  std::fputs(text, file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

void Log::Printf(const char* format, ...) {
  char message[kLineBuffer];
  va_list args;
  va_start(args, format);
  FormatMessage(message, format, args);
  va_end(args);

  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char line[kLineBuffer];
  // The time stamp takes 13 characters, which leaves 242 of the 255 for the message.
  int length = std::snprintf(line, sizeof line, "[%02d:%02d:%02d] - %s", local.tm_hour, local.tm_min,
                             local.tm_sec, message);
  if (length >= 0) Write(line);  // longer lines are cut at 255 characters
}

void Log::PrintfPlain(const char* format, ...) {
  char message[kLineBuffer];
  va_list args;
  va_start(args, format);
  FormatMessage(message, format, args);
  va_end(args);
  Write(message);
}

void Log::Close() {
  Printf("Log Closed");
  if (file_) std::fclose(file_);
  // The null pointer makes later writes do nothing and keeps the destructor from closing the file
  // twice.
  file_ = nullptr;
}
