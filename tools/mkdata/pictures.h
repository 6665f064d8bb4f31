// The data kit's pictures: menu backgrounds and overlays, the splash pair,
// skies, the chrome environment map and logo pictures, and body skins.
#pragma once
#include <string>
#include <vector>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/glyph_strips.h"
#include "tools/mkdata/sounds.h"

namespace mkdata {

// The lettering of the game's name on the splash and the box.
StripStyle TitleStyle(int pixelSize);

writers::Bytes Jpeg(const Canvas& c, int quality = 90);
writers::Bytes JpegGrey(const Canvas& c, int quality = 95);

std::vector<NamedFile> MakeMenuPictures();    // menu.dat: the 15 table pictures and img01/img11
std::vector<NamedFile> MakeSplash();          // data/mnu/splashe.jpg, splasha.jpg
std::vector<NamedFile> MakeSkies();           // graphics.dat: skybox/...
// The two pictures the dome's slices alternate between (images 1 and 2, or 3
// and 4): the halves of one panorama that wraps round, so every seam joins.
std::vector<Canvas> SkyPictures(std::uint32_t zenith, std::uint32_t horizon, std::uint32_t cloud,
                                std::uint32_t seed);
Canvas MakeEnvironmentMap();                  // chrome reflections (env.jpg, chrome.jpg)
// The colour a menu icon is painted in, under its chrome reflections.
Canvas MakeIconPaint(std::uint32_t rgb, std::uint32_t seed);
Canvas MakeCornerLogo();                      // logodown.jpg: drawn additively, black is invisible
Canvas MakeBackdropTile(std::uint32_t seed);  // kestrava.bmp, tiled 3 x 3
// A body skin for a team colour (0xRRGGBB shirt) and a style seed.
Canvas MakeBodySkin(std::uint32_t shirt, std::uint32_t seed, bool woman);

}  // namespace mkdata
