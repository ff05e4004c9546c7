// Collects textured, coloured triangles and draws them in as few calls as the textures allow:
// the UI, world texts and sprites.
#pragma once

#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

#include "app/GlProgram.h"
#include "engine/platform/Result.h"

namespace pelagic_app {

struct QuadVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

class QuadBatch {
public:
    static engine::Result<std::unique_ptr<QuadBatch>> Create();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Starts a run of draws through `matrix` (screen or world to clip space).
    void Begin(const glm::mat4& matrix);
    // Triangles with this texture; `coverage`: the texture holds glyph coverage in red.
    void Add(GLuint texture, bool coverage, const QuadVertex* vertices, size_t count);
    // Four corners in order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(GLuint texture, bool coverage, const QuadVertex (&corners)[4]);
    void End();

    int drawCalls() const { return draw_calls_; }

private:
    QuadBatch() = default;
    void Flush();

    GlProgram program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    std::vector<QuadVertex> vertices_;
    GLuint texture_ = 0;
    bool coverage_ = false;
    int draw_calls_ = 0;
};

}  // namespace pelagic_app
