// The material menu pictures are drawn with: smooth, two-sided, white, alpha
// 1, holding the picture's texture, with the given blend pair.
#pragma once
#include <cstdint>

class Material;
class Texture;

// A new material (null without memory); the caller deletes it.
Material* NewPictureMaterial(Texture* texture, std::int32_t sourceBlend, std::int32_t destBlend);
