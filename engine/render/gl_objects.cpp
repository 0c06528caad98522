/*
 * Creates, fills and frees OpenGL objects, with a current context required. The Make functions
 * hand fresh ids to owning wrappers, whose destructors call the Delete functions. Program::Build
 * compiles two stages, links them and replaces its program only on success; Uniform then looks
 * locations up in that program and remembers them. RenderSurface::Create rebuilds its attachments
 * from nothing and leaves framebuffer 0 bound.
 */
#include "engine/render/gl_objects.h"

#include <cstring>
#include <vector>

namespace dm::gl {

// These wrappers share the signature void(GLuint), which lets them serve as the template argument
// of Object.
void DeleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
void DeleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
void DeleteTexture(GLuint id) { glDeleteTextures(1, &id); }
void DeleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void DeleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
void DeleteProgram(GLuint id) { glDeleteProgram(id); }

// glGen only reserves a name; the object takes shape when it is first bound.
Buffer MakeBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return Buffer(id);
}
VertexArray MakeVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return VertexArray(id);
}
Texture MakeTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return Texture(id);
}
Framebuffer MakeFramebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return Framebuffer(id);
}
Renderbuffer MakeRenderbuffer() {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  return Renderbuffer(id);
}

namespace {
std::string ShaderLog(GLuint shader) {
  GLint len = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
  // The reported length counts the terminator. Keeping at least one zero byte makes log.data() a
  // valid empty string when there is no log.
  std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
  glGetShaderInfoLog(shader, len, nullptr, log.data());
  return log.data();
}

GLuint Compile(GLenum stage, const char* source, const std::string& defines, std::string* error,
               const std::string& name) {
  // Insert the defines after the first line (the #version directive).
  std::string text = source;
  const std::size_t eol = text.find('\n');
  // GLSL wants #version ahead of other directives, so the defines cannot simply be prepended. A
  // source without a newline gets them at its end.
  text.insert(eol == std::string::npos ? text.size() : eol + 1, defines);
  const GLuint shader = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    if (error)
      *error = "shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + ShaderLog(shader);
    glDeleteShader(shader);
    // GL never uses 0 as a shader name, so Build can test the result like a flag.
    return 0;
  }
  return shader;
}
}  // namespace

bool Program::Build(const std::string& name, const char* vertex, const char* fragment, const std::string& defines,
                    std::string* error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines, error, name);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, defines, error, name);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only flags it; GL frees it together with the program, so neither
  // outcome of the link needs further cleanup of the stages.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
    glGetProgramInfoLog(program, len, nullptr, log.data());
    if (error) *error = "shader " + name + " (link): " + log.data();
    glDeleteProgram(program);
    return false;
  }
  // The assignment deletes any earlier program. Its cached locations must go too, since another
  // link may number the uniforms differently.
  program_ = Object<DeleteProgram>(program);
  uniforms_.clear();
  return true;
}

GLint Program::Uniform(const char* name) {
  for (const CachedUniform& u : uniforms_)
    if (u.pointer == name) return u.location;
  // The same text can arrive from a different address, such as a literal in another source file;
  // matching it here avoids a second entry.
  for (const CachedUniform& u : uniforms_)
    if (u.name == name) return u.location;
  const GLint loc = glGetUniformLocation(program_.Id(), name);
  // A location of -1, for a name that is not an active uniform, is cached as well, so the driver
  // is not asked again.
  uniforms_.push_back({name, name, loc});
  return loc;
}

bool RenderSurface::Create(int w, int h, int sampleCount, bool withDepth, std::string* error) {
  // Old attachments are released up front, so switching between single-sample and multisampled
  // leaves only one kind of colour attachment owned.
  fbo = MakeFramebuffer();
  colourTexture.Reset();
  colourBuffer.Reset();
  depth.Reset();
  width = w;
  height = h;
  samples = sampleCount;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo.Id());
  if (sampleCount > 1) {
    colourBuffer = MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer.Id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer.Id());
  } else {
    colourTexture = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, colourTexture.Id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would count as
    // incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture.Id(), 0);
  }
  if (withDepth) {
    depth = MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, depth.Id());
    // Colour and depth need the same sample count, or the framebuffer is incomplete.
    if (sampleCount > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH_COMPONENT24, w, h);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.Id());
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Unbinding before the status is judged leaves framebuffer 0 bound on failure too.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (error)
      *error = "framebuffer " + std::to_string(w) + "x" + std::to_string(h) + " with " + std::to_string(sampleCount) +
               " samples is incomplete (status 0x" + std::to_string(status) + ")";
    return false;
  }
  return true;
}

}  // namespace dm::gl
