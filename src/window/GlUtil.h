#pragma once
// Small helpers over the GL calls the window's drawing shares. Internal to src/window;
// it names no GL header, so it can sit in any of its files.

#include <cstddef>
#include <string>

namespace window {

// A linked shader program. Sources go in without a version line: build() puts the one
// of the context (desktop 3.3 core or ES 3.0) in front.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool build(bool gles, const std::string& vertex, const std::string& fragment, std::string& error);
  unsigned id() const { return id_; }
  int uniform(const char* name) const;  // -1 when the shader has no such uniform

 private:
  unsigned id_ = 0;
};

// A byte offset into the bound buffer, in the pointer form the attribute calls take.
inline const void* glOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace window
