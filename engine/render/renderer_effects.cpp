// Sky gradient, trails (skid marks) and camera-facing particles.

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/renderer_impl.h"

namespace dm {

// Draws the parts of a camera's picture that are not meshes: the background gradient, then blended
// strips and quads built on the CPU. RenderCamera calls DrawSky straight after clearing, and
// DrawEffects after the transparent batches, with blending on and depth writes off. DrawEffects
// refills the shared billboardScratch for each trail and particle batch and streams it through one
// buffer. Both can leave culling disabled, so RenderCamera turns it back on after each.
void Renderer::Impl::DrawSky(const Frame& frame, const glm::mat4& viewProjection) {
  sky.Use();
  const glm::mat4 inv = glm::inverse(viewProjection);
  glUniformMatrix4fv(sky.Uniform("u_inverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(sky.Uniform("u_zenith"), 1, glm::value_ptr(glm::vec3(frame.sky.zenith)));
  glUniform3fv(sky.Uniform("u_horizon"), 1, glm::value_ptr(glm::vec3(frame.sky.horizon)));
  glUniform3fv(sky.Uniform("u_ground"), 1, glm::value_ptr(glm::vec3(frame.sky.ground)));
  const glm::vec3 toSun = -glm::normalize(frame.sun.direction);
  glUniform3fv(sky.Uniform("u_sunDirection"), 1, glm::value_ptr(toSun));
  glUniform3fv(sky.Uniform("u_sunDisc"), 1, glm::value_ptr(glm::vec3(frame.sky.sunDisc)));
  // A pixel direction's cosine with the sun cannot exceed 1, so 2 is a threshold no direction
  // reaches when the size is zero or negative. A size of 1 degree gives about 0.99985.
  const float sunCos = frame.sky.sunDiscDegrees > 0.0f ? std::cos(glm::radians(frame.sky.sunDiscDegrees)) : 2.0f;
  glUniform1f(sky.Uniform("u_sunCos"), sunCos);
  // The sky leaves the cleared depth untouched, so meshes drawn later cover it at whatever
  // distance they lie.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao.Id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void Renderer::Impl::DrawEffects(const Frame& frame, const CameraView& cam, const glm::mat4& viewProjection) {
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

  // Streams whatever billboardScratch holds and draws it. Respecifying the buffer each time lets
  // earlier draws keep their own data.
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
    // Runs along the strip in units of its width, so the texture keeps its proportions: a 0.5 long
    // segment of width 0.25 advances v by 2.
    float v = 0.0f;
    for (std::size_t i = 0; i + 1 < t.points.size(); ++i) {
      const TrailPoint& a = t.points[i];
      const TrailPoint& b = t.points[i + 1];
      const glm::vec3 along = b.position - a.position;
      const float len = glm::length(along);
      // Coinciding points have no direction, and normalising their zero cross product would give
      // NaN corners.
      if (len < 1e-5f) continue;
      // Perpendicular to both the segment and the surface normal, so the strip lies flat on the
      // surface, half a width to each side.
      const glm::vec3 sideA = glm::normalize(glm::cross(along, a.normal)) * (a.width * 0.5f);
      const glm::vec3 sideB = glm::normalize(glm::cross(along, b.normal)) * (b.width * 0.5f);
      const glm::vec4 ca(glm::vec3(t.colour), t.colour.a * a.alpha), cb(glm::vec3(t.colour), t.colour.a * b.alpha);
      const float v1 = v + len / std::max(a.width, 1e-3f);
      const BillboardVertex q[4] = {{a.position - sideA, {0, v}, ca},
                                    {a.position + sideA, {1, v}, ca},
                                    {b.position + sideB, {1, v1}, cb},
                                    {b.position - sideB, {0, v1}, cb}};
      // There is no index buffer here, so each quad becomes six vertices, two triangles sharing
      // the q[0] to q[2] diagonal.
      billboardScratch.insert(billboardScratch.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
      v = v1;
    }
    draw(TextureId(t.texture), false);
  }
  // The offset is global state and would otherwise pull the particles forward too.
  glDisable(GL_POLYGON_OFFSET_FILL);

  if (anyParticles) {
    // The rows of the view rotation are the camera's axes in world space. glm indexes by column
    // first, so a row is read across three columns.
    const glm::vec3 right(cam.view[0][0], cam.view[1][0], cam.view[2][0]);
    const glm::vec3 up(cam.view[0][1], cam.view[1][1], cam.view[2][1]);
    for (const ParticleBatch& pb : frame.particles) {
      if ((pb.layers & cam.cullingMask) == 0 || pb.particles.empty()) continue;
      billboardScratch.clear();
      for (const Particle& p : pb.particles) {
        // Half the size is folded into the sine and cosine, so r and u are already half-extents.
        // With size 2 and no rotation the corners lie one unit along right and up; a quarter turn
        // makes r equal up and u equal minus right.
        const float h = p.size * 0.5f, cs = std::cos(p.rotation) * h, sn = std::sin(p.rotation) * h;
        const glm::vec3 r = right * cs + up * sn, u = up * cs - right * sn;
        const BillboardVertex q[4] = {{p.position - r - u, {0, 0}, p.colour},
                                      {p.position + r - u, {1, 0}, p.colour},
                                      {p.position + r + u, {1, 1}, p.colour},
                                      {p.position - r + u, {0, 1}, p.colour}};
        billboardScratch.insert(billboardScratch.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
      }
      stats.particles += static_cast<std::uint32_t>(pb.particles.size());
      // Additive batches only brighten what is behind them. The blend function set by RenderCamera
      // is put back after the draw, for the next batch.
      if (pb.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      const GLuint tex = TextureId(pb.texture);
      draw(tex, tex == 0);
      if (pb.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
  }
  glBindVertexArray(0);
}
}  // namespace dm
