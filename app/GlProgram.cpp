/*
 * Builds a linked GL program from two shader sources and owns its handle. Build compiles both
 * stages, links them and returns either the program or an error carrying the driver's log; Uniform
 * then looks up locations through a cache. Handle 0 means nothing is owned. A GL context must be
 * current for building, lookup and the deletion of a live program.
 */
#include "app/GlProgram.h"

#include <utility>
#include <vector>

namespace pelagic_app {
namespace {
engine::Result<GLuint> Compile(GLenum kind, const char* source, const std::string& name) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so log.data() is a valid empty string when the driver reports
        // no log.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        return engine::Error{name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader: " + log.data()};
    }
    return shader;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_ != 0)
        glDeleteProgram(id_);
}

// Zeroing the source's handle keeps its destructor from deleting the program that moved here.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), uniforms_(std::move(other.uniforms_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id_ != 0)
            glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
        uniforms_ = std::move(other.uniforms_);
    }
    return *this;
}

engine::Result<GlProgram> GlProgram::Build(const std::string& name, const char* vertex_source,
                                           const char* fragment_source) {
    auto vs = Compile(GL_VERTEX_SHADER, vertex_source, name);
    if (!vs)
        return engine::Error{vs.error()};
    auto fs = Compile(GL_FRAGMENT_SHADER, fragment_source, name);
    if (!fs) {
        glDeleteShader(vs.value());
        return engine::Error{fs.error()};
    }
    GlProgram p;
    p.id_ = glCreateProgram();
    glAttachShader(p.id_, vs.value());
    glAttachShader(p.id_, fs.value());
    glLinkProgram(p.id_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs.value());
    glDeleteShader(fs.value());
    GLint ok = 0;
    glGetProgramiv(p.id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p.id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(p.id_, length, nullptr, log.data());
        // Returning destroys p, which deletes the failed program.
        return engine::Error{name + " program: " + log.data()};
    }
    return p;
}

// Names GL does not know are cached as -1 too, so they are asked for only once.
GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end())
        return it->second;
    const GLint location = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace pelagic_app
