#include "host/screen_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>

#include "host/surface.h"

namespace host {
namespace {

struct Mirror {
  SDL_Window* sdl = nullptr;
  const Surface* last = nullptr;  // the surface shown last, for expose
};

std::map<Window*, Mirror>& Mirrors() {
  static std::map<Window*, Mirror> mirrors;
  return mirrors;
}

bool g_videoStarted = false;
bool g_videoFailed = false;

void Present(Mirror& m) {
  if (m.sdl == nullptr || m.last == nullptr) return;
  SDL_Surface* target = SDL_GetWindowSurface(m.sdl);
  if (target == nullptr) return;
  const int w = std::min(target->w, m.last->Width());
  const int h = std::min(target->h, m.last->Height());
  if (w > 0 && h > 0 && SDL_LockSurface(target) == 0) {
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_BGR24, m.last->Row(0), m.last->Pitch(),
                      target->format->format, target->pixels, target->pitch);
    SDL_UnlockSurface(target);
  }
  SDL_UpdateWindowSurface(m.sdl);
}

// Shows a mirror's picture again when the desktop exposes it.
int OnEvent(void*, SDL_Event* e) {
  if (e->type != SDL_WINDOWEVENT || e->window.event != SDL_WINDOWEVENT_EXPOSED) return 0;
  for (auto& [window, m] : Mirrors())
    if (m.sdl != nullptr && SDL_GetWindowID(m.sdl) == e->window.windowID) Present(m);
  return 0;
}

// Video stays up once started (the renderer's window uses it next), as the
// drivers keep state that a restart would leak.
bool StartVideo() {
  if (g_videoStarted) return true;
  if (g_videoFailed) return false;
  // A mirror is a plain software framebuffer; no GPU renderer behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    g_videoFailed = true;
    return false;
  }
  SDL_AddEventWatch(OnEvent, nullptr);
  g_videoStarted = true;
  return true;
}

}  // namespace

void ScreenPlace(Window* window, int x, int y, int width, int height) {
  Mirror& m = Mirrors()[window];
  if (width < 1 || height < 1) {
    if (m.sdl != nullptr) SDL_HideWindow(m.sdl);
    return;
  }
  if (m.sdl == nullptr) {
    if (!StartVideo()) return;
    m.sdl = SDL_CreateWindow("", x, y, width, height,
                             SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                 SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
    if (m.sdl == nullptr) return;
  } else {
    SDL_SetWindowPosition(m.sdl, x, y);
    SDL_SetWindowSize(m.sdl, width, height);
  }
  SDL_ShowWindow(m.sdl);
}

void ScreenPresent(Window* window, const Surface& surface) {
  auto it = Mirrors().find(window);
  if (it == Mirrors().end()) return;
  it->second.last = &surface;
  Present(it->second);
}

void ScreenHide(Window* window) {
  auto it = Mirrors().find(window);
  if (it != Mirrors().end() && it->second.sdl != nullptr) SDL_HideWindow(it->second.sdl);
}

void ScreenForget(Window* window) {
  auto it = Mirrors().find(window);
  if (it == Mirrors().end()) return;
  if (it->second.sdl != nullptr) SDL_DestroyWindow(it->second.sdl);
  Mirrors().erase(it);
}

int ScreenWindowCount() {
  int count = 0;
  for (auto& [window, m] : Mirrors()) count += m.sdl != nullptr;
  return count;
}

void RaiseScreenWindows() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  // SDL numbers windows from 1 upwards and offers no list of them; the
  // program makes a handful, so a bounded walk over the numbers finds them.
  constexpr Uint32 kHighestWindowId = 4096;
  for (Uint32 id = 1; id <= kHighestWindowId; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (w == nullptr) continue;
    const Uint32 flags = SDL_GetWindowFlags(w);
    if ((flags & SDL_WINDOW_SHOWN) == 0 || (flags & SDL_WINDOW_HIDDEN) != 0) continue;
    if ((flags & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(w);
    SDL_RaiseWindow(w);
  }
}

}  // namespace host
