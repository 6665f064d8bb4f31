// Pictures built from several bitmaps: a nine-part frame and three strips.
// Every piece is drawn tiled (WObjectBitmap::Draw) into its part of the
// rectangle; status 0 only when every required piece could be made.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/image.h"
#include "winobj/bitmap.h"
#include "winobj/wobject.h"

// Where one piece goes inside (L, T, R, B): each side is a side of the
// rectangle moved by the width or height of a piece.
struct PieceEdge {
  char side;       // 'L', 'T', 'R' or 'B'
  std::int8_t sign;  // +1 inwards from L or T, -1 inwards from R or B, 0 none
  std::int8_t piece; // whose size moves it
  char size;       // 'w' or 'h'
};
struct PiecePlace {
  int piece;
  PieceEdge left, top, right, bottom;
};

// N pieces of which the first `required` must be usable; the rest are optional.
template <int N>
class WObjectPieces : public WObject {
 public:
  void Draw(DeviceContext dc, std::int32_t left, std::int32_t top, std::int32_t right,
            std::int32_t bottom) const;
  // The pieces (null where an optional one was not given or not usable).
  std::array<std::unique_ptr<WObjectBitmap>, N> pieces;

 protected:
  WObjectPieces(const std::array<Image*, N>& images, int required, const PiecePlace* places,
                int placeCount);
  // The four widths of GetMargins from a table of (piece, size) per side.
  Rect Margins(const PieceEdge (&sides)[4]) const;

 private:
  std::int32_t Resolve(const PieceEdge& edge, const Rect& r) const;
  const PiecePlace* places_;
  int placeCount_;
};

class WObjectFrame9 : public WObjectPieces<9> {
 public:
  // Corners and edges: top-left, top, top-right, left, right, bottom-left,
  // bottom, bottom-right; then the optional centre.
  WObjectFrame9(Image* topLeft, Image* top, Image* topRight, Image* left, Image* right,
                Image* bottomLeft, Image* bottom, Image* bottomRight, Image* centre = nullptr);
  // Left edge width, top edge height, right edge width, bottom edge height.
  Rect GetMargins() const;
};

class WObjectStrip4 : public WObjectPieces<4> {
 public:
  WObjectStrip4(Image* topLeft, Image* topRight, Image* bottomLeft, Image* bottomRight);
};

class WObjectStripV : public WObjectPieces<3> {
 public:
  WObjectStripV(Image* top, Image* bottom, Image* middle = nullptr);
  // (0, top height, 0, bottom height).
  Rect GetMargins() const;
};

class WObjectStripH : public WObjectPieces<3> {
 public:
  WObjectStripH(Image* left, Image* right, Image* middle = nullptr);
  // (left width, 0, right width, 0).
  Rect GetMargins() const;
};
