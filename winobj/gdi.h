// What the library draws on: a device context is a host surface (a window's
// client surface, or a bitmap's). Colour fills by red, green and blue.
#pragma once
#include <cstdint>

#include "host/surface.h"
#include "platform/image.h"

using DeviceContext = host::Surface*;

// Fills the rectangle of the context with one colour; nothing without a
// context or rectangle.
void FillRectRgb(DeviceContext dc, const Rect* rect, std::uint8_t red, std::uint8_t green,
                 std::uint8_t blue);
