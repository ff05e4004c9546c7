// A linked OpenGL shader program with its uniforms looked up by name.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/platform/Result.h"

namespace pelagic_app {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; the error carries the driver's log and `name`.
    static engine::Result<GlProgram> Build(const std::string& name, const char* vertex_source,
                                           const char* fragment_source);

    void Use() const { glUseProgram(id_); }
    // -1 for a uniform the program does not have (GL ignores writes to -1).
    GLint Uniform(const char* name);
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace pelagic_app
