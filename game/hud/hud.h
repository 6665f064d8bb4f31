// The head-up display: the sprites of the bottom-right box (back plate,
// rifle picture, clock box, gas meter, flag icons, empty-magazine warning),
// and the coloured square the scoreboard and the ticker draw beside their
// lines.
#pragma once
#include <cstdint>

class Log;
class Material;
class RenderDevice;
class TextureList;
class TexturedQuad;

// The ten HUD sprites, by index into FirstPersonGun::hud.
enum HudSprite : int {
  kHudBackPlate = 0,
  kHudRifle = 1,
  kHudSecondPicture = 2,  // gas rifles only; never drawn
  kHudThirdPicture = 3,   // never drawn
  kHudEmptyWarning = 4,
  kHudClockBox = 5,
  kHudRedFlag = 6,
  kHudBlueFlag = 7,
  kHudGasBack = 8,
  kHudGasMeter = 9,
  kHudSprites = 10,
};

// The HUD box: (W - 106, H - 174) to (W - 5, H - 5); the gas meter inside
// it from (W - 95, H - 96) to (W - 84, H - 61), 35 pixels tall.
inline constexpr int kHudBoxLeft = 106, kHudBoxTop = 174, kHudBoxRight = 5, kHudBoxBottom = 5;
inline constexpr float kGasMeterHeight = 35.0f;

// Makes the HUD sprites of a gun kind into hud[]: textures from the list
// (flags 0, converted to format 17; every path loaded goes to the log),
// rectangles for a width x height display, blended materials. The second
// picture is made for the gas rifles only.
void LoadHudSprites(TexturedQuad* (&hud)[kHudSprites], int kind, Log* log, TextureList* textures,
                    int width, int height);
// Deletes the sprites (their textures stay in their list).
void FreeHudSprites(TexturedQuad* (&hud)[kHudSprites]);

// The gas meter for a gas level of 0 to 1: the bar shrinks from the top.
void UpdateGasMeter(TexturedQuad* meter, float level, int width, int height);

// Sets the sprite's material and draws it; nothing for a missing sprite.
void DrawHudSprite(RenderDevice* device, const TexturedQuad* sprite);

// A w x h square at (x, y) in screen pixels, colour (r, g, b) at half alpha,
// its third corner half as bright, drawn additively in 2D. Always 1.
int DrawColouredSquare(RenderDevice* device, float x, float y, float w, float h, float r, float g,
                       float b);

// The one material the squares are drawn with.
Material& SquareMaterial();
