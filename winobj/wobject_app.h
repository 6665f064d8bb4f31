// The object an application creates first: it initialises the library (the
// window classes and the hidden internal window) and, when asked, makes sure
// only one copy of the program file runs for the user.
#pragma once
#include <cstdint>

#include "winobj/library.h"
#include "winobj/wobject.h"

// Flag bit 0: test for another running copy first.
inline constexpr std::uint32_t kWObjectAppSingleInstance = 1;

class WObjectApp : public WObject {
 public:
  // Status 0 when the library is ready; 3 when another copy of the program
  // runs (it has been asked to restore and raise its windows; nothing is
  // registered); 1 when the internal window could not be made.
  WObjectApp(InstanceHandle instance, std::uint32_t flags);
  // Destroys the internal window if it exists; the library stays initialised.
  ~WObjectApp() override;

  // Sends the internal window kMsgUser + 1 with the word and the object (it
  // passes it on to default handling). No caller.
  static std::intptr_t NotifyInternalWindow(std::uintptr_t word, WObject* object);
  // Returns 0. No caller.
  static std::int32_t Reserved();
};
