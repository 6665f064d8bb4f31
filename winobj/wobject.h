// The root of the window-object library's classes: a status word that callers
// test right after construction (constructors never throw).
#pragma once
#include <cstdint>

// Status values of every window object.
enum WObjectStatus : std::int32_t {
  kWObjectOk = 0,             // usable
  kWObjectFailed = 1,         // failed or not ready
  kWObjectNoLibrary = 2,      // the library was not initialised by a WObjectApp
  kWObjectOtherInstance = 3,  // another instance runs (WObjectApp only)
};

class WObject {
 public:
  WObject() = default;
  virtual ~WObject() = default;
  WObject(const WObject&) = delete;
  WObject& operator=(const WObject&) = delete;

  // The same text for every class of the library.
  virtual const char* GetErrorString() const;

  int IsOK() const { return status == kWObjectOk; }
  int HasFailed() const { return status != kWObjectOk; }

  std::int32_t status = kWObjectFailed;
};
