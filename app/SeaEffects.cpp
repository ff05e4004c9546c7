/*
 * Draws sunlight shafts and drifting motes as camera-facing quads in one batch, using two small
 * alpha textures made at construction. Positions, sizes and brightness come from hashes of a grid
 * cell or an index, plus the scene's time, so Draw keeps no state between frames. The constructor
 * and destructor call OpenGL and need its context current.
 */
#include "app/SeaEffects.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/QuadBatch.h"

namespace pelagic_app {
namespace {

constexpr float kShaftCell = 12.0f;  // world units between shaft anchors
// Gives 9 by 9 cells, 81 in all. Multiplied by kShaftCell it is also the distance, 48 units, at
// which shafts have faded out, so changing either constant moves both the grid and the fade.
constexpr int kShaftReach = 4;       // cells each way around the eye
constexpr float kShaftLength = 34.0f;
constexpr int kMotes = 220;
constexpr float kMoteBox = 26.0f;  // side of the cube of water around the eye they fill

// A stable pseudo-random 0..1 for a cell or an index.
float Hash(float x, float y) {
    // Subtracting the floor keeps the result from going negative: -2.3 gives -2.3 + 3 = 0.7.
    const float h = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
    return h - std::floor(h);
}

// Makes a white texture whose alpha comes from the callback, sampled at pixel centres: the first u
// of a 32-wide texture is 0.5 / 32. Row 0 has the lowest v, matching OpenGL's t = 0. The caller
// owns the returned texture.
GLuint MakeTexture(int width, int height, float (*alpha)(float u, float v)) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            unsigned char* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // The clamp is needed because the mote callback runs from 1.4 at the centre to below
            // zero in the corners.
            p[3] = static_cast<unsigned char>(std::clamp(alpha(u, v), 0.0f, 1.0f) * 255.0f);
        }
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

SeaEffects::SeaEffects() {
    shaft_texture_ = MakeTexture(32, 64, [](float u, float v) {
        // Full along the middle (u = 0.5) and falling to zero at both sides. The abs matters, as a
        // negative base with a fractional power gives NaN.
        const float across = 1.0f - std::pow(std::abs(u * 2 - 1), 1.5f);
        return across * across * std::pow(v, 1.6f);  // t = 1 at the surface
    });
    mote_texture_ = MakeTexture(16, 16, [](float u, float v) {
        const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        return (1.0f - d) * 1.4f;
    });
}

SeaEffects::~SeaEffects() {
    glDeleteTextures(1, &shaft_texture_);
    glDeleteTextures(1, &mote_texture_);
}

int SeaEffects::Draw(QuadBatch& quads, const Scene& s) {
    // Returns before Begin, so no batch is left open.
    if (s.daylight <= 0.01f)
        return 0;
    int added = 0;
    quads.Begin(s.view_proj);
    // Shafts: refracted sunlight falls steeper than the sun stands.
    glm::vec3 down(s.sun_forward.x * 0.3f, -1.0f, s.sun_forward.z * 0.3f);
    // The y part is fixed at -1, so the length cannot be zero even for a level sun.
    down = glm::normalize(down);
    // Cells are numbered in world space, so a shaft stays put while the eye moves. At eye.x = 30,
    // cx is 2 and gx runs from -2 to 6.
    const float cx = std::floor(s.eye.x / kShaftCell), cz = std::floor(s.eye.z / kShaftCell);
    for (int i = -kShaftReach; i <= kShaftReach; ++i) {
        for (int j = -kShaftReach; j <= kShaftReach; ++j) {
            const float gx = cx + static_cast<float>(i), gz = cz + static_cast<float>(j);
            const float pick = Hash(gx, gz);
            // Leaves a bit under half the cells empty. The value is used again below as the
            // shimmer's phase, so neighbours don't pulse together.
            if (pick < 0.45f)
                continue;
            const glm::vec3 top((gx + Hash(gz, gx)) * kShaftCell, s.water_y,
                                (gz + Hash(gx + 7, gz)) * kShaftCell);
            const glm::vec3 bottom = top + down * kShaftLength;
            const glm::vec3 middle = (top + bottom) * 0.5f;
            const glm::vec3 to_eye = s.eye - middle;
            const float distance = glm::length(to_eye);
            // At right angles to both the shaft and the line to the eye, so the quad turns about
            // its own axis to face the viewer. With the eye on that axis the product is near zero
            // and could not be normalised.
            glm::vec3 side = glm::cross(down, to_eye);
            if (glm::dot(side, side) < 1e-6f)
                continue;
            side = glm::normalize(side);
            const float width = 1.2f + 2.2f * Hash(gx + 3, gz + 5);
            const float shimmer = 0.7f + 0.3f * std::sin(s.time * 0.7f + pick * 40.0f);
            const float fade = std::clamp(1.0f - distance / (kShaftCell * kShaftReach), 0.0f, 1.0f);
            // The last factor dims shafts within 10 units, so one close to the eye doesn't fill
            // the view. At distance 24, full daylight and shimmer 1, alpha is 0.3 * 0.5 = 0.15.
            const float a =
                0.3f * s.daylight * shimmer * fade * std::clamp(distance / 10.0f, 0.0f, 1.0f);
            if (a <= 0.003f)
                continue;
            // `width` is half the shaft's width at the top; the foot is 1.8 times as wide, so the
            // light spreads as it falls.
            const glm::vec3 t0 = top - side * width, t1 = top + side * width;
            const glm::vec3 b0 = bottom - side * width * 1.8f, b1 = bottom + side * width * 1.8f;
            auto corner = [&](const glm::vec3& p, float u, float v) {
                return QuadVertex{p.x, p.y, p.z, u, v, 0.8f, 0.95f, 1.0f, a};
            };
            quads.AddQuad(shaft_texture_, false,
                          {corner(b0, 0, 0), corner(b1, 1, 0), corner(t1, 1, 1), corner(t0, 0, 1)});
            ++added;
        }
    }
    // Motes: each drifts through a cube that follows the eye, wrapping round its sides.
    const glm::vec3 right(s.view[0][0], s.view[1][0], s.view[2][0]);
    // glm indexes by column first, so these read the view matrix's rows, which are the camera's
    // right and up axes in world space.
    const glm::vec3 up(s.view[0][1], s.view[1][1], s.view[2][1]);
    for (int k = 0; k < kMotes; ++k) {
        const float f = static_cast<float>(k);
        const glm::vec3 seed(Hash(f, 1.3f), Hash(f, 2.9f), Hash(f, 4.1f));
        const glm::vec3 drift(0.15f * std::sin(f), -0.08f, 0.15f * std::cos(f * 1.7f));
        // Taken relative to the eye, wrapped into 0..26 on each axis, then centred on the eye
        // again. With seed and drift at 5 and the eye at 100, -95 wraps to 9 and lands at 96. The
        // mote holds its place as the eye moves, until it crosses a side.
        glm::vec3 p = seed * kMoteBox + drift * s.time - s.eye;
        p.x -= std::floor(p.x / kMoteBox) * kMoteBox;
        p.y -= std::floor(p.y / kMoteBox) * kMoteBox;
        p.z -= std::floor(p.z / kMoteBox) * kMoteBox;
        p += s.eye - glm::vec3(kMoteBox * 0.5f);
        if (p.y > s.water_y - 0.3f)
            continue;
        const float distance = glm::length(p - s.eye);
        // Reaches zero 13 units out, the distance to the cube's nearest sides, so the jump from
        // one side to the other isn't seen. Motes nearer than 0.8 vanish too, and the near fade
        // ends at 1.8.
        const float a = 0.55f * s.daylight *
                        std::clamp(1.0f - distance / (kMoteBox * 0.5f), 0.0f, 1.0f) *
                        std::clamp(distance - 0.8f, 0.0f, 1.0f);
        if (a <= 0.01f)
            continue;
        const float size = 0.03f + 0.04f * seed.x;
        const glm::vec3 r = right * size, u = up * size;
        auto corner = [&](const glm::vec3& q, float tu, float tv) {
            return QuadVertex{q.x, q.y, q.z, tu, tv, 0.85f, 0.95f, 0.9f, a};
        };
        quads.AddQuad(mote_texture_, false,
                      {corner(p - r - u, 0, 0), corner(p + r - u, 1, 0), corner(p + r + u, 1, 1),
                       corner(p - r + u, 0, 1)});
        ++added;
    }
    quads.End();
    return added;
}

}  // namespace pelagic_app
