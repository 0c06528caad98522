// Renderer cost for a scene of 2,000 objects sharing a few meshes and materials.
//   BM_BuildBatches: culling + grouping + instance records for one camera (pure CPU).
//   BM_RenderFrame/<quality>: a whole frame (with a HUD text) on the offscreen GL context, finished with
//   a read-back of the image so GPU work is inside the timing.
// Counters report draw calls after batching, items drawn/culled, triangles and heap
// allocations per frame.

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/alloc_counter.h"
#include "engine/platform/window.h"
#include "engine/render/draw_batcher.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"

namespace dm {
namespace {

constexpr int kObjects = 2000;

// A 50 x 40 yard of objects around the origin; about a third lies behind the camera.
glm::mat4 Placement(int i) {
  const float x = static_cast<float>(i % 50) * 3.0f - 75.0f;
  const float z = static_cast<float>(i / 50) * 3.0f - 80.0f;
  glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.5f, z));
  return glm::rotate(m, static_cast<float>(i) * 0.37f, glm::vec3(0, 1, 0));
}

CameraView BenchCamera() {
  CameraView c;
  c.SetWorld(glm::inverse(glm::lookAt(glm::vec3(0, 12, 30), glm::vec3(0, 0, -20), glm::vec3(0, 1, 0))));
  c.farPlane = 300.0f;
  return c;
}

void BM_BuildBatches(benchmark::State& state) {
  std::vector<MeshCullInfo> meshes(4);
  for (std::size_t i = 1; i < 4; ++i) meshes[i] = {{0, 0, 0}, 0.9f, 12u * static_cast<std::uint32_t>(i), true};
  std::vector<MaterialPassInfo> materials(5, {false, true, true});
  std::vector<DrawItem> items;
  for (int i = 0; i < kObjects; ++i)
    items.push_back({MeshHandle{static_cast<std::uint32_t>(1 + i % 3)},
                     MaterialHandle{static_cast<std::uint32_t>(1 + i % 4)}, Placement(i)});
  const CameraView cam = BenchCamera();
  const Frustum frustum(cam.Projection(16.0f / 9.0f) * cam.view);
  DrawBatcher batcher;
  for (auto _ : state) {
    batcher.Build(items, meshes, materials, frustum, ~0u, PassKind::Camera, cam.Position());
    benchmark::DoNotOptimize(batcher.Instances().data());
  }
  state.counters["batches"] = static_cast<double>(batcher.Batches().size());
  state.counters["visible"] = batcher.Stats().visible;
  state.counters["culled"] = batcher.Stats().culled;
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BuildBatches);

struct GlScene {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  Frame frame;
  std::string error;
};

GlScene& Scene() {
  static GlScene s = [] {
    GlScene g;
    WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.vsync = false;
    g.window = Window::Create(o, &g.error);
    if (!g.window) return g;
    g.renderer = Renderer::Create(QualityLevel(0), &g.error);
    if (!g.renderer) return g;
    Renderer& r = *g.renderer;
    const MeshHandle meshes[3] = {r.CreateMesh(MakeBox({1, 1, 1})), r.CreateMesh(MakeRoundedBox({1, 1, 1}, 0.1f, 2)),
                                  r.CreateMesh(MakeCylinder(0.5f, 1.0f, 16))};
    MaterialHandle materials[4];
    const Colour colours[4] = {
        {0.8f, 0.4f, 0.2f, 1}, {0.2f, 0.4f, 0.8f, 1}, {0.9f, 0.85f, 0.5f, 1}, {0.6f, 0.6f, 0.6f, 1}};
    for (int i = 0; i < 4; ++i) {
      Material m;
      m.colour = colours[i];
      materials[i] = r.CreateMaterial(m);
    }
    Material groundMat;
    groundMat.colour = {0.5f, 0.65f, 0.4f, 1};
    g.frame.items.push_back({r.CreateMesh(MakePlane({200, 200})), r.CreateMaterial(groundMat), glm::mat4(1.0f)});
    for (int i = 0; i < kObjects; ++i) g.frame.items.push_back({meshes[i % 3], materials[i % 4], Placement(i)});
    g.frame.cameras.push_back(BenchCamera());
    return g;
  }();
  return s;
}

void BM_RenderFrame(benchmark::State& state) {
  GlScene& s = Scene();
  if (!s.renderer) {
    state.SkipWithError(("no GL context: " + s.error).c_str());
    return;
  }
  s.renderer->SetSettings(QualityLevel(static_cast<int>(state.range(0))));
  s.renderer->Render(s.frame, 640, 360);  // warm-up: the driver compiles shader variants lazily
  s.renderer->ReadPixels();
  long long allocations = 0;
  TextStyle hud;
  hud.size = 20.0f;
  for (auto _ : state) {
    const long long before = AllocationCount();
    s.renderer->Ui().DrawText("DUNMORAVEL  42 km/h\nCargo 7.5 t", {10, 10}, hud);
    s.renderer->Render(s.frame, 640, 360);
    allocations += AllocationCount() - before;
    // Reading back forces the frame to finish, so the timing includes the GPU (llvmpipe) work.
    benchmark::DoNotOptimize(s.renderer->ReadPixels().rgba.data());
  }
  const RenderStats& st = s.renderer->Stats();
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["shadow_draws"] = st.shadowDrawCalls;
  state.counters["items_drawn"] = st.itemsDrawn;
  state.counters["items_culled"] = st.itemsCulled;
  state.counters["triangles"] = static_cast<double>(st.triangles);
  // A steady scene should allocate nothing per frame (operator new only; the driver's own
  // mallocs are not ours to count).
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenderFrame)->DenseRange(0, kQualityLevelCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dm
