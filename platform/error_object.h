// The root of objects whose construction can fail without throwing: they keep
// an error code that callers test right after construction (IsOk/Failed).
#pragma once

class ErrorObject {
 public:
  ErrorObject() = default;
  virtual ~ErrorObject() = default;

  // The text of the current code; the base says there is no error.
  virtual const char* GetErrorString() const;

  bool IsOk() const { return error == 0; }
  bool Failed() const { return error != 0; }

  int error = 0;  // 0 means no error; each class owns a block of codes
};

// Looks a code up in a class's table of texts: index (code - firstCode)
// reduced modulo count into 0..count-1; code 0 gives the first text.
const char* ErrorTableText(int code, int firstCode, const char* const* texts, int count);
