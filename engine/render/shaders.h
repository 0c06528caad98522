#pragma once
// GLSL sources. Written for "#version 330 core" and kept inside what GLSL ES 3.00 offers
// (explicit attribute/output locations, no uniform blocks, no integer textures, precision
// statements behind GL_ES) so an Android build only swaps the version line.

namespace dm::shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kBillboardVertex;  // particles and trails (pre-built world vertices)
extern const char* const kBillboardFragment;
extern const char* const kSkyVertex;  // full-screen triangle from gl_VertexID
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace dm::shaders
