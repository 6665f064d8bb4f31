/*
 * Builds frames and strips from tables in which each row gives a piece and the four sides of its
 * place. The WObjectPieces constructor turns the images into bitmaps and sets the status; Draw
 * then walks the rows in order and has Resolve turn each side into a coordinate, as Margins does
 * for its four sides. The derived classes supply only the images, the required count and the
 * tables, so the order of images in their constructors must match the piece numbers in the tables.
 */
#include "winobj/pieces.h"

#include "winobj/library.h"

namespace {

// A side of the rectangle itself: with sign 0, Resolve never looks at the piece or size.
constexpr PieceEdge E(char side) { return PieceEdge{side, 0, 0, 'w'}; }
// The sign follows from the side so that the move is always inwards: In('R', 4, 'w') with the
// right side at 100 and piece 4 being 12 wide gives 88.
constexpr PieceEdge In(char side, int piece, char size) {
  return PieceEdge{side, std::int8_t(side == 'L' || side == 'T' ? 1 : -1), std::int8_t(piece), size};
}

// Draw order and places, as (piece, left, top, right, bottom).
constexpr PiecePlace kFrame9[] = {
    {8, In('L', 3, 'w'), In('T', 1, 'h'), In('R', 4, 'w'), In('B', 6, 'h')},  // centre first
    {0, E('L'), E('T'), In('L', 0, 'w'), In('T', 0, 'h')},
    {1, In('L', 0, 'w'), E('T'), In('R', 2, 'w'), In('T', 1, 'h')},
    {2, In('R', 2, 'w'), E('T'), E('R'), In('T', 2, 'h')},
    {3, E('L'), In('T', 0, 'h'), In('L', 3, 'w'), In('B', 5, 'h')},
    {4, In('R', 4, 'w'), In('T', 2, 'h'), E('R'), In('B', 7, 'h')},
    {5, E('L'), In('B', 5, 'h'), In('L', 5, 'w'), E('B')},
    {6, In('L', 5, 'w'), In('B', 6, 'h'), In('R', 7, 'w'), E('B')},
    {7, In('R', 7, 'w'), In('B', 7, 'h'), E('R'), E('B')},
};
// The top row divides at the width of piece 0 and the bottom row at that of piece 2; the left
// column divides at the height of piece 0 and the right at that of piece 1.
constexpr PiecePlace kStrip4[] = {
    {0, E('L'), E('T'), In('L', 0, 'w'), In('T', 0, 'h')},
    {1, In('L', 0, 'w'), E('T'), E('R'), In('T', 1, 'h')},
    {2, E('L'), In('T', 0, 'h'), In('L', 2, 'w'), E('B')},
    {3, In('L', 2, 'w'), In('T', 1, 'h'), E('R'), E('B')},
};
// The optional middle is piece 2 although it is drawn second; the required ends must come first in
// the array.
constexpr PiecePlace kStripV[] = {
    {0, E('L'), E('T'), E('R'), In('T', 0, 'h')},
    {2, E('L'), In('T', 0, 'h'), E('R'), In('B', 1, 'h')},
    {1, E('L'), In('B', 1, 'h'), E('R'), E('B')},
};
constexpr PiecePlace kStripH[] = {
    {0, E('L'), E('T'), In('L', 0, 'w'), E('B')},
    {2, In('L', 0, 'w'), E('T'), In('R', 1, 'w'), E('B')},
    {1, In('R', 1, 'w'), E('T'), E('R'), E('B')},
};

// Margins as (piece, size) per side; a sign of 0 gives 0.
constexpr PieceEdge kFrame9Margins[4] = {In('L', 3, 'w'), In('T', 1, 'h'), In('L', 4, 'w'),
                                         In('L', 6, 'h')};
// Sizes for the far side are also taken with 'L', because its sign is +1; 'R' or 'B' would make
// the margin negative.
constexpr PieceEdge kStripVMargins[4] = {E('L'), In('L', 0, 'h'), E('L'), In('L', 1, 'h')};
constexpr PieceEdge kStripHMargins[4] = {In('L', 0, 'w'), E('L'), In('L', 1, 'w'), E('L')};

}  // namespace

// Keeps only the pointer to places, so the table must outlive the object; the tables above are
// static.
template <int N>
WObjectPieces<N>::WObjectPieces(const std::array<Image*, N>& images, int required,
                                const PiecePlace* places, int placeCount)
    : places_(places), placeCount_(placeCount) {
  status = kWObjectFailed;
  if (!LibraryInitialised()) {
    status = kWObjectNoLibrary;
    return;
  }
  for (int i = 0; i < N; ++i) {
    if (images[i] == nullptr) continue;
    auto bitmap = std::make_unique<WObjectBitmap>(images[i]);
    // A bitmap that failed is dropped here, so a non-null piece is one that was made successfully.
    if (bitmap->IsOK()) pieces[i] = std::move(bitmap);
  }
  for (int i = 0; i < required; ++i)
    if (!pieces[i]) return;
  status = kWObjectOk;
}

template <int N>
std::int32_t WObjectPieces<N>::Resolve(const PieceEdge& edge, const Rect& r) const {
  const std::int32_t base = edge.side == 'L'   ? r.left
                            : edge.side == 'T' ? r.top
                            : edge.side == 'R' ? r.right
                                               : r.bottom;
  // Margins does not check the status, so a piece may be null here; its margin then adds nothing.
  if (edge.sign == 0 || !pieces[edge.piece]) return base;
  const WObjectBitmap& p = *pieces[edge.piece];
  return base + edge.sign * (edge.size == 'w' ? p.width : p.height);
}

// In a frame at (0, 0, 100, 60) with top corners 10 wide and a top edge 8 high, the top edge fills
// (10, 0, 90, 8).
template <int N>
void WObjectPieces<N>::Draw(DeviceContext dc, std::int32_t left, std::int32_t top,
                            std::int32_t right, std::int32_t bottom) const {
  if (status != kWObjectOk || dc == nullptr) return;
  const Rect r(left, top, right, bottom);
  for (int i = 0; i < placeCount_; ++i) {
    const PiecePlace& place = places_[i];
    if (!pieces[place.piece]) continue;
    pieces[place.piece]->Draw(dc, Resolve(place.left, r), Resolve(place.top, r),
                              Resolve(place.right, r), Resolve(place.bottom, r));
  }
}

template <int N>
Rect WObjectPieces<N>::Margins(const PieceEdge (&sides)[4]) const {
  std::int32_t out[4];
  for (int i = 0; i < 4; ++i) out[i] = Resolve(sides[i], Rect());
  return Rect(out[0], out[1], out[2], out[3]);
}

// The member templates are defined in this source file, so these instantiations provide them to
// other files that call Draw.
template class WObjectPieces<9>;
template class WObjectPieces<4>;
template class WObjectPieces<3>;

WObjectFrame9::WObjectFrame9(Image* topLeft, Image* top, Image* topRight, Image* left,
                             Image* right, Image* bottomLeft, Image* bottom, Image* bottomRight,
                             Image* centre)
    : WObjectPieces<9>({topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight, centre},
                       8, kFrame9, int(std::size(kFrame9))) {}

Rect WObjectFrame9::GetMargins() const { return Margins(kFrame9Margins); }

WObjectStrip4::WObjectStrip4(Image* topLeft, Image* topRight, Image* bottomLeft,
                             Image* bottomRight)
    : WObjectPieces<4>({topLeft, topRight, bottomLeft, bottomRight}, 4, kStrip4,
                       int(std::size(kStrip4))) {}

WObjectStripV::WObjectStripV(Image* top, Image* bottom, Image* middle)
    : WObjectPieces<3>({top, bottom, middle}, 2, kStripV, int(std::size(kStripV))) {}

Rect WObjectStripV::GetMargins() const { return Margins(kStripVMargins); }

WObjectStripH::WObjectStripH(Image* left, Image* right, Image* middle)
    : WObjectPieces<3>({left, right, middle}, 2, kStripH, int(std::size(kStripH))) {}

Rect WObjectStripH::GetMargins() const { return Margins(kStripHMargins); }
