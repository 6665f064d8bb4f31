/*
 * Sets up a quad with two blank corners around either a material made here for the texture or one
 * lent by the caller.
 */
#include "engine/textured_quad.h"

#include "engine/material.h"

namespace {
RenderVertex BlankCorner() {
  RenderVertex v;
  v.position = Vec3(0.0f, 0.0f, 0.0f);
  v.normal = Vec3(0.0f, 0.0f, 0.0f);
  v.r = v.g = v.b = v.a = 1.0f;
  v.uv0 = Vec2(0.0f, 0.0f);
  v.uv1 = Vec2(0.0f, 0.0f);
  return v;
}
}  // namespace

TexturedQuad::TexturedQuad(Texture* texture)
    : material(new Material), topLeft(BlankCorner()), bottomRight(BlankCorner()),
      ownsMaterial_(true) {
  material->texture = texture;
}

TexturedQuad::TexturedQuad(Material* material_)
    : material(material_), topLeft(BlankCorner()), bottomRight(BlankCorner()) {}

TexturedQuad::~TexturedQuad() {
  // Only the texture constructor sets ownsMaterial_, so a lent material is left to its owner.
  if (ownsMaterial_) delete material;
}
