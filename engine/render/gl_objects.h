#pragma once
// Thin RAII owners of OpenGL objects (renderer-internal; includes epoxy). Each deletes its
// object on destruction and moves like a unique_ptr. Nothing here is thread-safe: the GL
// context is current on the render thread only.

#include <epoxy/gl.h>

#include <string>
#include <utility>
#include <vector>

namespace dm::gl {

template <void (*Delete)(GLuint)>
class Object {
 public:
  Object() = default;
  explicit Object(GLuint id) : id_(id) {}
  ~Object() { Reset(); }
  Object(Object&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  Object& operator=(Object&& o) noexcept {
    if (this != &o) {
      Reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  GLuint Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void Reset() {
    if (id_) Delete(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

void DeleteBuffer(GLuint id);
void DeleteVertexArray(GLuint id);
void DeleteTexture(GLuint id);
void DeleteFramebuffer(GLuint id);
void DeleteRenderbuffer(GLuint id);
void DeleteProgram(GLuint id);

using Buffer = Object<DeleteBuffer>;
using VertexArray = Object<DeleteVertexArray>;
using Texture = Object<DeleteTexture>;
using Framebuffer = Object<DeleteFramebuffer>;
using Renderbuffer = Object<DeleteRenderbuffer>;

Buffer MakeBuffer();
VertexArray MakeVertexArray();
Texture MakeTexture();
Framebuffer MakeFramebuffer();
Renderbuffer MakeRenderbuffer();

// A linked program with a cache of uniform locations. Lookups compare the name pointer first
// (callers pass string literals) and fall back to the text, so a steady frame allocates nothing.
class Program {
 public:
  // Compiles with `defines` ("#define X 1\n" lines) inserted after the version line.
  // Returns false with *error holding the stage and the driver's log.
  bool Build(const std::string& name, const char* vertex, const char* fragment, const std::string& defines,
             std::string* error);
  void Use() const { glUseProgram(program_.Id()); }
  GLint Uniform(const char* name);
  GLuint Id() const { return program_.Id(); }

 private:
  struct CachedUniform {
    const char* pointer;
    std::string name;
    GLint location;
  };
  Object<DeleteProgram> program_;
  std::vector<CachedUniform> uniforms_;
};

// A colour attachment (texture or multisampled renderbuffer) plus a depth renderbuffer.
struct RenderSurface {
  Framebuffer fbo;
  Texture colourTexture;      // single-sample surfaces
  Renderbuffer colourBuffer;  // multisampled surfaces
  Renderbuffer depth;
  int width = 0, height = 0, samples = 0;

  // (Re)creates the surface; false with *error when the framebuffer is incomplete.
  bool Create(int w, int h, int sampleCount, bool withDepth, std::string* error);
};

}  // namespace dm::gl
