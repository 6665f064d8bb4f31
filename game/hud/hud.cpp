#include "game/hud/hud.h"

#include "engine/material.h"
#include "engine/render_device.h"

Material& SquareMaterial() {
  static Material material;
  return material;
}

int DrawColouredSquare(RenderDevice* device, float x, float y, float w, float h, float r, float g,
                       float b) {
  if (device == nullptr) return 1;
  Material& m = SquareMaterial();
  m.SetBlend(kBlendSrcAlpha, kBlendOne);
  m.SetShading(kShadingSmooth);
  m.SetTransparency(1);
  m.alpha = 0.5f;
  m.texture = nullptr;
  m.colour[0] = r, m.colour[1] = g, m.colour[2] = b;
  m.colour2[0] = m.colour2[1] = m.colour2[2] = 1.0f;
  m.flags |= kMaterialTwoSided;
  device->SetRenderState(kStateScreenSpace, 0);
  const float corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  RenderVertex v[4];
  for (int i = 0; i < 4; ++i) {
    const float shade = i == 2 ? 0.5f : 1.0f;
    v[i].position = Vec3(corners[i][0], corners[i][1], 1.0f);
    v[i].normal = Vec3(0.0f, 0.0f, 0.0f);
    v[i].r = r * shade;
    v[i].g = g * shade;
    v[i].b = b * shade;
    v[i].a = 0.5f;
    v[i].uv0 = v[i].uv1 = Vec2(0.0f, 0.0f);
  }
  device->SetMaterial(&m);
  device->DrawPolygon(v, 4);
  device->SetRenderState(kStateScreenSpace, 1);
  return 1;
}
