// The chrome look of menu icons and logos: angle-weighted smooth vertex
// normals, and environment-map texture coordinates computed each frame from
// the mesh's view-space normals. The environment texture itself is the second
// texture of the mesh's materials, set by the caller.
#pragma once
#include <cstdint>

class CameraNode;
class MeshNode;
struct Matrix4;
struct Vec3;

// Replaces the vertex normals of the node's mesh: each vertex gets the sum of
// the normals of the faces using it, each weighted by the corner's angle,
// normalised. A vertex no face uses keeps the zero normal. Nothing for a null
// node or mesh.
void SmoothNormals(MeshNode* node);

// Writes chrome texture coordinates, from the vertex normals seen by the
// camera, into every vertex's first coordinates and into face coordinate set
// uvSet of the node's mesh (0 first, 1 second, any other value none), with
// vOffset added to v in the faces only. local and position place the node;
// the camera's local matrix and position give the view. Nothing when any
// pointer is null.
void ChromeMapMesh(const Matrix4* local, const Vec3* position, MeshNode* node,
                   const CameraNode* camera, std::int32_t uvSet, float vOffset);
