// The program's text log: one file per run, written line by line and flushed
// at once, behind a switch that turns all writing on or off (off from the
// start; the program keeps it off, so its log stays empty).
#pragma once
#include <cstdio>
#include <string>

class Log {
 public:
  // Creates the file (or truncates it to empty). Writing starts switched off.
  explicit Log(const char* fileName);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void SetEnabled(int on) { enabled_ = on; }
  int IsEnabled() const { return enabled_; }
  const char* FileName() const { return fileName_.c_str(); }

  // "[hh:mm:ss] - message", the message formatted printf-style; the message
  // and the whole line are each cut at 255 characters.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The formatted message alone, cut at 255 characters.
  void PrintfPlain(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // When writing is on (and the file open): the text, a newline, flushed.
  void Write(const char* text);
  // Writes "Log Closed" time-stamped and closes the file; later calls write nothing.
  void Close();

 private:
  std::string fileName_;
  std::FILE* file_ = nullptr;
  int enabled_ = 0;
};
