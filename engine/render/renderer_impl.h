#pragma once
// Renderer internals shared by renderer.cpp (resources) and renderer_frame.cpp (drawing).

#include <string>
#include <vector>

#include "engine/render/draw_batcher.h"
#include "engine/render/font_library.h"
#include "engine/render/gl_objects.h"
#include "engine/render/renderer.h"

namespace dm {

struct MeshSlot {
  gl::VertexArray vao;
  gl::Buffer vertices;
  gl::Buffer indices;
  GLsizei indexCount = 0;
  Bounds bounds;
};

struct TextureSlot {
  gl::Texture owned;  // empty for render-target colour textures (owned by the target)
  GLuint id = 0;
  int width = 0, height = 0;
  bool alive = false;
};

struct RenderTargetSlot {
  gl::RenderSurface surface;
  TextureHandle texture;
  bool alive = false;
};

struct MaterialSlot {
  Material material;
  bool alive = false;
};

// Vertex layout of meshes: position, normal, uv, colour (always present; white by default).
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  glm::vec4 colour;
};

struct BillboardVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 colour;
};

// sRGB colour -> linear light (the shaders' 2.2 power).
inline glm::vec3 ToLinear(const Colour& c) {
  return glm::pow(glm::max(glm::vec3(c), glm::vec3(0.0f)), glm::vec3(2.2f));
}

// Fog as the shaders take it: mode (0 none, 1 linear, 2 exp, 3 exp2), start, end, density.
inline glm::vec4 FogUniform(const Fog& fog, bool enabled) {
  const float mode = !enabled                                  ? 0.0f
                     : fog.mode == FogMode::Linear             ? 1.0f
                     : fog.mode == FogMode::Exponential        ? 2.0f
                     : fog.mode == FogMode::ExponentialSquared ? 3.0f
                                                               : 0.0f;
  return {mode, fog.start, fog.end, fog.density};
}

struct Renderer::Impl {
  RenderSettings settings;
  int maxSamples = 0;
  int effectiveMsaa = 0;

  gl::Program scene, shadow, billboard, ui, sky;
  gl::VertexArray emptyVao;  // for the full-screen sky triangle (no attributes)

  // Tables indexed by handle id; index 0 is never used. Ids are not reused, so a stale handle
  // can never reach a newer object.
  std::vector<MeshSlot> meshes{1};
  std::vector<MeshCullInfo> meshCull{1};
  std::vector<MaterialSlot> materials{1};
  std::vector<MaterialPassInfo> materialPass{1};
  std::vector<TextureSlot> textures{1};
  std::vector<RenderTargetSlot> targets{1};

  FontLibrary fonts;
  Layer2D layer{&fonts};
  gl::Texture atlasTexture;
  std::uint64_t atlasVersion = 0;
  int atlasSize = 0;

  gl::Texture white;
  gl::Texture shadowMap;
  gl::Framebuffer shadowFbo;
  int shadowSize = 0;

  gl::RenderSurface msaaSurface;
  gl::RenderSurface resolved;
  int width = 0, height = 0;

  gl::Buffer instanceBuffer;
  gl::VertexArray billboardVao;
  gl::Buffer billboardBuffer;
  gl::VertexArray uiVao;
  gl::Buffer uiBuffer;
  gl::Buffer uiIndices;
  std::size_t uiIndexQuads = 0;

  DrawBatcher batcher;
  bool shadowsThisCamera = false;
  RenderStats stats;
  std::string lastError;

  // Scratch buffers kept between frames so steady frames do not allocate.
  std::vector<BillboardVertex> billboardScratch;
  std::vector<Layer2D::Vertex> uiScratch;
  std::vector<std::uint32_t> uiOrder;
  std::vector<std::size_t> cameraOrder;

  bool BuildPrograms(std::string* error);
  bool EnsureSurfaces(int w, int h, std::string* error);
  void EnsureShadowMap(int size);
  GLuint TextureId(TextureHandle h) const;

  // renderer_frame.cpp
  void RenderFrame(const Frame& frame, int w, int h);
  bool RenderShadows(const Frame& frame, const CameraView& main, glm::mat4& lightViewProjection);
  void RenderCamera(const Frame& frame, const CameraView& cam, int targetW, int targetH, bool haveShadows,
                    const glm::mat4& lightViewProjection, const CameraView* shadowCamera);
  void DrawBatches(bool transparent);
  void DrawSky(const Frame& frame, const glm::mat4& viewProjection);
  void DrawEffects(const Frame& frame, const CameraView& cam, const glm::mat4& viewProjection);
  void DrawLayer2D(int w, int h);
};

}  // namespace dm
