#pragma once
// The renderer: owns meshes, materials, textures, render targets and fonts behind handles, and
// draws a Frame (plain data, see frame.h) plus the 2D layer into the current GL context.
//
// Contract:
//  - Create() needs an OpenGL 3.3 core context current on the calling thread (dm::Window makes
//    one) and returns nullptr with an error when shaders or framebuffers cannot be made.
//  - Render() draws every camera in increasing depth (screen cameras into an internal
//    multisampled image that is then resolved), draws the 2D layer on top, copies the result
//    to the window's framebuffer and clears the 2D layer. Swap the window afterwards.
//  - ReadPixels() returns the last resolved frame (3D + 2D), independent of the swap.
//  - Stats() describes the last Render() call.
//  - Handles stay valid until destroyed; using a destroyed or unknown handle draws nothing.
//  - Destroy the renderer before the window: its GL objects need the context to be freed.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/frame.h"
#include "engine/render/image.h"
#include "engine/render/layer_2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/quality.h"

namespace dm {

struct RenderStats {
  std::uint32_t drawCalls = 0;  // every glDraw* of the frame (shadow, cameras, 2D)
  std::uint32_t shadowDrawCalls = 0;
  std::uint32_t uiDrawCalls = 0;
  std::uint32_t itemsDrawn = 0;    // item draws that passed culling, over all cameras
  std::uint32_t itemsCulled = 0;   // item draws dropped by frustum culling, all cameras
  std::uint32_t invalidItems = 0;  // items with an unknown mesh or material handle
  std::uint64_t triangles = 0;     // scene triangles drawn by cameras (not shadows)
  std::uint32_t cameras = 0;
  std::uint32_t particles = 0;
};

struct TextureOptions {
  bool repeat = true;  // false: clamp to edge
  bool mipmaps = true;
  bool nearest = false;  // pixel-art sampling
};

// A model made of parts, each a mesh with its own material, placed relative to the model.
struct ModelPart {
  MeshHandle mesh{};
  MaterialHandle material{};
  glm::mat4 transform{1.0f};
  std::string name;
};

struct Model {
  std::vector<ModelPart> parts;
  Bounds bounds;  // over all parts, model space
};

class Renderer {
 public:
  static std::unique_ptr<Renderer> Create(const RenderSettings& settings, std::string* error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void SetSettings(const RenderSettings& settings);
  const RenderSettings& Settings() const;
  // MSAA samples actually used (the requested count clamped to the driver's maximum).
  int EffectiveMsaa() const;

  // Meshes. An invalid MeshData (see MeshData::Validate) gives none and *error.
  MeshHandle CreateMesh(const MeshData& mesh, std::string* error = nullptr);
  void DestroyMesh(MeshHandle mesh);
  Bounds MeshBounds(MeshHandle mesh) const;

  // Materials are shared and edited in place; nullptr for an unknown handle.
  MaterialHandle CreateMaterial(const Material& material = {});
  Material* GetMaterial(MaterialHandle material);
  void DestroyMaterial(MaterialHandle material);

  // Textures from RGBA images, or from PNG/JPEG bytes (decoded with the size checks of image.h).
  TextureHandle CreateTexture(const PixelImage& image, const TextureOptions& options = {});
  TextureHandle CreateTexture(std::span<const std::uint8_t> encoded, const std::string& name, std::string* error,
                              const TextureOptions& options = {});
  bool UpdateTexture(TextureHandle texture, const PixelImage& image);
  glm::ivec2 TextureSize(TextureHandle texture) const;
  void DestroyTexture(TextureHandle texture);

  // Render targets: cameras whose `target` is set draw into its texture, which materials and
  // the 2D layer can then show (mirrors, a mini-map). The texture handle lives as long as the
  // target; it shows the previous frame's picture if sampled by an earlier camera.
  RenderTargetHandle CreateRenderTarget(int width, int height);
  TextureHandle RenderTargetTexture(RenderTargetHandle target) const;
  void DestroyRenderTarget(RenderTargetHandle target);

  FontHandle LoadFont(const std::string& path, std::string* error);
  FontHandle DefaultFont(bool bold = false);

  // glTF 2.0 (.gltf or .glb): meshes with their base colours and base colour textures.
  std::optional<Model> LoadModel(const std::string& path, std::string* error);

  Layer2D& Ui();

  // Draws the frame at width x height framebuffer pixels (the window's drawable size).
  void Render(const Frame& frame, int width, int height);
  const RenderStats& Stats() const;

  PixelImage ReadPixels() const;
  bool SaveScreenshot(const std::string& path, std::string* error) const;
  // The pixels of a texture (rows top to bottom as uploaded; render targets upright), e.g. to
  // save a mini-map with WritePng. Empty for an unknown handle.
  PixelImage ReadTexture(TextureHandle texture) const;
  // Why the last Render() drew nothing (framebuffers could not be made); empty when it drew.
  const std::string& LastError() const;

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dm
