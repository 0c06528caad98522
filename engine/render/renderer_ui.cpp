// The 2D layer: sorted quads batched by texture and clip, over the resolved image.

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/renderer_impl.h"

namespace dm {

// Draws the queued 2D quads over the resolved picture. Entries are sorted through an index list,
// their vertices are copied in that order into one stream buffer, and runs that share glyph flag,
// texture and clip become one indexed draw. The font atlas and the index buffer persist between
// calls and are refreshed only when the atlas version changes or the entries outgrow the indices.
// RenderFrame calls this after the resolve and then clears the layer.
void Renderer::Impl::DrawLayer2D(int w, int h) {
  const std::vector<Layer2D::Entry>& entries = layer.Entries();
  if (entries.empty()) return;
  uiOrder.resize(entries.size());
  for (std::uint32_t i = 0; i < uiOrder.size(); ++i) uiOrder[i] = i;
  // std::sort is not stable, so sequence decides between entries of equal order.
  std::sort(uiOrder.begin(), uiOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
    return entries[a].order != entries[b].order ? entries[a].order < entries[b].order
                                                : entries[a].sequence < entries[b].sequence;
  });

  if (fonts.AtlasVersion() != atlasVersion) {
    if (!atlasTexture) atlasTexture = gl::MakeTexture();
    glBindTexture(GL_TEXTURE_2D, atlasTexture.Id());
    // Rows are tightly packed single bytes. Under the default alignment of 4, a 510 pixel row
    // would be read as 512 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, fonts.AtlasSize(), fonts.AtlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 fonts.AtlasPixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete.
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
    // The index pattern is the same for every quad, so the buffer only ever grows, by doubling. A
    // first frame with 300 entries goes from 256 to 512.
    std::size_t quads = std::max<std::size_t>(uiIndexQuads * 2, 256);
    while (quads < entries.size()) quads *= 2;
    std::vector<std::uint32_t> idx;
    idx.reserve(quads * 6);
    for (std::uint32_t q = 0; q < quads; ++q)
      idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    // The element buffer binding belongs to the vertex array, so uiVao decides which buffer this
    // upload fills.
    glBindVertexArray(uiVao.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    uiIndexQuads = quads;
  }
  glBindVertexArray(uiVao.Id());
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer.Id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiScratch.size() * sizeof(Layer2D::Vertex)), uiScratch.data(),
               GL_STREAM_DRAW);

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
      // Only neighbours merge, which keeps the sorted order: textures A, B, A take three draws.
      if (e.glyphs != first.glyphs || e.texture != first.texture || !sameClip(e.clip, first.clip)) break;
      ++end;
    }
    GLuint tex = white.Id();
    glm::vec2 uvScale(1.0f), uvOffset(0.0f);
    if (first.glyphs) {
      tex = atlasTexture.Id();
      // Glyph coordinates are in atlas pixels: 128 in a 512 atlas becomes 0.25.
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
    // An empty clip means unclipped, not hidden.
    if (first.clip.Empty()) {
      glDisable(GL_SCISSOR_TEST);
    } else {
      glEnable(GL_SCISSOR_TEST);
      // Rounds outwards to keep partly covered pixels: x 10.4 with width 20 spans 10 to 31.
      const int x0 = static_cast<int>(std::floor(first.clip.x));
      const int y0 = static_cast<int>(std::floor(first.clip.y));
      const int x1 = static_cast<int>(std::ceil(first.clip.x + first.clip.w));
      const int y1 = static_cast<int>(std::ceil(first.clip.y + first.clip.h));
      // GL measures the scissor from the bottom, the clip from the top. With h = 720, a clip from
      // 100 to 150 starts at 570.
      glScissor(x0, h - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    }
    // The offset is in bytes: a run starting at entry 3 skips 18 indices, or 72 bytes.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(start * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    ++stats.uiDrawCalls;
    start = end;
  }
  // Blits obey the scissor, so a leftover clip would crop RenderFrame's copy to the window.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace dm
