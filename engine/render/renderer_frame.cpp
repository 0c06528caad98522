// Drawing one frame: shadow pass, cameras in depth order, effects, MSAA resolve, 2D layer,
// and the copy to the window.

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/renderer_impl.h"

namespace dm {

namespace {

glm::vec3 ToLinear(const Colour& c) { return glm::pow(glm::max(glm::vec3(c), glm::vec3(0.0f)), glm::vec3(2.2f)); }

void BindInstances(GLuint buffer, std::uint32_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  constexpr GLsizei stride = sizeof(InstanceData);
  const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(InstanceData);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 16));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 64 + c * 12));
}

void UploadInstances(GLuint buffer, const std::vector<InstanceData>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
               instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
}

struct PixelRect {
  int x, y, w, h;
};

PixelRect ViewportPixels(const RectF& vp, int w, int h) {
  const int x0 = static_cast<int>(std::lround(std::clamp(vp.x, 0.0f, 1.0f) * static_cast<float>(w)));
  const int y0 = static_cast<int>(std::lround(std::clamp(vp.y, 0.0f, 1.0f) * static_cast<float>(h)));
  const int x1 = static_cast<int>(std::lround(std::clamp(vp.x + vp.w, 0.0f, 1.0f) * static_cast<float>(w)));
  const int y1 = static_cast<int>(std::lround(std::clamp(vp.y + vp.h, 0.0f, 1.0f) * static_cast<float>(h)));
  return {x0, y0, x1 - x0, y1 - y0};
}

glm::vec4 FogUniform(const Fog& fog, bool enabled) {
  const float mode = !enabled ? 0.0f
                     : fog.mode == FogMode::Linear             ? 1.0f
                     : fog.mode == FogMode::Exponential        ? 2.0f
                     : fog.mode == FogMode::ExponentialSquared ? 3.0f
                                                               : 0.0f;
  return {mode, fog.start, fog.end, fog.density};
}

}  // namespace

void Renderer::Impl::RenderFrame(const Frame& frame, int w, int h) {
  stats = {};
  std::string error;
  if (!EnsureSurfaces(w, h, &error)) return;

  for (std::size_t i = 1; i < materials.size(); ++i)
    materialPass[i] = {materials[i].material.transparent, materials[i].material.castShadows, materials[i].alive};

  cameraOrder.clear();
  for (std::size_t i = 0; i < frame.cameras.size(); ++i) cameraOrder.push_back(i);
  std::stable_sort(cameraOrder.begin(), cameraOrder.end(),
                   [&](std::size_t a, std::size_t b) { return frame.cameras[a].depth < frame.cameras[b].depth; });

  // The shadow map follows the first camera that draws to the screen.
  const Camera* main = nullptr;
  for (std::size_t i : cameraOrder)
    if (!frame.cameras[i].target) {
      main = &frame.cameras[i];
      break;
    }

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);

  glm::mat4 lightViewProjection(1.0f);
  bool haveShadows = false;
  if (settings.shadows != ShadowQuality::Off && frame.sun.castShadows && frame.sun.intensity > 0.0f && main)
    haveShadows = RenderShadows(frame, *main, lightViewProjection);

  const GLuint screen = msaaSurface.fbo ? msaaSurface.fbo.Id() : resolved.fbo.Id();
  glBindFramebuffer(GL_FRAMEBUFFER, screen);
  glViewport(0, 0, w, h);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (std::size_t i : cameraOrder) {
    const Camera& cam = frame.cameras[i];
    int tw = w, th = h;
    if (cam.target) {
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
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaSurface.fbo.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo.Id());
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  DrawLayer2D(w, h);
  layer.Clear();

  // Show it: copy the resolved picture to the window's framebuffer.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved.fbo.Id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool Renderer::Impl::RenderShadows(const Frame& frame, const Camera& main, glm::mat4& lightViewProjection) {
  const int size = ShadowMapSize(settings.shadows);
  EnsureShadowMap(size);

  // Bounding sphere of the main camera's view up to the shadow distance.
  const PixelRect vp = ViewportPixels(main.viewport, width, height);
  const float aspect = vp.h > 0 ? static_cast<float>(vp.w) / static_cast<float>(vp.h) : 1.0f;
  Camera slice = main;
  slice.farPlane = std::min(main.farPlane, std::max(settings.shadowDistance, main.nearPlane * 2.0f));
  const glm::mat4 inv = glm::inverse(slice.Projection(aspect) * main.view);
  glm::vec3 corners[8];
  glm::vec3 centre(0.0f);
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 p = inv * glm::vec4((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
    corners[i] = glm::vec3(p) / p.w;
    centre += corners[i] / 8.0f;
  }
  float radius = 0.0f;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  radius = std::ceil(radius);  // a steady size keeps shadow edges from crawling as the view turns

  const glm::vec3 dir = glm::normalize(frame.sun.direction);
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
  glm::vec3 c = glm::vec3(lightView * glm::vec4(centre, 1.0f));
  const float texel = 2.0f * radius / static_cast<float>(size);
  c.x = std::floor(c.x / texel) * texel;  // move in whole texels only
  c.y = std::floor(c.y / texel) * texel;
  const float casterMargin = 80.0f;  // tall things behind the view still cast into it
  const glm::mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                    -c.z - radius - casterMargin, -c.z + radius);
  lightViewProjection = proj * lightView;

  batcher.Build(frame.items, meshCull, materialPass, Frustum(lightViewProjection), 0xFFFFFFFFu,
                PassKind::ShadowCasters, main.Position());
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo.Id());
  glViewport(0, 0, size, size);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  shadow.Use();
  glUniformMatrix4fv(shadow.Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  UploadInstances(instanceBuffer.Id(), batcher.Instances());
  for (const Batch& b : batcher.Batches()) {
    const MeshSlot& mesh = meshes[b.mesh.id];
    glBindVertexArray(mesh.vao.Id());
    BindInstances(instanceBuffer.Id(), b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.instanceCount));
    ++stats.shadowDrawCalls;
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

void Renderer::Impl::RenderCamera(const Frame& frame, const Camera& cam, int tw, int th, bool haveShadows,
                                  const glm::mat4& lightViewProjection, const Camera* shadowCamera) {
  const PixelRect vp = ViewportPixels(cam.viewport, tw, th);
  if (vp.w <= 0 || vp.h <= 0) return;
  glViewport(vp.x, vp.y, vp.w, vp.h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.w, vp.h);
  glDepthMask(GL_TRUE);
  if (cam.clearColourBuffer) {
    glClearColor(cam.clearColour.r, cam.clearColour.g, cam.clearColour.b, cam.clearColour.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);

  const float aspect = static_cast<float>(vp.w) / static_cast<float>(vp.h);
  const glm::mat4 viewProjection = cam.Projection(aspect) * cam.view;
  const glm::vec3 eye = cam.Position();
  batcher.Build(frame.items, meshCull, materialPass, Frustum(viewProjection), cam.cullingMask, PassKind::Camera, eye);
  const BatchStats& bs = batcher.Stats();
  stats.itemsDrawn += bs.visible;
  stats.itemsCulled += bs.culled;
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
  const glm::vec3 sky = ToLinear(frame.ambient), ground = ToLinear(frame.groundAmbient);
  glUniform3fv(scene.Uniform("u_ambientSky"), 1, glm::value_ptr(sky));
  glUniform3fv(scene.Uniform("u_ambientGround"), 1, glm::value_ptr(ground));
  glUniform3fv(scene.Uniform("u_cameraPosition"), 1, glm::value_ptr(eye));
  const glm::vec4 fog = FogUniform(frame.fog, cam.fog);
  glUniform4fv(scene.Uniform("u_fog"), 1, glm::value_ptr(fog));
  const glm::vec3 fogColour = ToLinear(frame.fog.colour);
  glUniform3fv(scene.Uniform("u_fogColour"), 1, glm::value_ptr(fogColour));
  float normalOffset = 0.0f;
  if (haveShadows && shadowCamera) {
    const float distance = std::min(shadowCamera->farPlane, settings.shadowDistance);
    // One shadow texel in world units, roughly; offsetting by it removes acne on slopes.
    normalOffset = 2.0f * distance / static_cast<float>(shadowSize) * 1.5f;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap.Id());
    const GLint filter = settings.softShadows ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glUniform1f(scene.Uniform("u_shadowTexel"), 1.0f / static_cast<float>(shadowSize));
    const glm::vec3 from = shadowCamera->Position();
    glUniform4f(scene.Uniform("u_shadowFade"), from.x, from.y, from.z, distance);
    glActiveTexture(GL_TEXTURE0);
  }
  glUniform1f(scene.Uniform("u_normalOffset"), normalOffset);
  shadowsThisCamera = haveShadows;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  DrawBatches(false);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawBatches(true);
  DrawEffects(frame, cam, viewProjection);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void Renderer::Impl::DrawBatches(bool transparent) {
  MaterialHandle current{};
  for (const Batch& b : batcher.Batches()) {
    if (b.transparent != transparent) continue;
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
      if (m.doubleSided) glDisable(GL_CULL_FACE);
      else glEnable(GL_CULL_FACE);
      const GLuint tex = TextureId(m.texture);
      glUniform1f(scene.Uniform("u_useTexture"), tex ? 1.0f : 0.0f);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, tex ? tex : white.Id());
      const GLuint splat = TextureId(m.splatMap);
      glUniform1f(scene.Uniform("u_useSplat"), splat ? 1.0f : 0.0f);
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
    glBindVertexArray(mesh.vao.Id());
    BindInstances(instanceBuffer.Id(), b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.instanceCount));
    ++stats.drawCalls;
  }
}

void Renderer::Impl::DrawEffects(const Frame& frame, const Camera& cam, const glm::mat4& viewProjection) {
  const bool anyParticles = settings.particles && !frame.particles.empty();
  if (frame.trails.empty() && !anyParticles) return;
  billboard.Use();
  glUniformMatrix4fv(billboard.Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  const glm::vec3 eye = cam.Position();
  glUniform3fv(billboard.Uniform("u_cameraPosition"), 1, glm::value_ptr(eye));
  const glm::vec4 fog = FogUniform(frame.fog, cam.fog);
  glUniform4fv(billboard.Uniform("u_fog"), 1, glm::value_ptr(fog));
  glUniform3fv(billboard.Uniform("u_fogColour"), 1, glm::value_ptr(glm::vec3(frame.fog.colour)));
  glBindVertexArray(billboardVao.Id());
  glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer.Id());
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);

  auto draw = [&](GLuint texture, bool round) {
    if (billboardScratch.empty()) return;
    glUniform1f(billboard.Uniform("u_round"), round ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : white.Id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboardScratch.size() * sizeof(BillboardVertex)),
                 billboardScratch.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(billboardScratch.size()));
    ++stats.drawCalls;
  };

  // Trails lie on surfaces: pull them towards the camera in depth so they win over the ground.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  for (const Trail& t : frame.trails) {
    if ((t.layers & cam.cullingMask) == 0 || t.points.size() < 2) continue;
    billboardScratch.clear();
    float v = 0.0f;
    for (std::size_t i = 0; i + 1 < t.points.size(); ++i) {
      const TrailPoint& a = t.points[i];
      const TrailPoint& b = t.points[i + 1];
      const glm::vec3 along = b.position - a.position;
      const float len = glm::length(along);
      if (len < 1e-5f) continue;
      const glm::vec3 sideA = glm::normalize(glm::cross(along, a.normal)) * (a.width * 0.5f);
      const glm::vec3 sideB = glm::normalize(glm::cross(along, b.normal)) * (b.width * 0.5f);
      const glm::vec4 ca(glm::vec3(t.colour), t.colour.a * a.alpha), cb(glm::vec3(t.colour), t.colour.a * b.alpha);
      const float v1 = v + len / std::max(a.width, 1e-3f);
      const BillboardVertex q[4] = {{a.position - sideA, {0, v}, ca}, {a.position + sideA, {1, v}, ca},
                                    {b.position + sideB, {1, v1}, cb}, {b.position - sideB, {0, v1}, cb}};
      billboardScratch.insert(billboardScratch.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
      v = v1;
    }
    draw(TextureId(t.texture), false);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);

  if (anyParticles) {
    const glm::vec3 right(cam.view[0][0], cam.view[1][0], cam.view[2][0]);
    const glm::vec3 up(cam.view[0][1], cam.view[1][1], cam.view[2][1]);
    for (const ParticleBatch& pb : frame.particles) {
      if ((pb.layers & cam.cullingMask) == 0 || pb.particles.empty()) continue;
      billboardScratch.clear();
      for (const Particle& p : pb.particles) {
        const float h = p.size * 0.5f, cs = std::cos(p.rotation) * h, sn = std::sin(p.rotation) * h;
        const glm::vec3 r = right * cs + up * sn, u = up * cs - right * sn;
        const BillboardVertex q[4] = {{p.position - r - u, {0, 0}, p.colour}, {p.position + r - u, {1, 0}, p.colour},
                                      {p.position + r + u, {1, 1}, p.colour}, {p.position - r + u, {0, 1}, p.colour}};
        billboardScratch.insert(billboardScratch.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
      }
      stats.particles += static_cast<std::uint32_t>(pb.particles.size());
      if (pb.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      const GLuint tex = TextureId(pb.texture);
      draw(tex, tex == 0);
      if (pb.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
  }
  glBindVertexArray(0);
}

void Renderer::Impl::DrawLayer2D(int w, int h) {
  const std::vector<Layer2D::Entry>& entries = layer.Entries();
  if (entries.empty()) return;
  uiOrder.resize(entries.size());
  for (std::uint32_t i = 0; i < uiOrder.size(); ++i) uiOrder[i] = i;
  std::sort(uiOrder.begin(), uiOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
    return entries[a].order != entries[b].order ? entries[a].order < entries[b].order
                                                : entries[a].sequence < entries[b].sequence;
  });

  if (fonts.AtlasVersion() != atlasVersion) {
    if (!atlasTexture) atlasTexture = gl::MakeTexture();
    glBindTexture(GL_TEXTURE_2D, atlasTexture.Id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, fonts.AtlasSize(), fonts.AtlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 fonts.AtlasPixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlasVersion = fonts.AtlasVersion();
    atlasSize = fonts.AtlasSize();
  }

  uiScratch.clear();
  for (std::uint32_t i : uiOrder) uiScratch.insert(uiScratch.end(), entries[i].v, entries[i].v + 4);
  if (uiIndexQuads < entries.size()) {
    std::size_t quads = std::max<std::size_t>(uiIndexQuads * 2, 256);
    while (quads < entries.size()) quads *= 2;
    std::vector<std::uint32_t> idx;
    idx.reserve(quads * 6);
    for (std::uint32_t q = 0; q < quads; ++q)
      idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    glBindVertexArray(uiVao.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
    uiIndexQuads = quads;
  }
  glBindVertexArray(uiVao.Id());
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer.Id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiScratch.size() * sizeof(Layer2D::Vertex)), uiScratch.data(), GL_STREAM_DRAW);

  glBindFramebuffer(GL_FRAMEBUFFER, resolved.fbo.Id());
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // y-down pixel space flips the winding; quads are two-sided anyway
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ui.Use();
  glUniform2f(ui.Uniform("u_screenSize"), static_cast<float>(w), static_cast<float>(h));
  glActiveTexture(GL_TEXTURE0);

  auto sameClip = [](const RectF& a, const RectF& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
  std::size_t start = 0;
  while (start < uiOrder.size()) {
    const Layer2D::Entry& first = entries[uiOrder[start]];
    std::size_t end = start + 1;
    while (end < uiOrder.size()) {
      const Layer2D::Entry& e = entries[uiOrder[end]];
      if (e.glyphs != first.glyphs || e.texture != first.texture || !sameClip(e.clip, first.clip)) break;
      ++end;
    }
    GLuint tex = white.Id();
    glm::vec2 uvScale(1.0f), uvOffset(0.0f);
    if (first.glyphs) {
      tex = atlasTexture.Id();
      uvScale = glm::vec2(1.0f / static_cast<float>(atlasSize));
    } else if (const GLuint id = TextureId(first.texture)) {
      tex = id;
      if (!textures[first.texture.id].owned) {  // render targets are stored bottom-up
        uvScale = {1.0f, -1.0f};
        uvOffset = {0.0f, 1.0f};
      }
    }
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform2fv(ui.Uniform("u_uvScale"), 1, glm::value_ptr(uvScale));
    glUniform2fv(ui.Uniform("u_uvOffset"), 1, glm::value_ptr(uvOffset));
    if (first.clip.Empty()) {
      glDisable(GL_SCISSOR_TEST);
    } else {
      glEnable(GL_SCISSOR_TEST);
      const int x0 = static_cast<int>(std::floor(first.clip.x));
      const int y0 = static_cast<int>(std::floor(first.clip.y));
      const int x1 = static_cast<int>(std::ceil(first.clip.x + first.clip.w));
      const int y1 = static_cast<int>(std::ceil(first.clip.y + first.clip.h));
      glScissor(x0, h - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(start * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    ++stats.uiDrawCalls;
    start = end;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace dm
