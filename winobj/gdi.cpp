/*
 * Fills a rectangle by passing its edges and colour to the surface's Fill.
 */
#include "winobj/gdi.h"

void FillRectRgb(DeviceContext dc, const Rect* rect, std::uint8_t red, std::uint8_t green,
                 std::uint8_t blue) {
  if (dc == nullptr || rect == nullptr) return;
  dc->Fill(rect->left, rect->top, rect->right, rect->bottom, red, green, blue);
}
