/*
 * Gathers triangles in CPU memory and sends them to OpenGL in runs that share one texture and one
 * coverage flag. Begin sets the matrix and empties the batch, Add and AddQuad append, and a change
 * of texture or flag, or End, flushes what is waiting. Begin must come before the first Add and
 * End after the last, or the final run stays undrawn.
 */
#include "app/QuadBatch.h"

#include <glm/gtc/type_ptr.hpp>

#include "app/Shaders.h"

namespace pelagic_app {

engine::Result<std::unique_ptr<QuadBatch>> QuadBatch::Create() {
    auto program = GlProgram::Build("quad", shaders::kQuadVertex, shaders::kQuadFragment);
    if (!program)
        return engine::Error{program.error()};
    std::unique_ptr<QuadBatch> b(new QuadBatch());
    b->program_ = std::move(program.value());
    glGenVertexArrays(1, &b->vao_);
    glGenBuffers(1, &b->vbo_);
    glBindVertexArray(b->vao_);
    glBindBuffer(GL_ARRAY_BUFFER, b->vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, r)));
    glBindVertexArray(0);
    return b;
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::Begin(const glm::mat4& matrix) {
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("u_matrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(program_.Uniform("u_texture"), 0);
    vertices_.clear();
    texture_ = 0;
    draw_calls_ = 0;
}

void QuadBatch::Add(GLuint texture, bool coverage, const QuadVertex* vertices, size_t count) {
    // The waiting run is drawn before its texture is replaced, so draw order follows call order:
    // two quads on texture 3, then one on 5, make a call of 12 vertices and a call of 6.
    if (!vertices_.empty() && (texture != texture_ || coverage != coverage_))
        Flush();
    texture_ = texture;
    coverage_ = coverage;
    vertices_.insert(vertices_.end(), vertices, vertices + count);
}

void QuadBatch::AddQuad(GLuint texture, bool coverage, const QuadVertex (&c)[4]) {
    // Both triangles share the bottom-left to top-right diagonal.
    const QuadVertex tris[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
    Add(texture, coverage, tris, 6);
}

void QuadBatch::End() {
    Flush();
}

void QuadBatch::Flush() {
    if (vertices_.empty())
        return;
    // Another program may have been made current since Begin; the matrix set there stays stored in
    // this one.
    program_.Use();
    glUniform1i(program_.Uniform("u_coverage"), coverage_ ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
    ++draw_calls_;
}

}  // namespace pelagic_app
