// Renderer resources: creation, settings, meshes, materials, textures, targets, read-back.
// Frame drawing lives in renderer_frame.cpp.

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/render/model_data.h"
#include "engine/render/renderer_impl.h"
#include "engine/render/shaders.h"

namespace dm {

namespace {
// Shared handle check for the tables that keep their alive flag in the slot. The range test must
// come before the index. Id 0 is refused even if the table has an entry there, because 0 means no
// handle.
template <typename T, typename Tag>
bool Alive(const std::vector<T>& table, Handle<Tag> h) {
  return h.id != 0 && h.id < table.size() && table[h.id].alive;
}
}  // namespace

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here rather than in the header, because deleting the unique_ptr's Impl needs the
// complete type.
Renderer::~Renderer() = default;

// Builds the GL objects that exist for the renderer's whole life. The settings go into impl before
// BuildPrograms runs, since that reads them to choose shader defines. Returns nullptr on an old
// context or a failed shader build.
std::unique_ptr<Renderer> Renderer::Create(const RenderSettings& settings, std::string* error) {
  // The version comes back as major * 10 + minor, so 3.3 is 33 and a 3.2 context (32) is turned
  // away.
  if (epoxy_gl_version() < 33) {
    if (error) *error = "renderer: OpenGL " + std::to_string(epoxy_gl_version()) + " found, need 3.3";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->settings = settings;
  glGetIntegerv(GL_MAX_SAMPLES, &impl->maxSamples);
  // A request for 8 samples on a driver that offers 4 gives 4; a request of 0 stays 0.
  impl->effectiveMsaa = std::min(settings.msaa, impl->maxSamples);
  if (!impl->BuildPrograms(error)) return nullptr;

  // A single opaque white texel: multiplying a colour by it changes nothing, so it can stand in
  // where there is no texture.
  impl->white = gl::MakeTexture();
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glBindTexture(GL_TEXTURE_2D, impl->white.Id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter expects mipmaps. With only level 0 uploaded the texture would be
  // incomplete, so a filter without mipmaps is set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Must exist before the first CreateMesh, which binds this buffer while it sets up each mesh's
  // vertex array.
  impl->instanceBuffer = gl::MakeBuffer();
  // A core profile context refuses to draw without a bound vertex array, even when the shader
  // reads no attributes.
  impl->emptyVao = gl::MakeVertexArray();

  impl->billboardVao = gl::MakeVertexArray();
  impl->billboardBuffer = gl::MakeBuffer();
  glBindVertexArray(impl->billboardVao.Id());
  // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at the time of the
  // call, so this bind has to come before the attribute setup.
  glBindBuffer(GL_ARRAY_BUFFER, impl->billboardBuffer.Id());
  constexpr GLsizei bs = sizeof(BillboardVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, bs, reinterpret_cast<void*>(offsetof(BillboardVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, bs, reinterpret_cast<void*>(offsetof(BillboardVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, bs, reinterpret_cast<void*>(offsetof(BillboardVertex, colour)));

  impl->uiVao = gl::MakeVertexArray();
  impl->uiBuffer = gl::MakeBuffer();
  impl->uiIndices = gl::MakeBuffer();
  glBindVertexArray(impl->uiVao.Id());
  glBindBuffer(GL_ARRAY_BUFFER, impl->uiBuffer.Id());
  // The index buffer binding is stored in the bound vertex array itself, so it is made while uiVao
  // is current.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl->uiIndices.Id());
  using V = Layer2D::Vertex;
  constexpr GLsizei us = sizeof(V);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(V, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(V, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(V, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(V, local)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(V, params)));
  // Unbinds so that a later index buffer bind cannot overwrite the one recorded in uiVao.
  glBindVertexArray(0);

  impl->shadowFbo = gl::MakeFramebuffer();
  // The constructor is private, so make_unique cannot reach it and a plain new is used.
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Compiles every program and stops at the first failure. Only the scene program depends on the
// settings, through its defines: shadows Low, hard edges and specular on give SHADOWS 1,
// SOFT_SHADOWS 0, SPECULAR 1. SetSettings calls this again when one of those three values changes.
bool Renderer::Impl::BuildPrograms(std::string* error) {
  const bool shadows = settings.shadows != ShadowQuality::Off;
  std::string defines = std::string("#define SHADOWS ") + (shadows ? "1" : "0") + "\n#define SOFT_SHADOWS " +
                        (settings.softShadows ? "1" : "0") + "\n#define SPECULAR " + (settings.specular ? "1" : "0") +
                        "\n";
  if (!scene.Build("scene", shaders::kSceneVertex, shaders::kSceneFragment, defines, error)) return false;
  if (!shadow.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, "", error)) return false;
  if (!billboard.Build("billboard", shaders::kBillboardVertex, shaders::kBillboardFragment, "", error)) return false;
  if (!ui.Build("ui", shaders::kUiVertex, shaders::kUiFragment, "", error)) return false;
  if (!sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, "", error)) return false;
  // Fixed texture units.
  scene.Use();
  // Sampler uniforms belong to the program and start at 0 after linking, so they are set again on
  // each build. The numbers must match the texture units that drawing code binds to.
  glUniform1i(scene.Uniform("u_albedo"), 0);
  glUniform1i(scene.Uniform("u_shadowMap"), 1);
  glUniform1i(scene.Uniform("u_splat"), 2);
  glUniform1i(scene.Uniform("u_layer0"), 3);
  glUniform1i(scene.Uniform("u_layer1"), 4);
  glUniform1i(scene.Uniform("u_layer2"), 5);
  glUniform1i(scene.Uniform("u_layer3"), 6);
  billboard.Use();
  glUniform1i(billboard.Uniform("u_texture"), 0);
  ui.Use();
  glUniform1i(ui.Uniform("u_texture"), 0);
  glUseProgram(0);
  return true;
}

// Makes the resolved surface, and the multisampled one when needed, match the requested size and
// sample count. It returns early when nothing changed, so repeated calls at one size are cheap.
bool Renderer::Impl::EnsureSurfaces(int w, int h, std::string* error) {
  // Brings the count to 0 or at least 2: one sample is the same as no multisampling.
  const int samples = effectiveMsaa > 1 ? effectiveMsaa : 0;
  // With multisampling off, the surfaces are reusable only if no multisampled framebuffer is left
  // over; with it on, the sample counts must agree.
  if (w == width && h == height && resolved.fbo && (samples == 0 ? !msaaSurface.fbo : msaaSurface.samples == samples))
    return true;
  width = w;
  height = h;
  if (!resolved.Create(w, h, 0, true, error)) return false;
  if (samples > 1) {
    if (!msaaSurface.Create(w, h, samples, true, error)) return false;
  } else {
    // Drops the multisampled surface after a switch to no multisampling, which also lets the reuse
    // test above succeed next time.
    msaaSurface = gl::RenderSurface{};
  }
  return true;
}

// Creates the depth texture on first use or when the size changes, then attaches it to the
// long-lived shadowFbo. SetSettings clears both the map and shadowSize when shadows go off, so
// turning them on again leads to a new map here.
void Renderer::Impl::EnsureShadowMap(int size) {
  if (size == shadowSize && shadowMap) return;
  shadowSize = size;
  shadowMap = gl::MakeTexture();
  glBindTexture(GL_TEXTURE_2D, shadowMap.Id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes sampling return a comparison result instead of raw depth: the test passes where the
  // reference depth is less than or equal to the stored one, meaning nothing nearer to the light
  // was drawn.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo.Id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap.Id(), 0);
  const GLenum none = GL_NONE;
  // The framebuffer has depth only. Without turning off colour drawing and reading, GL 3.3 would
  // report it as incomplete.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Works for uploaded textures and render target textures alike, as both keep their GL name in the
// slot. Dead or unknown handles give 0, the GL name for no texture.
GLuint Renderer::Impl::TextureId(TextureHandle h) const {
  if (!Alive(textures, h)) return 0;
  return textures[h.id].id;
}

// Applies new settings while running. Sample count changes are only recorded here; EnsureSurfaces
// notices the difference on its next call. Textures already uploaded keep their size when
// halfTextures changes.
void Renderer::SetSettings(const RenderSettings& settings) {
  // A copy, not a reference: the next line overwrites the stored settings, and the old ones are
  // needed for the comparison and the fallback.
  const RenderSettings old = impl_->settings;
  impl_->settings = settings;
  impl_->effectiveMsaa = std::min(settings.msaa, impl_->maxSamples);
  if (settings.shadows == ShadowQuality::Off) {  // free the map's memory
    impl_->shadowMap.Reset();
    impl_->shadowSize = 0;
  }
  // Tests just the values that BuildPrograms turns into defines. Going from Medium to High shadows
  // compiles nothing, while Off to Low does.
  if ((old.shadows == ShadowQuality::Off) != (settings.shadows == ShadowQuality::Off) ||
      old.softShadows != settings.softShadows || old.specular != settings.specular) {
    std::string error;
    if (!impl_->BuildPrograms(&error)) {  // keeps the old settings if the new shaders fail
      // Restored before the rebuild, because BuildPrograms takes its defines from the stored
      // settings.
      impl_->settings = old;
      impl_->BuildPrograms(nullptr);
    }
  }
}

const RenderSettings& Renderer::Settings() const { return impl_->settings; }
int Renderer::EffectiveMsaa() const { return impl_->effectiveMsaa > 1 ? impl_->effectiveMsaa : 0; }

// Interleaves the separate attribute arrays into one vertex buffer, uploads it with the indices
// and appends the mesh to the table. The handle is the new entry's index, so index 0 must already
// be occupied for the first handle to differ from none.
MeshHandle Renderer::CreateMesh(const MeshData& mesh, std::string* error) {
  const std::string problem = mesh.Validate();
  if (!problem.empty()) {
    if (error) *error = "mesh: " + problem;
    return {};
  }
  // The loop below reads a normal for every position without checking, so it relies on Validate
  // having rejected mismatched arrays.
  std::vector<MeshVertex> verts(mesh.positions.size());
  for (std::size_t i = 0; i < verts.size(); ++i) {
    verts[i].position = mesh.positions[i];
    verts[i].normal = mesh.normals[i];
    verts[i].uv = mesh.uvs.empty() ? glm::vec2(0.0f) : mesh.uvs[i];
    // Missing colours become white, which leaves a material's colour unchanged when the two are
    // multiplied.
    verts[i].colour = mesh.colours.empty() ? glm::vec4(1.0f) : mesh.colours[i];
  }
  MeshSlot slot;
  slot.vao = gl::MakeVertexArray();
  slot.vertices = gl::MakeBuffer();
  slot.indices = gl::MakeBuffer();
  slot.indexCount = static_cast<GLsizei>(mesh.indices.size());
  slot.bounds = mesh.ComputeBounds();
  glBindVertexArray(slot.vao.Id());
  glBindBuffer(GL_ARRAY_BUFFER, slot.vertices.Id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
               GL_STATIC_DRAW);
  // Recorded in the mesh's vertex array, so it must happen before that array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.indices.Id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  constexpr GLsizei s = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(MeshVertex, colour)));
  // Per-instance attributes come from the shared instance buffer; offsets are set per batch.
  glBindBuffer(GL_ARRAY_BUFFER, impl_->instanceBuffer.Id());
  // Attributes 4 to 10 use divisor 1, so they advance once per instance instead of once per
  // vertex.
  for (GLuint a = 4; a <= 10; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);

  // The data needed for culling sits in its own table, apart from the GL objects. The mesh's alive
  // flag is also kept there, which is why the mesh methods do not use Alive().
  MeshCullInfo cull;
  cull.centre = slot.bounds.Centre();
  cull.radius = mesh.ComputeRadius(slot.bounds);
  cull.triangles = static_cast<std::uint32_t>(mesh.TriangleCount());
  cull.alive = true;
  // meshes and meshCull share one index, so they must always be appended to together.
  impl_->meshes.push_back(std::move(slot));
  impl_->meshCull.push_back(cull);
  return MeshHandle{static_cast<std::uint32_t>(impl_->meshes.size() - 1)};
}

void Renderer::DestroyMesh(MeshHandle h) {
  if (h.id == 0 || h.id >= impl_->meshes.size() || !impl_->meshCull[h.id].alive) return;
  // Replaces the entry with an empty slot instead of erasing it, because erasing would shift the
  // index behind every later handle.
  impl_->meshes[h.id] = MeshSlot{};
  impl_->meshCull[h.id].alive = false;
}

Bounds Renderer::MeshBounds(MeshHandle h) const {
  if (h.id == 0 || h.id >= impl_->meshes.size() || !impl_->meshCull[h.id].alive) return {};
  return impl_->meshes[h.id].bounds;
}

// materials and materialPass run in parallel by index, so each new material adds an entry to both.
MaterialHandle Renderer::CreateMaterial(const Material& material) {
  impl_->materials.push_back({material, true});
  impl_->materialPass.push_back({});
  return MaterialHandle{static_cast<std::uint32_t>(impl_->materials.size() - 1)};
}

// The pointer leads into a vector, so it may dangle after the next CreateMaterial or LoadModel
// call. Fetch it again rather than storing it.
Material* Renderer::GetMaterial(MaterialHandle h) {
  return Alive(impl_->materials, h) ? &impl_->materials[h.id].material : nullptr;
}

void Renderer::DestroyMaterial(MaterialHandle h) {
  // Only the flag changes; the entry stays, so other materials keep their indices.
  if (Alive(impl_->materials, h)) impl_->materials[h.id].alive = false;
}

namespace {
void UploadRgba(GLuint id, const PixelImage& image, const TextureOptions& o) {
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows of four-byte pixels are multiples of 4 at any width, so this alignment never expects
  // padding. It is set explicitly because pixel store state is global to the context.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  const GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, o.nearest ? GL_NEAREST : GL_LINEAR);
  // The mip chain is built from level 0, so this follows the upload. The filter must agree with
  // the choice: a mipmap filter without the other levels would leave the texture incomplete.
  if (o.mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    o.nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, o.nearest ? GL_NEAREST : GL_LINEAR);
  }
}
}  // namespace

// Uploads the image as it is, ignoring halfTextures; callers that follow that setting halve the
// image first. An invalid or oversized image gives an empty handle.
TextureHandle Renderer::CreateTexture(const PixelImage& image, const TextureOptions& options) {
  if (!image.Valid() || image.width > kMaxImageSide || image.height > kMaxImageSide) return {};
  TextureSlot slot;
  slot.owned = gl::MakeTexture();
  slot.id = slot.owned.Id();
  slot.width = image.width;
  slot.height = image.height;
  slot.alive = true;
  UploadRgba(slot.id, image, options);
  impl_->textures.push_back(std::move(slot));
  return TextureHandle{static_cast<std::uint32_t>(impl_->textures.size() - 1)};
}

TextureHandle Renderer::CreateTexture(std::span<const std::uint8_t> encoded, const std::string& name,
                                      std::string* error, const TextureOptions& options) {
  std::optional<PixelImage> image = DecodeImage(encoded, name, error);
  if (!image) return {};
  // Scene textures follow the texture-quality setting; UI pictures come in as images, not here.
  if (impl_->settings.halfTextures) return CreateTexture(HalveImage(*image), options);
  return CreateTexture(*image, options);
}

// Uploads into the same GL texture, so the handle and its GL name stay the same even if the size
// changes. Render target textures are refused because their slots own nothing.
bool Renderer::UpdateTexture(TextureHandle h, const PixelImage& image) {
  if (!Alive(impl_->textures, h) || !image.Valid() || !impl_->textures[h.id].owned) return false;
  TextureSlot& slot = impl_->textures[h.id];
  slot.width = image.width;
  slot.height = image.height;
  UploadRgba(slot.id, image, {});
  return true;
}

glm::ivec2 Renderer::TextureSize(TextureHandle h) const {
  if (!Alive(impl_->textures, h)) return {0, 0};
  return {impl_->textures[h.id].width, impl_->textures[h.id].height};
}

void Renderer::DestroyTexture(TextureHandle h) {
  if (!Alive(impl_->textures, h) || !impl_->textures[h.id].owned) return;  // targets own theirs
  impl_->textures[h.id] = TextureSlot{};
}

// Registers the surface's colour texture in the texture table too, so it can be used like an
// uploaded one. That slot leaves `owned` empty: the surface keeps ownership, and UpdateTexture,
// DestroyTexture and ReadTexture use the difference to recognise it.
RenderTargetHandle Renderer::CreateRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return {};
  RenderTargetSlot slot;
  if (!slot.surface.Create(width, height, 0, true, nullptr)) return {};
  TextureSlot tex;
  tex.id = slot.surface.colourTexture.Id();
  tex.width = width;
  tex.height = height;
  tex.alive = true;
  impl_->textures.push_back(std::move(tex));
  slot.texture = TextureHandle{static_cast<std::uint32_t>(impl_->textures.size() - 1)};
  slot.alive = true;
  impl_->targets.push_back(std::move(slot));
  return RenderTargetHandle{static_cast<std::uint32_t>(impl_->targets.size() - 1)};
}

TextureHandle Renderer::RenderTargetTexture(RenderTargetHandle h) const {
  return Alive(impl_->targets, h) ? impl_->targets[h.id].texture : TextureHandle{};
}

void Renderer::DestroyRenderTarget(RenderTargetHandle h) {
  if (!Alive(impl_->targets, h)) return;
  // The texture slot goes first, since its index is read from the target entry that the next line
  // clears.
  impl_->textures[impl_->targets[h.id].texture.id] = TextureSlot{};
  impl_->targets[h.id] = RenderTargetSlot{};
}

FontHandle Renderer::LoadFont(const std::string& path, std::string* error) { return impl_->fonts.Load(path, error); }
FontHandle Renderer::DefaultFont(bool bold) { return impl_->fonts.Default(bold); }
Layer2D& Renderer::Ui() { return impl_->layer; }
const RenderStats& Renderer::Stats() const { return impl_->stats; }

void Renderer::Render(const Frame& frame, int width, int height) {
  // A minimised window can report 0 x 0; the clamp keeps the surface size at 1 x 1 or more.
  impl_->RenderFrame(frame, std::max(width, 1), std::max(height, 1));
}

// Loads the file, uploads its images, then makes a mesh and a material for each part, and grows
// the model's bounds as it goes.
std::optional<Model> Renderer::LoadModel(const std::string& path, std::string* error) {
  std::optional<ModelData> data = LoadGltfModel(path, error);
  if (!data) return std::nullopt;
  // Parts refer to images by position, so an image that fails to upload still adds an empty handle
  // to keep the later indices right.
  std::vector<TextureHandle> images;
  for (const PixelImage& img : data->images)
    images.push_back(CreateTexture(impl_->settings.halfTextures ? HalveImage(img) : img));
  Model model;
  bool first = true;
  for (ModelMeshPart& part : data->parts) {
    std::string meshError;
    MeshHandle mesh = CreateMesh(part.mesh, &meshError);
    if (!mesh) {
      if (error) *error = path + ": mesh '" + part.name + "': " + meshError;
      return std::nullopt;
    }
    Material m;
    m.colour = part.baseColour;
    // A negative or out-of-range image index leaves the part untextured, showing just its base
    // colour.
    if (part.image >= 0 && static_cast<std::size_t>(part.image) < images.size())
      m.texture = images[static_cast<std::size_t>(part.image)];
    m.doubleSided = part.doubleSided;
    // Needs both conditions: alpha 0.5 with blend set is transparent, but alpha 0.5 without blend,
    // or alpha 1.0 with it, stays opaque.
    m.transparent = part.baseColour.a < 0.999f && part.blend;
    model.parts.push_back({mesh, CreateMaterial(m), part.transform, part.name});
    const Bounds b = part.mesh.ComputeBounds();
    // Bits 0, 1 and 2 of the counter pick max or min for x, y and z, so corner 5 (binary 101) is
    // max x, min y, max z. All eight are transformed because a rotation can make any of them the
    // outermost.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 c((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                        (corner & 4) ? b.max.z : b.min.z);
      const glm::vec3 p = glm::vec3(part.transform * glm::vec4(c, 1.0f));
      // The first point seeds both ends; otherwise the default bounds would be merged in and could
      // stretch the box. A model without parts keeps the defaults.
      if (first) model.bounds.min = model.bounds.max = p;
      model.bounds.min = glm::min(model.bounds.min, p);
      model.bounds.max = glm::max(model.bounds.max, p);
      first = false;
    }
  }
  return model;
}

namespace {
// Reads the colour attachment of the bound read framebuffer; flips rows when `bottomUp`.
PixelImage ReadBound(int w, int h, bool bottomUp) {
  PixelImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // Matches the tightly packed buffer: RGBA rows are multiples of 4 bytes, so GL writes no padding
  // between them.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  if (!bottomUp) return img;
  // GL rows start at the bottom; images start at the top.
  const std::size_t row = static_cast<std::size_t>(img.width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from the outside in. With height 5, rows 0 and 4 then 1 and 3 change places, and
  // the middle row 2 stays where it is.
  for (int y = 0; y < img.height / 2; ++y) {
    std::uint8_t* a = img.rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = img.rgba.data() + static_cast<std::size_t>(img.height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return img;
}
}  // namespace

PixelImage Renderer::ReadPixels() const {
  // Until EnsureSurfaces has made the surfaces there is nothing to read, so the result is an empty
  // image.
  if (!impl_->resolved.fbo || impl_->width == 0) return {};
  // Reads the resolved surface because glReadPixels cannot read from a multisampled framebuffer.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->resolved.fbo.Id());
  PixelImage img = ReadBound(impl_->width, impl_->height, true);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return img;
}

PixelImage Renderer::ReadTexture(TextureHandle h) const {
  if (!Alive(impl_->textures, h)) return {};
  const TextureSlot& t = impl_->textures[h.id];
  // Through a framebuffer (GLES has no glGetTexImage).
  gl::Framebuffer fbo = gl::MakeFramebuffer();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo.Id());
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
  PixelImage img;
  // Render targets are drawn with the bottom row first and need flipping; they are recognised by
  // not owning their texture. If the framebuffer is incomplete, the image stays empty.
  if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    img = ReadBound(t.width, t.height, !t.owned);  // uploads are already top-down in memory
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return img;
}

const std::string& Renderer::LastError() const { return impl_->lastError; }

// Saves what ReadPixels returns, so it depends on an earlier Render. An empty image is reported as
// an error here, and later failures come from WritePng.
bool Renderer::SaveScreenshot(const std::string& path, std::string* error) const {
  const PixelImage img = ReadPixels();
  if (!img.Valid()) {
    if (error) *error = path + ": nothing rendered yet";
    return false;
  }
  return WritePng(path, img, error);
}

}  // namespace dm
