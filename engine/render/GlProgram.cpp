/*
 * Turns two shader bodies into one linked GL program and sets its uniforms by name. Build compiles
 * both stages, links them, and records the id and the context generation only after the link
 * succeeds, so a failed build changes neither. Use has to come before Set: glUniform* writes to
 * the program that is current, while Location looks names up in this one.
 */
#include "engine/render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/render/GlApi.h"
#include "engine/render/Graphics.h"

namespace engine::gl {

namespace {
Result<unsigned> Compile(GLenum type, const char* source, const std::string& what) {
  GLuint s = glCreateShader(type);
  // The platform's version line and precisions, then the shared body.
  const char* parts[] = {GlslPreamble(), source};
  // The preamble goes first because GLSL wants #version ahead of other code; null lengths mean
  // both strings are read up to their terminating zero.
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra zeroed char keeps the log a valid, empty string when the driver reports length 0.
    std::vector<char> log(static_cast<std::size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    glDeleteShader(s);
    return Result<unsigned>::Fail(what + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                  " shader does not compile: " + log.data());
  }
  return s;
}
}  // namespace

Program::~Program() {
  // Only in the context that made it: without one, GL calls are not even resolvable.
  if (id_ != 0 && Graphics::Available() && context_ == Graphics::ContextGeneration()) glDeleteProgram(id_);
}

Status Program::Build(const std::string& what, const char* vertexSource, const char* fragmentSource) {
  auto vs = Compile(GL_VERTEX_SHADER, vertexSource, what);
  if (!vs) return Status::Fail(vs.error());
  auto fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, what);
  if (!fs) {
    glDeleteShader(vs.value());
    return Status::Fail(fs.error());
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs.value());
  glAttachShader(p, fs.value());
  glLinkProgram(p);
  // Attached shaders are only marked here and go when the program does, so the failure path below
  // has just the program to delete.
  glDeleteShader(vs.value());
  glDeleteShader(fs.value());
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<std::size_t>(len) + 1);
    glGetProgramInfoLog(p, len, nullptr, log.data());
    glDeleteProgram(p);
    return Status::Fail(what + " program does not link: " + log.data());
  }
  id_ = p;
  context_ = Graphics::ContextGeneration();
  return {};
}

void Program::Use() const { glUseProgram(id_); }

// A name the linked program lacks is cached as -1, which glUniform* silently ignores.
int Program::Location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(id_, name);
  locations_.emplace(name, loc);
  return loc;
}

void Program::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void Program::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void Program::Set(const char* name, Vec2 v) { glUniform2f(Location(name), v.x, v.y); }
void Program::Set(const char* name, Vec3 v) { glUniform3f(Location(name), v.x, v.y, v.z); }
void Program::Set(const char* name, Vec4 v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
void Program::Set(const char* name, const Mat4& m) {
  // GL_FALSE, as glm already stores matrices column by column.
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine::gl
