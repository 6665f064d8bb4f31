#include "winobj/wobject_app.h"

#include <string>

#include "host/messages.h"
#include "host/screen_window.h"
#include "host/single_instance.h"
#include "winobj/library_state.h"

WObjectApp::WObjectApp(InstanceHandle instance, std::uint32_t flags) {
  status = kWObjectFailed;
  if ((flags & kWObjectAppSingleInstance) != 0) {
    const std::string name = InternalClassName(instance);
    if (host::FindWindowByClass(name) != nullptr) {
      // This process already runs the library: its own windows come forward.
      status = kWObjectOtherInstance;
      host::RaiseScreenWindows();
      return;
    }
    host::InstanceSocket* socket = nullptr;
    switch (host::ClaimInstance(name, &socket)) {
      case host::InstanceClaim::kTaken:
        status = kWObjectOtherInstance;
        host::SignalInstance(name);
        return;
      case host::InstanceClaim::kOwner:
        HandOverClaimedInstance(socket);
        break;
      case host::InstanceClaim::kNoSocket:
        break;
    }
  }
  RegisterWObjectClasses(instance);
  if (LibraryInitialised()) status = kWObjectOk;
}

WObjectApp::~WObjectApp() {
  // Only the object that set the library up takes its window down: a second
  // one in the same process leaves the first one's alone.
  if (status == kWObjectOk && GetInternalWindow() != nullptr)
    host::DestroyWindow(GetInternalWindow());
}

std::intptr_t WObjectApp::NotifyInternalWindow(std::uintptr_t word, WObject* object) {
  return host::Send(GetInternalWindow(), host::kMsgUser + 1, word,
                    reinterpret_cast<std::intptr_t>(object));
}

std::int32_t WObjectApp::Reserved() { return 0; }
