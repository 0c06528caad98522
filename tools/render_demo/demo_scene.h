#pragma once
// The render demo's test scene: a splat-mapped terrain, boxes, a wheel, a sphere and friends, skid marks,
// dust, a top-down mini-map drawn into a texture, and a title in the 2D layer.

#include "engine/render/renderer.h"

namespace dm::demo {

struct DemoScene {
  Frame frame;
  RenderTargetHandle miniMap;
  TextureHandle ring;
};

// Creates the meshes and materials in `renderer` and fills the frame for a width x height view.
DemoScene BuildDemoScene(Renderer& renderer);
// Queues the 2D layer (title, mini-map frame) for one frame.
void DrawDemoOverlay(Renderer& renderer, const DemoScene& scene, int width, int height);

}  // namespace dm::demo
