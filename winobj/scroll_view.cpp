#include "winobj/window_procs.h"

std::intptr_t ScrollWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
    std::intptr_t lparam) {
  return host::DefaultWindowProc(window, id, wparam, lparam);
}

std::intptr_t ScrollAreaWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
    std::intptr_t lparam) {
  return host::DefaultWindowProc(window, id, wparam, lparam);
}

std::intptr_t ScrollThumbWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
    std::intptr_t lparam) {
  return host::DefaultWindowProc(window, id, wparam, lparam);
}

