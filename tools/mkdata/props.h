// Models other than bodies and arenas: menu icons, the logo models, the
// product box, pellet, splat plane, flag and the three rifles.
#pragma once
#include <vector>

#include "tools/mkdata/probes.h"
#include "tools/mkdata/sounds.h"

namespace mkdata {

// menu.dat: 3dicons/*.3ds, gameicon/*.3ds and their paint pictures; probes
// of how the arrows and bodies stand before the icon camera.
std::vector<NamedFile> MakeMenuIcons(Probes* probes);
std::vector<NamedFile> MakeLogoModels();  // menufx.dat: ks3dlogo/3dlogo.3ds, orvalogo/orvanthe.3ds
// data/mnu/publish/package.3ds and its cover; probes of the cover's faces and the box.
std::vector<NamedFile> MakeProductBox(Probes* probes);
std::vector<NamedFile> MakeMatchModels(); // graphics.dat: models/splot.3ds, flag00.3ds, flag.pvf, red.JPG, blue.JPG
std::vector<NamedFile> MakeSplatPlane();  // bitmaps.dat: bitmaps/bullets/plane.3ds
// graphics.dat: models/{pumpgun,co2agun,co2bgun}/..., with probes of their skins.
std::vector<NamedFile> MakeRifles(Probes* probes);

}  // namespace mkdata
