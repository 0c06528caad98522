#pragma once
// Small value types shared by the renderer's public headers: resource handles and rectangles.
// Handles are plain ids (0 = none) so scene components can copy and store them freely; the
// renderer owns the GPU objects behind them.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

namespace dm {

template <typename Tag>
struct Handle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Handle a, Handle b) { return a.id == b.id; }
  friend bool operator!=(Handle a, Handle b) { return a.id != b.id; }
  friend bool operator<(Handle a, Handle b) { return a.id < b.id; }
};

struct MeshTag {};
struct MaterialTag {};
struct TextureTag {};
struct RenderTargetTag {};
struct FontTag {};

using MeshHandle = Handle<MeshTag>;
using MaterialHandle = Handle<MaterialTag>;
using TextureHandle = Handle<TextureTag>;
using RenderTargetHandle = Handle<RenderTargetTag>;
using FontHandle = Handle<FontTag>;

// Axis-aligned rectangle: origin (x, y) and size (w, h). In the 2D layer the units are
// framebuffer pixels with y down; for camera viewports they are 0..1 fractions with y up.
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
};

// Colours are sRGB-encoded RGBA in 0..1 (as a colour picker shows them); lighting converts.
using Colour = glm::vec4;

}  // namespace dm

template <typename Tag>
struct std::hash<dm::Handle<Tag>> {
  std::size_t operator()(dm::Handle<Tag> h) const noexcept { return h.id; }
};
