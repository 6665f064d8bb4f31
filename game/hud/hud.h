// The head-up display: the coloured square the scoreboard and the ticker
// draw beside their lines.
#pragma once

class Material;
class RenderDevice;

// A w x h square at (x, y) in screen pixels, colour (r, g, b) at half alpha,
// its third corner half as bright, drawn additively in 2D. Always 1.
int DrawColouredSquare(RenderDevice* device, float x, float y, float w, float h, float r, float g,
                       float b);

// The one material the squares are drawn with.
Material& SquareMaterial();
