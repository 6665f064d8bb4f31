// The windows of the library's objects: made at a rectangle with the object
// kept in the window's user data, whose procedure hands each message to the
// object owning that window.
#pragma once
#include <cstdint>

#include "host/windows.h"
#include "platform/image.h"

// Null when the window could not be made.
host::Window* MakeObjectWindow(const char* className, std::uint32_t style, std::uint32_t exStyle,
                               const Rect& rect, host::Window* parent, std::int32_t controlId,
                               const void* object);

// A window procedure: the object in the user data handles the messages of
// its own window (Own); other windows, or none, get default handling.
template <class T, host::Window* T::*Own,
          std::intptr_t (T::*Handle)(std::uint32_t, std::uintptr_t, std::intptr_t)>
std::intptr_t ForwardToObject(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                              std::intptr_t lparam) {
  auto* object = reinterpret_cast<T*>(host::GetWindowUserData(window));
  if (object == nullptr || object->*Own != window)
    return host::DefaultWindowProc(window, id, wparam, lparam);
  return (object->*Handle)(id, wparam, lparam);
}
