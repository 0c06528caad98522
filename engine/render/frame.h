#pragma once
// One frame described as plain data: cameras, the sun, ambient light, fog and what to draw.
// The caller owns the Frame and may keep it between frames (clear and refill the vectors) so a
// steady scene allocates nothing per frame.

#include <cstdint>
#include <vector>

#include "engine/render/render_types.h"

namespace dm {

struct CameraView {
  glm::mat4 view{1.0f};       // world -> camera; see SetWorld for the inverse form
  float fieldOfView = 60.0f;  // vertical, degrees (perspective)
  bool orthographic = false;
  float orthographicSize = 10.0f;  // half the view height in world units (orthographic)
  float nearPlane = 0.1f;
  float farPlane = 1000.0f;
  RectF viewport{0, 0, 1, 1};  // fraction of the target, origin bottom-left
  Colour clearColour{0.55f, 0.7f, 0.85f, 1.0f};
  bool clearColourBuffer = true;            // false: draw over what earlier cameras left (depth cleared)
  RenderTargetHandle target{};              // none: the screen
  int depth = 0;                            // cameras draw in increasing depth
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // items draw when (item.layers & mask) != 0
  bool fog = true;
  bool sky = true;  // draw Frame::sky (when enabled) instead of clearColour

  // Places the camera by its world matrix (position and orientation; looks down its -z).
  void SetWorld(const glm::mat4& world);
  glm::vec3 Position() const;
  glm::mat4 Projection(float aspect) const;
  // Aspect of this camera's viewport on a width x height target.
  float Aspect(int width, int height) const;
  // World point -> pixels on a width x height target (origin top-left, y down), z = distance in
  // front of the camera (negative: behind it, so not on screen).
  glm::vec3 WorldToScreen(glm::vec3 world, int width, int height) const;
  // The ray from the camera through a pixel (origin top-left): origin and unit direction.
  void ScreenRay(glm::vec2 pixel, int width, int height, glm::vec3* origin, glm::vec3* direction) const;
};

struct SunLight {
  glm::vec3 direction{-0.4f, -1.0f, -0.3f};  // the way the light travels (from the sun down)
  Colour colour{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 1.0f;
  bool castShadows = true;
};

enum class FogMode { None, Linear, Exponential, ExponentialSquared };

struct Fog {
  FogMode mode = FogMode::None;
  Colour colour{0.7f, 0.78f, 0.85f, 1.0f};
  float start = 50.0f;     // linear
  float end = 400.0f;      // linear
  float density = 0.005f;  // exponential modes
};

struct DrawItem {
  MeshHandle mesh{};
  MaterialHandle material{};
  glm::mat4 model{1.0f};
  std::uint32_t layers = 1u;  // bit mask tested against CameraView::cullingMask
  bool castShadows = true;    // and the material's flag
};

// Camera-facing quads from a CPU particle list.
struct Particle {
  glm::vec3 position{0.0f};
  float size = 1.0f;  // full width in world units
  Colour colour{1.0f};
  float rotation = 0.0f;  // radians, around the view axis
};

struct ParticleBatch {
  TextureHandle texture{};  // none: a soft round dot
  bool additive = false;
  std::uint32_t layers = 1u;
  std::vector<Particle> particles;
};

// A strip on a surface (skid marks): consecutive points joined into a ribbon `width` wide,
// lying across `normal`; `alpha` fades it along its length.
struct TrailPoint {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float width = 0.3f;
  float alpha = 1.0f;
};

struct Trail {
  Colour colour{0.1f, 0.1f, 0.1f, 0.6f};
  TextureHandle texture{};
  std::uint32_t layers = 1u;
  std::vector<TrailPoint> points;
};

// A gradient sky drawn behind everything by cameras that clear their colour. The sky package
// sets these; keep `horizon` close to the fog colour so distant ground melts into it.
struct Sky {
  bool enabled = false;  // false: cameras show their clear colour
  Colour zenith{0.33f, 0.55f, 0.84f, 1.0f};
  Colour horizon{0.76f, 0.85f, 0.92f, 1.0f};
  Colour ground{0.5f, 0.52f, 0.5f, 1.0f};  // below the horizon line
  float sunDiscDegrees = 0.0f;             // angular radius of a sun disc in the sun's direction; 0: none
  Colour sunDisc{1.0f, 0.97f, 0.86f, 1.0f};
};

struct Frame {
  std::vector<CameraView> cameras;
  SunLight sun;
  Colour ambient{0.42f, 0.46f, 0.52f, 1.0f};       // from the sky (upward-facing surfaces)
  Colour groundAmbient{0.3f, 0.28f, 0.25f, 1.0f};  // bounce light (downward-facing surfaces)
  Fog fog;
  Sky sky;
  std::vector<DrawItem> items;
  std::vector<ParticleBatch> particles;
  std::vector<Trail> trails;
};

}  // namespace dm
