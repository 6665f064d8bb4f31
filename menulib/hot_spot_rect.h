// The clickable area of a menu icon or picture, in screen pixels.
#pragma once

// Left, top, right, bottom. The icon's Render stores a zero-size rectangle at
// its screen point each frame, or kHotSpotUnplaced while it is not placed.
struct HotSpotRect {
  float left = -1.0f;
  float top = -1.0f;
  float right = -1.0f;
  float bottom = -1.0f;

  bool IsUnplaced() const {
    return left == -1.0f && top == -1.0f && right == -1.0f && bottom == -1.0f;
  }
};

inline constexpr HotSpotRect kHotSpotUnplaced{-1.0f, -1.0f, -1.0f, -1.0f};
