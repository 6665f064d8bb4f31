// Sprites with alpha: the head-up display, the crosshair, paint splats, the
// animated mouse pointer, the logo floor shadow and the product box badge.
#pragma once
#include <vector>

#include "tools/mkdata/sounds.h"

namespace mkdata {

std::vector<NamedFile> MakeHudSprites();      // bitmaps.dat: bitmaps/hud/...
std::vector<NamedFile> MakeMatchSprites();    // bitmaps.dat: chair.tga, bullets/s*.tga
std::vector<NamedFile> MakePointerFrames();   // menu.dat: menu/pointer/point001..032.tga
writers::Bytes MakeLogoShadow();              // menufx.dat: */shadow.tga
writers::Bytes MakeBoxBadge();                // data/mnu/publish/bs.tga

}  // namespace mkdata
