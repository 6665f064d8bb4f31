// The window procedures of the library's classes, registered together by
// RegisterWObjectClasses (winobj/library.h).
#pragma once
#include <cstdint>

#include "host/windows.h"

std::intptr_t IconWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                             std::intptr_t lparam);
std::intptr_t PopupWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                              std::intptr_t lparam);
// Serves the view window of WObjectScrollV, where button messages, timer ticks and one-pixel steps
// arrive.
std::intptr_t ScrollWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                               std::intptr_t lparam);
// Serves the track window: a press beside the thumb pages, and a background erase draws the track.
std::intptr_t ScrollAreaWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                                   std::intptr_t lparam);
// Serves the thumb window, which captures the mouse for the length of a drag.
std::intptr_t ScrollThumbWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                                    std::intptr_t lparam);
// Reads its WObjectSplash from the window's user data and paints nothing while that is zero.
std::intptr_t SplashWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                               std::intptr_t lparam);
std::intptr_t ListViewWindowProc(host::Window* window, std::uint32_t id, std::uintptr_t wparam,
                                 std::intptr_t lparam);
