#pragma once
// The scene components that make pictures: MeshRenderer (a mesh with a
// shared material), Camera, Light (the sun) and RenderEnvironment (ambient
// light, fog and sky of the scene). The render system reads them each frame;
// they hold only data, so headless runs keep them without a renderer.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/live_list.h"
#include "engine/data/type_registry.h"
#include "engine/graphics/graphics_assets.h"
#include "engine/render/frame.h"

namespace dm {

class MeshRenderer : public Component {
  DM_COMPONENT(MeshRenderer)
 public:
  static void Register(TypeBuilder<MeshRenderer>& t);
  MeshRef mesh;
  MaterialRef material;  // shared: changing it changes every user
  bool castShadows = true;
  void OnEnable() override { LiveList<MeshRenderer>::Add(this); }
  void OnDisable() override { LiveList<MeshRenderer>::Remove(this); }
};

class Camera : public Component {
  DM_COMPONENT(Camera)
 public:
  static void Register(TypeBuilder<Camera>& t);
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport x, y, width, height as fractions; origin bottom-left
  int depth = 0;                           // cameras draw in increasing depth
  glm::vec4 clearColor{0.55f, 0.7f, 0.85f, 1.0f};
  bool clearColorBuffer = true;
  bool orthographic = false;
  float orthographicSize = 10.0f;
  RenderTextureRef targetTexture;  // null: the screen
  int cullingMask = -1;            // layers drawn (bit per layer)
  void OnEnable() override { LiveList<Camera>::Add(this); }
  void OnDisable() override { LiveList<Camera>::Remove(this); }
  // The first enabled camera drawing to the screen, by depth.
  static Camera* main();
};

// A directional light: the sun. It shines along its object's forward (-z).
class Light : public Component {
  DM_COMPONENT(Light)
 public:
  static void Register(TypeBuilder<Light>& t);
  glm::vec4 color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  void OnEnable() override { LiveList<Light>::Add(this); }
  void OnDisable() override { LiveList<Light>::Remove(this); }
};

enum class FogKind { None = 0, Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderEnvironment : public Component {
  DM_COMPONENT(RenderEnvironment)
 public:
  static void Register(TypeBuilder<RenderEnvironment>& t);
  glm::vec4 ambientColor{0.42f, 0.46f, 0.52f, 1.0f};
  glm::vec4 groundAmbientColor{0.3f, 0.28f, 0.25f, 1.0f};
  FogKind fogMode = FogKind::None;
  glm::vec4 fogColor{0.7f, 0.78f, 0.85f, 1.0f};
  float fogStart = 50.0f;
  float fogEnd = 400.0f;
  float fogDensity = 0.005f;
  bool sky = false;
  glm::vec4 skyZenith{0.33f, 0.55f, 0.84f, 1.0f};
  glm::vec4 skyHorizon{0.76f, 0.85f, 0.92f, 1.0f};
  glm::vec4 skyGround{0.5f, 0.52f, 0.5f, 1.0f};
  float sunDiscDegrees = 0.0f;
  void OnEnable() override { LiveList<RenderEnvironment>::Add(this); }
  void OnDisable() override { LiveList<RenderEnvironment>::Remove(this); }
};

// A strip laid on surfaces (skid marks): code appends points, the render
// system draws them as one fading ribbon.
class TrailStrip : public Component {
  DM_COMPONENT(TrailStrip)
 public:
  static void Register(TypeBuilder<TrailStrip>& t);
  glm::vec4 color{0.1f, 0.1f, 0.1f, 0.6f};
  float width = 0.3f;
  std::vector<TrailPoint> points;
  void AddPoint(const glm::vec3& position, const glm::vec3& normal, float alpha) {
    points.push_back({position, normal, width, alpha});
  }
  void OnEnable() override { LiveList<TrailStrip>::Add(this); }
  void OnDisable() override { LiveList<TrailStrip>::Remove(this); }
};

void RegisterGraphicsTypes();

}  // namespace dm
