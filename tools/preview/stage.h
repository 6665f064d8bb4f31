// Draws the data set's models and fonts through the renderer module, one
// 640 x 480 frame at a time, onto contact sheets.
#pragma once
#include <string>
#include <vector>

#include "engine/math/vec3.h"

class Font;
class Model3DS;
class RenderDevice;

namespace preview {

class ContactSheet;

class Stage {
 public:
  explicit Stage(RenderDevice* device) : device_(device) {}
  RenderDevice* Device() const { return device_; }

  // Uploads the model's textures and draws its scene from eye towards target
  // with the given ambient light.
  void Draw(Model3DS& model, const Vec3& eye, const Vec3& target, float farZ, float ambient, ContactSheet& sheet);
  // Draws the model filling the frame, seen from `turn` radians about its
  // vertical axis and somewhat from above.
  void DrawFramed(Model3DS& model, float turn, ContactSheet& sheet);
  // Draws the menus' icon scene as it stands (icons placed by the caller).
  void DrawIconScene(ContactSheet& sheet);
  // Prints each font's text on its own line over a dark background.
  void Print(const std::vector<Font*>& fonts, const std::vector<std::string>& texts, ContactSheet& sheet);

 private:
  void Grab(ContactSheet& sheet);
  RenderDevice* device_;
};

}  // namespace preview
