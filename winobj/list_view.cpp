#include "winobj/window_procs.h"

std::intptr_t ListViewWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
    std::intptr_t lparam) {
  return host::DefaultWindowProc(window, id, wparam, lparam);
}

