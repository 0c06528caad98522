// Drawing one frame: shadow pass, cameras in depth order (sky, opaque and transparent
// batches), MSAA resolve, then the 2D layer and the copy to the window. Effects (sky,
// trails, particles) are in renderer_effects.cpp, the 2D layer in renderer_ui.cpp.

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/renderer_impl.h"

namespace dm {

namespace {

// Turns a Frame into the picture in the window. RenderFrame prepares surfaces and material flags,
// renders the shadow map when it is wanted, runs RenderCamera for the cameras in depth order, then
// resolves, adds the 2D layer and copies the result out. The shadow pass and the cameras share one
// batcher and one instance buffer: each pass builds, uploads and draws before the next one
// overwrites them. GL state carries over between steps, so their order matters.
void BindInstances(GLuint buffer, std::uint32_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  constexpr GLsizei stride = sizeof(InstanceData);
  // The plain instanced draw call starts at instance 0, so the batch's first instance is built
  // into the attribute pointers instead.
  const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(InstanceData);
  // Four vec4 at bytes 0, 16, 32 and 48 feed locations 4 to 7. InstanceData must keep this layout.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 16));
  // Three vec3 at bytes 64, 76 and 88 feed locations 8 to 10.
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 64 + c * 12));
}

// Replaces the whole buffer store, so draws already issued from it in this frame keep their old
// instances.
void UploadInstances(GLuint buffer, const std::vector<InstanceData>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
               instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
}

struct PixelRect {
  int x, y, w, h;
};

// Rounds the edges rather than the size, so neighbouring viewports meet without a gap or overlap.
// On a 101 pixel wide target, the left half covers 0 to 51 and the right half 51 to 101. Clamping
// can leave an empty rectangle, which RenderCamera skips.
PixelRect ViewportPixels(const RectF& vp, int w, int h) {
  const int x0 = static_cast<int>(std::lround(std::clamp(vp.x, 0.0f, 1.0f) * static_cast<float>(w)));
  const int y0 = static_cast<int>(std::lround(std::clamp(vp.y, 0.0f, 1.0f) * static_cast<float>(h)));
  const int x1 = static_cast<int>(std::lround(std::clamp(vp.x + vp.w, 0.0f, 1.0f) * static_cast<float>(w)));
  const int y1 = static_cast<int>(std::lround(std::clamp(vp.y + vp.h, 0.0f, 1.0f) * static_cast<float>(h)));
  return {x0, y0, x1 - x0, y1 - y0};
}

// How far from the main camera the shadow map reaches; no distance set means the far plane.
float ShadowDistance(const RenderSettings& settings, const CameraView& main) {
  const float d = settings.shadowDistance > 0.0f ? settings.shadowDistance : main.farPlane;
  // Keeps some depth between the near plane and the shadow limit, but never passes the far plane.
  // With near 0.5 and far 100, a setting of 0.2 becomes 1 and a setting of 500 becomes 100.
  return std::min(main.farPlane, std::max(d, main.nearPlane * 2.0f));
}

}  // namespace

void Renderer::Impl::RenderFrame(const Frame& frame, int w, int h) {
  stats = {};
  lastError.clear();
  if (!EnsureSurfaces(w, h, &lastError)) {
    width = height = 0;  // retry next frame
    return;
  }

  // Copied every frame so that edits to a material and its removal reach the batcher. Slot 0 is
  // never used, hence the start at 1.
  for (std::size_t i = 1; i < materials.size(); ++i)
    materialPass[i] = {materials[i].material.transparent, materials[i].material.castShadows, materials[i].alive};

  // Holds indices into frame.cameras, lowest depth first. Depths 1, 0, 1 give the order 1, 0, 2.
  cameraOrder.clear();
  for (std::size_t i = 0; i < frame.cameras.size(); ++i) cameraOrder.push_back(i);
  // Insertion sort: stable, and unlike std::stable_sort it needs no scratch allocation.
  for (std::size_t i = 1; i < cameraOrder.size(); ++i)
    for (std::size_t j = i; j > 0 && frame.cameras[cameraOrder[j]].depth < frame.cameras[cameraOrder[j - 1]].depth; --j)
      std::swap(cameraOrder[j], cameraOrder[j - 1]);

  // The shadow map follows the first camera that draws to the screen.
  const CameraView* main = nullptr;
  // Stays null when every camera draws to a target, and then no shadows are rendered.
  for (std::size_t i : cameraOrder)
    if (!frame.cameras[i].target) {
      main = &frame.cameras[i];
      break;
    }

  // glClear obeys the scissor and the write masks, so these must be reset before the first clear
  // of the frame.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);

  glm::mat4 lightViewProjection(1.0f);
  bool haveShadows = false;
  if (settings.shadows != ShadowQuality::Off && frame.sun.castShadows && frame.sun.intensity > 0.0f && main)
    haveShadows = RenderShadows(frame, *main, lightViewProjection);

  // With multisampling the cameras draw into the MSAA surface, otherwise straight into the
  // resolved one.
  const GLuint screen = msaaSurface.fbo ? msaaSurface.fbo.Id() : resolved.fbo.Id();
  glBindFramebuffer(GL_FRAMEBUFFER, screen);
  glViewport(0, 0, w, h);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // Areas that no camera's viewport covers stay black instead of keeping the last frame.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (std::size_t i : cameraOrder) {
    const CameraView& cam = frame.cameras[i];
    int tw = w, th = h;
    if (cam.target) {
      // A camera whose target is gone is dropped rather than redirected to the screen.
      if (cam.target.id >= targets.size() || !targets[cam.target.id].alive) continue;
      const gl::RenderSurface& s = targets[cam.target.id].surface;
      glBindFramebuffer(GL_FRAMEBUFFER, s.fbo.Id());
      tw = s.width;
      th = s.height;
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, screen);
    }
    RenderCamera(frame, cam, tw, th, haveShadows, lightViewProjection, main);
    ++stats.cameras;
  }

  if (msaaSurface.fbo) {
    // This resolves the samples. It comes before the 2D layer, which draws directly into the
    // resolved surface.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaSurface.fbo.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo.Id());
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  DrawLayer2D(w, h);
  // Entries last for one frame, so they are dropped once drawn.
  layer.Clear();

  // Show it: copy the resolved picture to the window's framebuffer.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved.fbo.Id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fits an orthographic box, seen from the sun, around the part of the main view that receives
// shadows, and draws the casters' depth into it. The matrix it writes is the one RenderCamera
// later passes to the scene shader. It leaves the shadow framebuffer and viewport bound, so the
// caller must set its own.
bool Renderer::Impl::RenderShadows(const Frame& frame, const CameraView& main, glm::mat4& lightViewProjection) {
  const int size = ShadowMapSize(settings.shadows);
  EnsureShadowMap(size);

  // Bounding sphere of the main camera's view up to the shadow distance.
  const PixelRect vp = ViewportPixels(main.viewport, width, height);
  const float aspect = vp.h > 0 ? static_cast<float>(vp.w) / static_cast<float>(vp.h) : 1.0f;
  // Only the far plane changes in this copy, so shadow texels are not spent beyond the shadow
  // distance.
  CameraView slice = main;
  slice.farPlane = ShadowDistance(settings, main);
  const glm::mat4 inv = glm::inverse(slice.Projection(aspect) * main.view);
  glm::vec3 corners[8];
  glm::vec3 centre(0.0f);
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs of a clip-space corner: i = 5 gives (1, -1, 1).
    const glm::vec4 p = inv * glm::vec4((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
    corners[i] = glm::vec3(p) / p.w;
    centre += corners[i] / 8.0f;
  }
  float radius = 0.0f;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  radius = std::ceil(radius);  // a steady size keeps shadow edges from crawling as the view turns

  const glm::vec3 dir = glm::normalize(frame.sun.direction);
  // lookAt breaks down when up is parallel to the view direction, so a sun within about 8 degrees
  // of vertical uses z instead.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Anchored at the world origin rather than the camera, so the texel grid below stays put while
  // the camera moves.
  const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
  glm::vec3 c = glm::vec3(lightView * glm::vec4(centre, 1.0f));
  // World size of one texel. A radius of 64 on a 2048 map gives 0.0625, and a centre at 10.1 snaps
  // down to 10.0625. Without the snap, shadow edges would shimmer as the camera moves.
  const float texel = 2.0f * radius / static_cast<float>(size);
  c.x = std::floor(c.x / texel) * texel;  // move in whole texels only
  c.y = std::floor(c.y / texel) * texel;
  const float casterMargin = 80.0f;  // tall things behind the view still cast into it
  // The light looks down negative z, so distances are negated. With c.z = -100 and radius 50 the
  // range is -30 to 150; an orthographic projection accepts a negative near distance.
  const glm::mat4 proj =
      glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - radius - casterMargin, -c.z + radius);
  lightViewProjection = proj * lightView;

  // Culls against the light's box with every layer allowed, so objects outside the camera's view
  // or culling mask can still cast.
  batcher.Build(frame.items, meshCull, materialPass, Frustum(lightViewProjection), 0xFFFFFFFFu, PassKind::ShadowCasters,
                main.Position());
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo.Id());
  glViewport(0, 0, size, size);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both sides write depth, so open or single-sided meshes cast whichever way they face the sun.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depth away from the light so that lit surfaces do not shadow themselves.
  glPolygonOffset(1.5f, 3.0f);
  shadow.Use();
  glUniformMatrix4fv(shadow.Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  UploadInstances(instanceBuffer.Id(), batcher.Instances());
  for (const Batch& b : batcher.Batches()) {
    const MeshSlot& mesh = meshes[b.mesh.id];
    // Must come before BindInstances, because attribute pointers are recorded in the bound vertex
    // array.
    glBindVertexArray(mesh.vao.Id());
    BindInstances(instanceBuffer.Id(), b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
    ++stats.shadowDrawCalls;
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

// Draws one camera into the framebuffer the caller has bound, tw by th pixels in size. The shadow
// data belongs to shadowCamera, which may differ from cam.
void Renderer::Impl::RenderCamera(const Frame& frame, const CameraView& cam, int tw, int th, bool haveShadows,
                                  const glm::mat4& lightViewProjection, const CameraView* shadowCamera) {
  const PixelRect vp = ViewportPixels(cam.viewport, tw, th);
  if (vp.w <= 0 || vp.h <= 0) return;
  glViewport(vp.x, vp.y, vp.w, vp.h);
  // glViewport does not limit glClear, so the scissor keeps a split-screen camera from wiping its
  // neighbours.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.w, vp.h);
  glDepthMask(GL_TRUE);
  if (cam.clearColourBuffer) {
    glClearColor(cam.clearColour.r, cam.clearColour.g, cam.clearColour.b, cam.clearColour.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Clearing depth alone lets this camera draw on top of the earlier picture.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);

  const float aspect = static_cast<float>(vp.w) / static_cast<float>(vp.h);
  const glm::mat4 viewProjection = cam.Projection(aspect) * cam.view;
  const glm::vec3 eye = cam.Position();
  // The sky fills the whole viewport, so a camera that keeps the existing colours must not draw
  // it.
  if (frame.sky.enabled && cam.sky && cam.clearColourBuffer) DrawSky(frame, viewProjection);
  batcher.Build(frame.items, meshCull, materialPass, Frustum(viewProjection), cam.cullingMask, PassKind::Camera, eye);
  const BatchStats& bs = batcher.Stats();
  stats.itemsDrawn += bs.visible;
  stats.itemsCulled += bs.culled;
  // Every camera goes through the same items, so a sum would count one bad item several times.
  stats.invalidItems = std::max(stats.invalidItems, bs.invalid);
  stats.triangles += bs.triangles;
  UploadInstances(instanceBuffer.Id(), batcher.Instances());

  scene.Use();
  glUniformMatrix4fv(scene.Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(scene.Uniform("u_lightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  const glm::vec3 sunDir = -glm::normalize(frame.sun.direction);
  glUniform3fv(scene.Uniform("u_sunDirection"), 1, glm::value_ptr(sunDir));
  const glm::vec3 sun = ToLinear(frame.sun.colour) * std::max(frame.sun.intensity, 0.0f);
  glUniform3fv(scene.Uniform("u_sunColour"), 1, glm::value_ptr(sun));
  const glm::vec3 skyLight = ToLinear(frame.ambient), ground = ToLinear(frame.groundAmbient);
  glUniform3fv(scene.Uniform("u_ambientSky"), 1, glm::value_ptr(skyLight));
  glUniform3fv(scene.Uniform("u_ambientGround"), 1, glm::value_ptr(ground));
  glUniform3fv(scene.Uniform("u_cameraPosition"), 1, glm::value_ptr(eye));
  const glm::vec4 fog = FogUniform(frame.fog, cam.fog);
  glUniform4fv(scene.Uniform("u_fog"), 1, glm::value_ptr(fog));
  const glm::vec3 fogColour = ToLinear(frame.fog.colour);
  glUniform3fv(scene.Uniform("u_fogColour"), 1, glm::value_ptr(fogColour));
  float normalOffset = 0.0f;
  if (haveShadows && shadowCamera) {
    // Must match the distance RenderShadows used, hence the same helper and camera. A distance of
    // 100 on a 2048 map gives a normal offset of about 0.146.
    const float distance = ShadowDistance(settings, *shadowCamera);
    // One shadow texel in world units, roughly; offsetting by it removes acne on slopes.
    normalOffset = 2.0f * distance / static_cast<float>(shadowSize) * 1.5f;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap.Id());
    // Set for each camera, so softShadows can change without recreating the map.
    const GLint filter = settings.softShadows ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glUniform1f(scene.Uniform("u_shadowTexel"), 1.0f / static_cast<float>(shadowSize));
    const glm::vec3 from = shadowCamera->Position();
    glUniform4f(scene.Uniform("u_shadowFade"), from.x, from.y, from.z, distance);
    glActiveTexture(GL_TEXTURE0);
  }
  glUniform1f(scene.Uniform("u_normalOffset"), normalOffset);
  // Read by DrawBatches, which turns shadow receiving off when no map was rendered.
  shadowsThisCamera = haveShadows;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  // Opaque batches fill the depth buffer first. Transparent ones are then tested against it but do
  // not write to it, so they cannot hide one another.
  DrawBatches(false);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.75, where the
  // colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawBatches(true);
  DrawEffects(frame, cam, viewProjection);
  glDepthMask(GL_TRUE);
  // RenderCamera does not disable blending on entry, so the next camera's sky and opaque batches
  // depend on this.
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Draws the batches of one kind in the batcher's order. The scene program must be in use and the
// instances uploaded.
void Renderer::Impl::DrawBatches(bool transparent) {
  MaterialHandle current{};
  for (const Batch& b : batcher.Batches()) {
    if (b.transparent != transparent) continue;
    // Neighbouring batches with the same material reuse the uniforms and textures already set.
    if (b.material != current) {
      current = b.material;
      const Material& m = materials[b.material.id].material;
      glUniform4fv(scene.Uniform("u_colour"), 1, glm::value_ptr(m.colour));
      const glm::vec3 emission = ToLinear(m.emission) * m.emissionStrength;
      glUniform3fv(scene.Uniform("u_emission"), 1, glm::value_ptr(emission));
      glUniform1f(scene.Uniform("u_unlit"), m.unlit ? 1.0f : 0.0f);
      glUniform1f(scene.Uniform("u_specular"), m.specular);
      glUniform1f(scene.Uniform("u_receiveShadows"), m.receiveShadows && shadowsThisCamera ? 1.0f : 0.0f);
      glUniform1f(scene.Uniform("u_doubleSided"), m.doubleSided ? 1.0f : 0.0f);
      glUniform2fv(scene.Uniform("u_uvScale"), 1, glm::value_ptr(m.textureScale));
      if (m.doubleSided)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
      const GLuint tex = TextureId(m.texture);
      glUniform1f(scene.Uniform("u_useTexture"), tex ? 1.0f : 0.0f);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, tex ? tex : white.Id());
      const GLuint splat = TextureId(m.splatMap);
      glUniform1f(scene.Uniform("u_useSplat"), splat ? 1.0f : 0.0f);
      // The splat map takes unit 2 and its layers units 3 to 6, clear of the base texture on 0 and
      // the shadow map on 1.
      if (splat) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, splat);
        static const char* const kColours[4] = {"u_layerColour0", "u_layerColour1", "u_layerColour2", "u_layerColour3"};
        for (int i = 0; i < 4; ++i) {
          glActiveTexture(static_cast<GLenum>(GL_TEXTURE3 + i));
          const GLuint layerTex = TextureId(m.layerTextures[static_cast<std::size_t>(i)]);
          glBindTexture(GL_TEXTURE_2D, layerTex ? layerTex : white.Id());
          glUniform4fv(scene.Uniform(kColours[i]), 1, glm::value_ptr(m.layerColours[static_cast<std::size_t>(i)]));
        }
        glActiveTexture(GL_TEXTURE0);
      }
    }
    const MeshSlot& mesh = meshes[b.mesh.id];
    // Mirroring reverses the triangle winding, so the front face flips too; otherwise culling
    // would remove the outer sides.
    glFrontFace(b.mirrored ? GL_CW : GL_CCW);
    glBindVertexArray(mesh.vao.Id());
    BindInstances(instanceBuffer.Id(), b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
    ++stats.drawCalls;
  }
  glFrontFace(GL_CCW);
}

}  // namespace dm
