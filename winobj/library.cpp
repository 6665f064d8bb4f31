/*
 * Holds the library-wide state and sets the library up. RegisterWObjectClasses registers the
 * window classes, creates the internal window and sets the instance handle only if that window
 * exists. The internal window's class name comes from the program's path and also serves as the
 * single-instance name, whose socket is kept until the window is destroyed. A socket claimed
 * earlier has to be handed over before registration, so that CreateInternalWindow can take it.
 */
#include "winobj/library.h"

#include <cstring>
#include <string>

#include "host/messages.h"
#include "host/module.h"
#include "host/single_instance.h"
#include "winobj/library_state.h"
#include "winobj/window_procs.h"

namespace {

constexpr std::size_t kPathChars = 255;
// With the five prefix characters and the closing zero a name takes at most 106 bytes, which fits
// kClassNameBytes.
constexpr std::size_t kPathCharsLooked = 100;
constexpr const char kClassPrefix[] = "Z19ic";

struct ClassEntry {
  const char* name;
  host::WindowProc proc;
};
// Both icon classes share one procedure.
constexpr ClassEntry kClasses[] = {
    {kIconClass, IconWindowProc},           {kIconPopupClass, IconWindowProc},
    {kPopupClass, PopupWindowProc},         {kScrollClass, ScrollWindowProc},
    {kScrollAreaClass, ScrollAreaWindowProc}, {kScrollThumbClass, ScrollThumbWindowProc},
    {kSplashClass, SplashWindowProc},       {kListViewClass, ListViewWindowProc},
};

struct LibraryState {
  InstanceHandle instance = nullptr;
  host::Window* internalWindow = nullptr;
  char className[kClassNameBytes] = {};
  bool pathSeam = false;
  std::string seamPath;
  host::InstanceSocket* socket = nullptr;   // held while the internal window lives
  host::InstanceSocket* claimed = nullptr;  // taken by WObjectApp, not yet handed over
};

// Built on first use, so it is ready even for calls made while other static objects are being set
// up.
LibraryState& State() {
  static LibraryState state;
  return state;
}

bool IsNameCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '1' && c <= '9');
}

}  // namespace

// Characters that do not count are dropped, not replaced: C:/App10/x.exe gives Z19icCApp1xexe.
bool BuildInternalClassName(const char* path, char (&out)[kClassNameBytes]) {
  if (path == nullptr || path[0] == 0) return false;
  std::size_t n = 0;
  for (const char* p = kClassPrefix; *p != 0; ++p) out[n++] = *p;
  for (std::size_t i = 0; i < kPathCharsLooked && path[i] != 0; ++i)
    if (IsNameCharacter(static_cast<unsigned char>(path[i]))) out[n++] = path[i];
  out[n] = 0;
  return true;
}

const char* InternalClassName(InstanceHandle) {
  LibraryState& s = State();
  // An empty first byte means that no name has been built yet.
  if (s.className[0] != 0) return s.className;
  char path[kPathChars + 1] = {};
  if (s.pathSeam) {
    // The zeroed buffer is one byte longer than the copy, so even a cut path stays terminated.
    std::strncpy(path, s.seamPath.c_str(), kPathChars);
  } else {
    host::ProgramPathInto(path, sizeof path);
  }
  if (!BuildInternalClassName(path, s.className)) return kFallbackClassName;
  return s.className;
}

host::Window* CreateInternalWindow(InstanceHandle instance) {
  LibraryState& s = State();
  const std::string name = InternalClassName(instance);
  host::RegisterWindowClass(name, InternalWindowProc);
  host::WindowSpec spec;
  spec.className = name;
  spec.style = host::kStylePopup;
  spec.exStyle = host::kExStyleTransparent;
  spec.x = kParkedPosition;
  spec.y = kParkedPosition;
  spec.width = kInternalWindowSide;
  spec.height = kInternalWindowSide;
  s.internalWindow = host::MakeWindow(spec);
  // The window holds the program's single-instance name: the one WObjectApp
  // claimed, or one claimed now so that later copies find this one.
  host::InstanceSocket* socket = s.claimed;
  // Taken out of the state here, so that the socket has one owner: below it is either kept in
  // s.socket or released.
  s.claimed = nullptr;
  if (s.internalWindow == nullptr) {
    // Without a window the name must not stay held, since nothing would ever give it back.
    host::ReleaseInstance(socket);
    return nullptr;
  }
  // Claims only if no socket was handed over and none is held from an earlier window.
  if (socket == nullptr && s.socket == nullptr) host::ClaimInstance(name, &socket);
  if (s.socket == nullptr) {
    s.socket = socket;
  } else {
    // The socket already held stays, and the extra one is given back.
    host::ReleaseInstance(socket);
  }
  return s.internalWindow;
}

std::intptr_t InternalWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                                 std::intptr_t lparam) {
  switch (id) {
    case host::kMsgNcLButtonDown:
    case host::kMsgNcRButtonDown:
    case host::kMsgNcMButtonDown:
    case host::kMsgLButtonDown:
    case host::kMsgRButtonDown:
    case host::kMsgMButtonDown:
    case host::kMsgMouseMove:
    case host::kMsgNcMouseMove:
    case host::kMsgCompacting:
    case host::kMsgNcPaint:
    case host::kMsgPaint:
      return 0;
    case host::kMsgEraseBackground:
      return 1;
    case host::kMsgDestroy: {
      LibraryState& s = State();
      // Destroying an older internal window must not clear the state of the current one.
      if (s.internalWindow == window) {
        s.internalWindow = nullptr;
        host::ReleaseInstance(s.socket);
        s.socket = nullptr;
      }
      return host::DefaultWindowProc(window, id, wparam, lparam);
    }
    default:
      return host::DefaultWindowProc(window, id, wparam, lparam);
  }
}

void RegisterWObjectClasses(InstanceHandle instance) {
  LibraryState& s = State();
  // A repeated call keeps the first setup but still releases a socket handed over since, because
  // no new window will take it.
  if (s.instance != nullptr) {
    host::ReleaseInstance(s.claimed);
    s.claimed = nullptr;
    return;
  }
  for (const ClassEntry& c : kClasses) {
    host::RegisterWindowClass(c.name, c.proc);
    host::SetClassCursor(c.name, host::StandardCursor(host::CursorShape::Arrow));
  }
  // If no window results, the instance stays null and a later call goes through the whole setup
  // again.
  CreateInternalWindow(instance);
  // A caller without a handle of its own still needs a nonzero one.
  if (s.internalWindow != nullptr) s.instance = instance != nullptr ? instance : &s;
}

InstanceHandle GetLibraryInstance() { return State().instance; }
host::Window* GetInternalWindow() { return State().internalWindow; }
bool LibraryInitialised() { return State().instance != nullptr; }

void SetModulePathForTests(const char* path) {
  LibraryState& s = State();
  s.pathSeam = path != nullptr;
  s.seamPath = path != nullptr ? path : "";
  // Makes InternalClassName build the name again from the new path.
  s.className[0] = 0;
}

// Takes ownership of the socket until CreateInternalWindow picks it up; one still waiting from an
// earlier call is released.
void HandOverClaimedInstance(host::InstanceSocket* socket) {
  LibraryState& s = State();
  host::ReleaseInstance(s.claimed);
  s.claimed = socket;
}
