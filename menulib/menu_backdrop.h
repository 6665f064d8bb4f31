// The two screen-wide draws of every menu: the background, and the overlay
// drawn additively over it. Both breathe slightly beyond the 640 x 480
// screen, drift their inner seams and carry slow sine-wave colours: the top
// left follows the base fade, the top right and bottom left gain colour with
// the detail fade, the bottom right stays black.
#pragma once

class RenderDevice;
class TiledPicture;

// t is the screen's animation clock. Each draws in screen space, flushes and
// restores 3D drawing. Nothing without a device or picture.
void DrawMenuBackground(RenderDevice* device, TiledPicture* picture, float baseFade,
                        float detailFade, float t);
void DrawMenuOverlay(RenderDevice* device, TiledPicture* picture, float baseFade,
                     float detailFade, float t);
