#include "app/ProceduralMesh.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/glm.hpp>

#include <cmath>

namespace pelagic_app {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Paint {
    float r = 1, g = 1, b = 1;
    float tint = 1;
    float glow = 0;
};

constexpr Paint kBody{1, 1, 1, 1};
constexpr Paint kBelly{0.92f, 0.92f, 0.88f, 0.15f};
constexpr Paint kEye{0.05f, 0.05f, 0.06f, 0};
constexpr Paint kFin{0.8f, 0.8f, 0.8f, 1};

// Appends parts, each placed by a local transform.
class Builder {
public:
    explicit Builder(MeshData& out) : out_(out) {}

    uint32_t Vertex(glm::vec3 p, const Paint& paint) {
        const glm::vec3 w = glm::vec3(xf_ * glm::vec4(p, 1));
        out_.vertices.push_back({w.x, w.y, w.z, paint.r, paint.g, paint.b, paint.tint, paint.glow});
        return static_cast<uint32_t>(out_.vertices.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        out_.indices.insert(out_.indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }

    void Place(glm::vec3 at, glm::vec3 euler_degrees = {}, glm::vec3 scale = {1, 1, 1}) {
        glm::mat4 m = glm::translate(glm::mat4(1), at);
        m = glm::rotate(m, glm::radians(euler_degrees.y), {0, 1, 0});
        m = glm::rotate(m, glm::radians(euler_degrees.x), {1, 0, 0});
        m = glm::rotate(m, glm::radians(euler_degrees.z), {0, 0, 1});
        xf_ = glm::scale(m, scale);
    }

    // A UV sphere of radius 1 (scaled by Place), `rings` from pole to pole; `jitter` roughens
    // it deterministically (rocks). `top_only` keeps the upper half (domes, shells).
    void Sphere(int segments, int rings, const Paint& paint, float jitter = 0,
                bool top_only = false) {
        std::vector<uint32_t> ids;
        const int ring_end = top_only ? rings / 2 : rings;
        for (int i = 0; i <= ring_end; ++i) {
            const float v = static_cast<float>(i) / static_cast<float>(rings);
            const float phi = v * kPi;
            for (int j = 0; j <= segments; ++j) {
                const float theta = static_cast<float>(j % segments) / segments * 2 * kPi;
                glm::vec3 p(std::sin(phi) * std::cos(theta), std::cos(phi),
                            std::sin(phi) * std::sin(theta));
                if (jitter > 0 && i > 0 && i < rings) {
                    const float n =
                        std::sin(static_cast<float>(i * 12.9898 + (j % segments) * 78.233)) *
                        43758.5453f;
                    p *= 1.0f + jitter * (n - std::floor(n) - 0.5f);
                }
                ids.push_back(Vertex(p, paint));
            }
        }
        const int row = segments + 1;
        for (int i = 0; i < ring_end; ++i) {
            for (int j = 0; j < segments; ++j) {
                const uint32_t a = ids[i * row + j], b = ids[i * row + j + 1];
                const uint32_t c = ids[(i + 1) * row + j + 1], d = ids[(i + 1) * row + j];
                Quad(a, b, c, d);
            }
        }
        if (top_only) {  // close the dome with a flat floor
            const uint32_t centre = Vertex({0, 0, 0}, paint);
            for (int j = 0; j < segments; ++j)
                Tri(centre, ids[ring_end * row + j + 1], ids[ring_end * row + j]);
        }
    }

    // A tube along y from -0.5 to 0.5, radius 1 at the bottom and `top` at the top, capped.
    void Tube(int segments, float top, const Paint& paint, bool caps = true) {
        std::vector<uint32_t> bottom_ring, top_ring;
        for (int j = 0; j < segments; ++j) {
            const float t = static_cast<float>(j) / segments * 2 * kPi;
            bottom_ring.push_back(Vertex({std::cos(t), -0.5f, std::sin(t)}, paint));
            top_ring.push_back(Vertex({std::cos(t) * top, 0.5f, std::sin(t) * top}, paint));
        }
        for (int j = 0; j < segments; ++j) {
            const int k = (j + 1) % segments;
            Quad(bottom_ring[j], bottom_ring[k], top_ring[k], top_ring[j]);
        }
        if (!caps)
            return;
        const uint32_t cb = Vertex({0, -0.5f, 0}, paint);
        const uint32_t ct = Vertex({0, 0.5f, 0}, paint);
        for (int j = 0; j < segments; ++j) {
            const int k = (j + 1) % segments;
            Tri(cb, bottom_ring[k], bottom_ring[j]);
            if (top > 0)
                Tri(ct, top_ring[j], top_ring[k]);
        }
    }

    // A unit cube centred on the origin.
    void Cube(const Paint& paint) {
        uint32_t v[8];
        for (int i = 0; i < 8; ++i)
            v[i] = Vertex({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f},
                          paint);
        Quad(v[0], v[1], v[3], v[2]);
        Quad(v[4], v[6], v[7], v[5]);
        Quad(v[0], v[4], v[5], v[1]);
        Quad(v[2], v[3], v[7], v[6]);
        Quad(v[0], v[2], v[6], v[4]);
        Quad(v[1], v[5], v[7], v[3]);
    }

    // A flat triangle with thickness (fins, flukes, wings).
    void Fin(glm::vec3 a, glm::vec3 b, glm::vec3 c, float thickness, const Paint& paint) {
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a)) * (thickness * 0.5f);
        const uint32_t a0 = Vertex(a + n, paint), b0 = Vertex(b + n, paint),
                       c0 = Vertex(c + n, paint);
        const uint32_t a1 = Vertex(a - n, paint), b1 = Vertex(b - n, paint),
                       c1 = Vertex(c - n, paint);
        Tri(a0, b0, c0);
        Tri(a1, c1, b1);
        Quad(a0, a1, b1, b0);
        Quad(b0, b1, c1, c0);
        Quad(c0, c1, a1, a0);
    }

    // A body of elliptic rings along z, closed to a point at both ends: the smooth swimmers'
    // bodies. Each ring is (z, half width, half height, centre height); a vertex below
    // `belly_line` (the sine of its angle round the ring) takes the belly paint, and every other
    // belly vertex ahead of `grooves_from` the groove paint (a rorqual's throat pleats).
    struct Ring {
        float z, w, h, y;
    };
    void Loft(const std::vector<Ring>& rings, int segments, const Paint& back, const Paint& belly,
              float belly_line, float grooves_from = 1, const Paint& groove = {}) {
        std::vector<uint32_t> ids;
        for (const Ring& ring : rings) {
            for (int j = 0; j < segments; ++j) {
                const float t = static_cast<float>(j) / static_cast<float>(segments) * 2 * kPi;
                const float s = std::sin(t);
                const Paint& paint =
                    s >= belly_line ? back : (ring.z > grooves_from && j % 2 == 1 ? groove : belly);
                ids.push_back(Vertex({std::cos(t) * ring.w, ring.y + s * ring.h, ring.z}, paint));
            }
        }
        const auto n = static_cast<uint32_t>(segments);
        for (size_t i = 0; i + 1 < rings.size(); ++i) {
            for (uint32_t j = 0; j < n; ++j) {
                const auto a = static_cast<uint32_t>(i) * n + j;
                const uint32_t b = static_cast<uint32_t>(i) * n + (j + 1) % n;
                Quad(ids[a], ids[b], ids[b + n], ids[a + n]);
            }
        }
        const Ring& nose = rings.front();
        const Ring& tail = rings.back();
        const uint32_t front = Vertex({0, nose.y, nose.z + 0.015f}, back);
        const uint32_t rear = Vertex({0, tail.y, tail.z - 0.01f}, back);
        const auto last = static_cast<uint32_t>(rings.size() - 1) * n;
        for (uint32_t j = 0; j < n; ++j) {
            Tri(front, ids[(j + 1) % n], ids[j]);
            Tri(rear, ids[last + j], ids[last + (j + 1) % n]);
        }
    }

    // An octahedron stretched along y (crystals).
    void Spike(const Paint& paint) {
        const uint32_t top = Vertex({0, 1, 0}, paint), bottom = Vertex({0, -1, 0}, paint);
        uint32_t ring[4];
        for (int i = 0; i < 4; ++i) {
            const float t = static_cast<float>(i) * kPi * 0.5f;
            ring[i] = Vertex({std::cos(t), 0, std::sin(t)}, paint);
        }
        for (int i = 0; i < 4; ++i) {
            Tri(top, ring[(i + 1) % 4], ring[i]);
            Tri(bottom, ring[i], ring[(i + 1) % 4]);
        }
    }

private:
    MeshData& out_;
    glm::mat4 xf_{1};
};

constexpr Paint kGroove{0.7f, 0.7f, 0.68f, 0.15f};
constexpr Paint kMouth{0.08f, 0.07f, 0.08f, 0};

// A rorqual: a long streamlined body with a blunt head, a pale pleated throat, long
// pectoral flippers, a small dorsal hump far back and wide flukes the tail strokes up and down.
void Whale(Builder& b) {
    b.Loft({{0.48f, 0.05f, 0.04f, -0.01f},
            {0.44f, 0.1f, 0.075f, -0.01f},
            {0.36f, 0.145f, 0.115f, 0.0f},
            {0.24f, 0.175f, 0.14f, 0.01f},
            {0.1f, 0.19f, 0.155f, 0.015f},
            {-0.04f, 0.18f, 0.15f, 0.02f},
            {-0.16f, 0.145f, 0.125f, 0.025f},
            {-0.26f, 0.095f, 0.09f, 0.025f},
            {-0.34f, 0.055f, 0.06f, 0.02f},
            {-0.4f, 0.028f, 0.035f, 0.02f}},
           16, kBody, kBelly, -0.3f, 0.12f, kGroove);
    b.Place({0, -0.035f, 0.36f}, {}, {0.152f, 0.007f, 0.13f});  // the line of the mouth
    b.Sphere(12, 4, kMouth);
    b.Place({});
    for (float side : {-1.0f, 1.0f}) {
        // The flukes: a swept-back wing each side of the notch.
        b.Fin({0, 0.02f, -0.37f}, {side * 0.15f, 0.02f, -0.4f}, {side * 0.29f, 0.02f, -0.47f},
              0.02f, kBody);
        b.Fin({0, 0.02f, -0.37f}, {side * 0.29f, 0.02f, -0.47f}, {side * 0.035f, 0.02f, -0.5f},
              0.02f, kBody);
        // The pectoral flippers, long and swept back and down.
        b.Fin({side * 0.15f, -0.07f, 0.18f}, {side * 0.43f, -0.2f, -0.06f},
              {side * 0.16f, -0.09f, 0.08f}, 0.022f, kFin);
        b.Place({side * 0.155f, -0.015f, 0.3f}, {}, {0.02f, 0.02f, 0.02f});
        b.Sphere(6, 4, kEye);
        b.Place({});
    }
    b.Fin({0, 0.13f, -0.14f}, {0, 0.19f, -0.22f}, {0, 0.11f, -0.25f}, 0.025f, kBody);  // dorsal
    b.Place({0, 0.15f, 0.22f}, {}, {0.025f, 0.008f, 0.03f});  // the blowhole
    b.Sphere(6, 4, kMouth);
}

void FishShape(Builder& b, bool shark) {
    if (shark) {
        // A pointed snout over the mouth, a tall first dorsal, gill slits, long pectorals and a
        // tail whose upper lobe is the bigger.
        b.Loft({{0.47f, 0.03f, 0.025f, 0.01f},
                {0.42f, 0.07f, 0.055f, 0.005f},
                {0.3f, 0.12f, 0.1f, 0.0f},
                {0.12f, 0.145f, 0.125f, 0.0f},
                {-0.05f, 0.13f, 0.115f, 0.005f},
                {-0.2f, 0.085f, 0.08f, 0.01f},
                {-0.3f, 0.045f, 0.05f, 0.01f},
                {-0.35f, 0.025f, 0.035f, 0.01f}},
               14, kBody, kBelly, -0.35f);
        b.Place({});
        b.Fin({0, 0.11f, 0.1f}, {0, 0.33f, -0.08f}, {0, 0.1f, -0.1f}, 0.03f, kBody);
        b.Fin({0, 0.07f, -0.2f}, {0, 0.13f, -0.26f}, {0, 0.05f, -0.27f}, 0.02f, kBody);
        b.Fin({0, 0.01f, -0.32f}, {0, 0.34f, -0.5f}, {0, 0.05f, -0.4f}, 0.025f, kBody);
        b.Fin({0, 0.0f, -0.32f}, {0, -0.02f, -0.4f}, {0, -0.2f, -0.45f}, 0.025f, kBody);
        for (float side : {-1.0f, 1.0f}) {
            b.Fin({side * 0.11f, -0.07f, 0.14f}, {side * 0.38f, -0.2f, -0.06f},
                  {side * 0.11f, -0.08f, 0.0f}, 0.02f, kFin);
            for (int g = 0; g < 3; ++g) {
                b.Place({side * (0.118f - 0.004f * g), 0.0f, 0.25f - 0.035f * g}, {0, side * 14, 0},
                        {0.006f, 0.06f, 0.008f});
                b.Cube(kMouth);
            }
        }
    } else {
        b.Place({0, 0, 0.08f}, {}, {0.1f, 0.24f, 0.36f});
        b.Sphere(10, 8, kBody);
        b.Place({0, -0.07f, 0.1f}, {}, {0.07f, 0.14f, 0.27f});
        b.Sphere(8, 6, kBelly);
        b.Place({});
        b.Fin({0, 0, -0.24f}, {0, 0.24f, -0.5f}, {0, -0.24f, -0.5f}, 0.02f, kFin);
        b.Fin({0, 0.2f, 0.12f}, {0, 0.32f, -0.06f}, {0, 0.18f, -0.12f}, 0.02f, kFin);
    }
    for (float side : {-1.0f, 1.0f}) {
        b.Place({side * (shark ? 0.085f : 0.07f), shark ? 0.035f : 0.06f, shark ? 0.36f : 0.3f}, {},
                {0.022f, 0.022f, 0.022f});
        b.Sphere(6, 4, kEye);
    }
}

// A sea turtle: a faceted domed shell over a pale plastron with a darker rim, a head on a
// short neck, long front flippers that row and small rear ones.
void Turtle(Builder& b) {
    constexpr Paint skin{0.55f, 0.65f, 0.45f, 0.3f};
    constexpr Paint rim{0.6f, 0.55f, 0.45f, 0.8f};
    b.Place({0, -0.1f, -0.02f}, {}, {0.34f, 0.26f, 0.4f});
    b.Sphere(9, 6, kBody, 0.06f, true);
    b.Place({0, -0.11f, -0.02f}, {}, {0.355f, 0.03f, 0.415f});
    b.Tube(14, 1.0f, rim);
    b.Place({0, -0.14f, -0.02f}, {}, {0.31f, 0.05f, 0.37f});
    b.Sphere(10, 6, kBelly);
    b.Place({0, -0.1f, 0.4f}, {}, {0.085f, 0.075f, 0.1f});
    b.Sphere(8, 6, skin);
    b.Place({0, -0.11f, 0.34f}, {90, 0, 0}, {0.06f, 0.1f, 0.05f});  // the neck
    b.Tube(8, 1.0f, skin);
    b.Place({});
    for (float side : {-1.0f, 1.0f}) {
        b.Fin({side * 0.26f, -0.12f, 0.2f}, {side * 0.52f, -0.16f, -0.02f},
              {side * 0.28f, -0.13f, 0.08f}, 0.025f, skin);
        b.Fin({side * 0.22f, -0.13f, -0.3f}, {side * 0.34f, -0.15f, -0.46f},
              {side * 0.16f, -0.14f, -0.38f}, 0.025f, skin);
        b.Place({side * 0.055f, -0.07f, 0.46f}, {}, {0.016f, 0.016f, 0.016f});
        b.Sphere(5, 4, kEye);
    }
}

// A jellyfish: a glowing bell with a scalloped rim, frilled mouth arms and long thin
// tentacles trailing below; the bell pulses and the tentacles wave.
void Jelly(Builder& b) {
    constexpr Paint bell{1, 1, 1, 1, 0.35f};
    constexpr Paint inner{1, 0.95f, 0.95f, 0.6f, 0.6f};
    b.Place({0, 0.1f, 0}, {}, {0.38f, 0.36f, 0.38f});
    b.Sphere(14, 8, bell, 0, true);
    b.Place({0, 0.16f, 0}, {}, {0.2f, 0.16f, 0.2f});
    b.Sphere(10, 6, inner);
    for (int i = 0; i < 14; ++i) {
        const float t = static_cast<float>(i) / 14 * 2 * kPi;
        b.Place({std::cos(t) * 0.37f, 0.1f, std::sin(t) * 0.37f}, {}, {0.045f, 0.03f, 0.045f});
        b.Sphere(5, 3, bell);
    }
    for (int i = 0; i < 10; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / 10 * 2 * kPi;
        const float len = 0.48f + 0.07f * static_cast<float>(i % 3);
        b.Place({std::cos(t) * 0.33f, 0.1f - len * 0.5f, std::sin(t) * 0.33f}, {0, 0, 0},
                {0.012f, len, 0.012f});
        b.Tube(3, 0.4f, kFin);
    }
    for (int i = 0; i < 4; ++i) {
        const float t = static_cast<float>(i) / 4 * 2 * kPi + 0.4f;
        b.Place({std::cos(t) * 0.07f, -0.12f, std::sin(t) * 0.07f}, {std::sin(t) * 8, t * 40, 0},
                {0.05f, 0.44f, 0.02f});
        b.Tube(5, 0.2f, inner);
    }
}

// A winged fire-drake: a long body and neck, a horned head, bat wings that beat, a spiked
// tail, glowing eyes.
void Dragon(Builder& b) {
    constexpr Paint wing{0.75f, 0.5f, 0.45f, 0.8f};
    constexpr Paint horn{0.9f, 0.85f, 0.7f, 0};
    b.Loft({{0.3f, 0.045f, 0.05f, 0.05f},
            {0.2f, 0.07f, 0.075f, 0.02f},
            {0.05f, 0.1f, 0.1f, 0.0f},
            {-0.1f, 0.08f, 0.08f, 0.0f},
            {-0.25f, 0.04f, 0.04f, 0.01f},
            {-0.45f, 0.012f, 0.012f, 0.02f}},
           10, kBody, kBelly, -0.4f);
    b.Place({0, 0.08f, 0.38f}, {}, {0.07f, 0.06f, 0.11f});
    b.Sphere(8, 6, kBody);
    b.Place({});
    b.Fin({0, 0.02f, -0.44f}, {0.06f, 0.04f, -0.5f}, {-0.06f, 0.04f, -0.5f}, 0.02f, kBody);
    for (int i = 0; i < 5; ++i) {
        const float z = 0.18f - static_cast<float>(i) * 0.1f;
        b.Fin({0, 0.06f, z + 0.03f}, {0, 0.13f - 0.01f * i, z - 0.02f}, {0, 0.06f, z - 0.04f},
              0.015f, kBody);
    }
    for (float side : {-1.0f, 1.0f}) {
        b.Fin({side * 0.07f, 0.06f, 0.12f}, {side * 0.52f, 0.18f, 0.02f},
              {side * 0.08f, 0.04f, -0.12f}, 0.015f, wing);
        b.Fin({side * 0.2f, 0.1f, 0.08f}, {side * 0.52f, 0.18f, 0.02f}, {side * 0.42f, 0.1f, -0.2f},
              0.015f, wing);
        b.Place({side * 0.035f, 0.14f, 0.33f}, {-50, 0, side * -15}, {0.014f, 0.09f, 0.014f});
        b.Tube(4, 0.0f, horn);
        b.Place({side * 0.05f, 0.11f, 0.44f}, {}, {0.016f, 0.016f, 0.016f});
        b.Sphere(5, 4, Paint{1, 0.8f, 0.1f, 0, 1});
        b.Place({});
    }
}

// A mantle pointing forward, two eyes, and eight arms plus two long feeding tentacles trailing
// behind (toward -z), where the sway beats them.
void Squid(Builder& b) {
    b.Place({0, 0, 0.14f}, {90, 0, 0}, {0.13f, 0.38f, 0.13f});  // mantle, tip toward +z
    b.Tube(10, 0.15f, kBody);
    b.Place({0, 0, 0.42f}, {90, 0, 0}, {0.02f, 0.06f, 0.02f});
    b.Sphere(6, 4, kBody);
    b.Place({});
    for (float side : {-1.0f, 1.0f})  // the fins on the mantle's tip
        b.Fin({0, 0, 0.3f}, {side * 0.2f, 0, 0.2f}, {0, 0, 0.12f}, 0.015f, kFin);
    b.Place({0, 0, -0.1f}, {}, {0.12f, 0.11f, 0.1f});  // the head
    b.Sphere(10, 6, kBody);
    for (float side : {-1.0f, 1.0f}) {
        b.Place({side * 0.11f, 0.03f, -0.08f}, {}, {0.03f, 0.03f, 0.03f});
        b.Sphere(6, 4, kEye);
    }
    for (int i = 0; i < 8; ++i) {
        const float t = static_cast<float>(i) / 8 * 2 * kPi;
        const glm::vec3 root(std::cos(t) * 0.06f, std::sin(t) * 0.06f, -0.18f);
        b.Place(root + glm::vec3(std::cos(t) * 0.03f, std::sin(t) * 0.03f, -0.12f),
                {-90 + std::sin(t) * 10, std::cos(t) * 10, 0}, {0.018f, 0.26f, 0.018f});
        b.Tube(4, 0.25f, kBody);
    }
    for (float side : {-1.0f, 1.0f}) {
        b.Place({side * 0.03f, -0.02f, -0.34f}, {-90, 0, 0}, {0.01f, 0.32f, 0.01f});
        b.Tube(4, 1.0f, kBody);
        b.Place({side * 0.04f, -0.02f, -0.5f}, {}, {0.025f, 0.015f, 0.045f});  // the clubs
        b.Sphere(5, 4, kBody);
    }
}

// A manta: a flat diamond of wings, the cephalic fins ahead of the mouth, a whip of a tail.
void Ray(Builder& b) {
    b.Place({0, 0, 0.05f}, {}, {0.16f, 0.06f, 0.3f});
    b.Sphere(12, 6, kBody);
    b.Place({0, -0.015f, 0.05f}, {}, {0.14f, 0.05f, 0.26f});
    b.Sphere(10, 6, kBelly);
    b.Place({});
    for (float side : {-1.0f, 1.0f}) {
        // Upper and lower wing surfaces meet at the tip; the wings are thin but not paper.
        b.Fin({side * 0.1f, 0.01f, 0.3f}, {side * 0.5f, 0.02f, -0.05f}, {side * 0.1f, 0.01f, -0.2f},
              0.035f, kBody);
        b.Fin({side * 0.08f, 0.0f, 0.32f}, {side * 0.1f, 0.0f, 0.42f}, {side * 0.03f, 0.0f, 0.34f},
              0.03f, kBody);  // cephalic fins
        b.Place({side * 0.1f, 0.03f, 0.3f}, {}, {0.02f, 0.02f, 0.02f});
        b.Sphere(6, 4, kEye);
        b.Place({});
    }
    b.Place({0, 0, -0.35f}, {-90, 0, 0}, {0.012f, 0.3f, 0.012f});
    b.Tube(4, 0.2f, kBody);
}

// A long, thin body of tapering sections, a ribbon of fin along the back, a gaping head.
void Eel(Builder& b) {
    constexpr int kSections = 6;
    for (int i = 0; i < kSections; ++i) {
        const float t = static_cast<float>(i) / kSections;
        const float r = 0.06f * (1.0f - 0.7f * t);
        const float z = 0.33f - t * 0.75f;
        b.Place({0, 0, z - 0.0625f}, {-90, 0, 0}, {r, 0.13f, r * 1.2f});
        b.Tube(8, 0.78f, kBody);
    }
    b.Place({0, 0, 0.38f}, {}, {0.065f, 0.07f, 0.12f});
    b.Sphere(10, 6, kBody);
    b.Place({0, -0.02f, 0.4f}, {}, {0.05f, 0.03f, 0.09f});
    b.Sphere(8, 4, kBelly);
    b.Place({});
    b.Fin({0, 0.055f, 0.2f}, {0, 0.09f, -0.1f}, {0, 0.03f, -0.5f}, 0.01f, kFin);
    b.Fin({0, -0.05f, -0.05f}, {0, -0.03f, -0.5f}, {0, -0.075f, -0.25f}, 0.01f, kFin);
    for (float side : {-1.0f, 1.0f}) {
        b.Place({side * 0.05f, 0.035f, 0.45f}, {}, {0.015f, 0.015f, 0.015f});
        b.Sphere(5, 4, kEye);
    }
}

// A killer whale: black where the renderer's colour says, a white belly, chin and eye patches
// that keep their own paint, a tall dorsal fin and broad flippers.
void Orca(Builder& b) {
    constexpr Paint white{0.95f, 0.95f, 0.95f, 0.0f};
    b.Loft({{0.47f, 0.05f, 0.045f, -0.01f},
            {0.42f, 0.1f, 0.09f, -0.005f},
            {0.3f, 0.15f, 0.14f, 0.0f},
            {0.14f, 0.175f, 0.16f, 0.01f},
            {-0.02f, 0.165f, 0.155f, 0.015f},
            {-0.15f, 0.12f, 0.12f, 0.02f},
            {-0.26f, 0.07f, 0.08f, 0.02f},
            {-0.34f, 0.035f, 0.045f, 0.015f}},
           16, kBody, white, -0.4f);
    b.Place({0, -0.06f, 0.22f}, {}, {0.11f, 0.085f, 0.22f});  // the white chin and belly
    b.Sphere(12, 8, white);
    b.Place({});
    b.Fin({0, 0.01f, -0.35f}, {0.2f, 0.02f, -0.5f}, {0.04f, 0.01f, -0.44f}, 0.02f, kBody);
    b.Fin({0, 0.01f, -0.35f}, {-0.04f, 0.01f, -0.44f}, {-0.2f, 0.02f, -0.5f}, 0.02f, kBody);
    b.Fin({0.13f, -0.08f, 0.16f}, {0.28f, -0.2f, 0.0f}, {0.14f, -0.1f, 0.04f}, 0.03f, kBody);
    b.Fin({-0.13f, -0.08f, 0.16f}, {-0.14f, -0.1f, 0.04f}, {-0.28f, -0.2f, 0.0f}, 0.03f, kBody);
    b.Fin({0, 0.14f, 0.06f}, {0, 0.5f, -0.1f}, {0, 0.14f, -0.1f}, 0.035f, kBody);  // dorsal
    for (float side : {-1.0f, 1.0f}) {
        b.Place({side * 0.12f, 0.06f, 0.22f}, {0, side * 20, 0}, {0.04f, 0.025f, 0.07f});
        b.Sphere(8, 4, white);  // the eye patch
        b.Place({side * 0.14f, 0.02f, 0.3f}, {}, {0.018f, 0.018f, 0.018f});
        b.Sphere(6, 4, kEye);
    }
    b.Place({0, 0.12f, -0.14f}, {}, {0.09f, 0.03f, 0.07f});  // the grey saddle behind the fin
    b.Sphere(8, 4, Paint{0.6f, 0.6f, 0.62f, 0.0f});
}

// A crab: a wide, flat shell, two claws held forward, four legs a side, eyes on stalks.
void Crab(Builder& b) {
    b.Place({0, -0.05f, 0}, {}, {0.32f, 0.14f, 0.24f});
    b.Sphere(12, 6, kBody);
    b.Place({0, -0.08f, 0}, {}, {0.28f, 0.08f, 0.2f});
    b.Sphere(10, 4, kBelly);
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 4; ++i) {
            const float z = 0.12f - static_cast<float>(i) * 0.09f;
            b.Place({side * 0.36f, -0.12f, z}, {0, 0, -side * 120}, {0.022f, 0.26f, 0.022f});
            b.Tube(4, 0.4f, kBody);
        }
        b.Place({side * 0.24f, -0.04f, 0.3f}, {70, 0, 0}, {0.03f, 0.2f, 0.03f});  // the arm
        b.Tube(5, 0.8f, kBody);
        b.Place({side * 0.24f, -0.02f, 0.42f}, {}, {0.09f, 0.06f, 0.08f});  // the claw
        b.Sphere(8, 6, kBody);
        b.Place({side * 0.07f, 0.1f, 0.2f}, {}, {0.01f, 0.08f, 0.01f});
        b.Tube(4, 1.0f, kBody);
        b.Place({side * 0.07f, 0.15f, 0.2f}, {}, {0.022f, 0.022f, 0.022f});
        b.Sphere(6, 4, kEye);
    }
}

// A robed wizard seen standing (up is +y, facing +z): a wide robe to the feet with a gold belt,
// a bearded face under a tall pointed hat with a brim and stars, and a staff whose orb glows.
void Wizard(Builder& b) {
    constexpr Paint skin{0.93f, 0.78f, 0.65f, 0};
    constexpr Paint beard{0.92f, 0.92f, 0.95f, 0};
    constexpr Paint gold{0.95f, 0.78f, 0.25f, 0};
    constexpr Paint wood{0.45f, 0.3f, 0.16f, 0};
    constexpr Paint orb{0.65f, 0.95f, 1.0f, 0, 1};
    b.Place({0, -0.2f, 0}, {}, {0.3f, 0.6f, 0.3f});  // the robe, wide at the hem
    b.Tube(12, 0.38f, kBody);
    b.Place({0, -0.02f, 0}, {}, {0.2f, 0.035f, 0.2f});
    b.Tube(12, 0.85f, gold);
    for (float side : {-1.0f, 1.0f}) {  // sleeves reaching forward
        b.Place({side * 0.13f, 0.03f, 0.07f}, {60, 0, side * 20}, {0.05f, 0.2f, 0.05f});
        b.Tube(6, 0.8f, kBody);
        b.Place({side * 0.18f, -0.03f, 0.15f}, {}, {0.035f, 0.035f, 0.035f});
        b.Sphere(5, 4, skin);
    }
    b.Place({0, 0.2f, 0}, {}, {0.09f, 0.095f, 0.09f});
    b.Sphere(10, 6, skin);
    b.Place({0, 0.08f, 0.06f}, {180, 0, 0}, {0.075f, 0.2f, 0.05f});  // the beard, to a point
    b.Tube(8, 0.0f, beard);
    for (float side : {-1.0f, 1.0f}) {
        b.Place({side * 0.03f, 0.22f, 0.08f}, {}, {0.013f, 0.013f, 0.013f});
        b.Sphere(5, 4, kEye);
    }
    b.Place({0, 0.285f, 0}, {}, {0.18f, 0.02f, 0.18f});  // the hat's brim
    b.Tube(14, 1.0f, kBody);
    b.Place({0, 0.39f, -0.02f}, {-10, 0, 0}, {0.11f, 0.22f, 0.11f});
    b.Tube(10, 0.0f, kBody);
    for (const glm::vec3 at : {glm::vec3(0.06f, 0.36f, 0.07f), glm::vec3(-0.04f, 0.42f, 0.06f)}) {
        b.Place(at, {90, 0, 0}, {0.02f, 0.02f, 0.02f});
        b.Spike(gold);
    }
    b.Place({0.22f, -0.07f, 0.16f}, {}, {0.018f, 0.86f, 0.018f});  // the staff
    b.Tube(5, 1.0f, wood);
    b.Place({0.22f, 0.4f, 0.16f}, {}, {0.055f, 0.055f, 0.055f});
    b.Sphere(8, 6, orb);
}

// A fireball flying along +z: a white-hot core showing through a ragged shell of flame, and
// tongues of fire streaming behind it. It shines by itself.
void Fireball(Builder& b) {
    constexpr Paint core{1, 0.95f, 0.7f, 0, 1};
    constexpr Paint flame{1, 1, 1, 1, 1};
    constexpr Paint ember{0.9f, 0.3f, 0.05f, 0, 1};
    b.Place({0, 0, 0.1f}, {}, {0.24f, 0.24f, 0.24f});
    b.Sphere(10, 8, core);
    b.Place({0, 0, 0.05f}, {}, {0.3f, 0.3f, 0.34f});
    b.Sphere(9, 7, flame, 0.3f);
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 6 * 2 * kPi;
        const float len = 0.28f + 0.06f * static_cast<float>(i % 3);
        b.Place({std::cos(t) * 0.14f, std::sin(t) * 0.14f, -0.1f - len * 0.5f}, {-90, 0, 0},
                {0.09f, len, 0.09f});
        b.Tube(6, 0.0f, i % 2 == 0 ? flame : ember);
    }
}

void Island(Builder& b) {
    constexpr Paint sand{0.93f, 0.84f, 0.6f, 0.2f};
    constexpr Paint grass{0.35f, 0.62f, 0.3f, 0.6f};
    b.Place({0, -0.3f, 0}, {}, {0.5f, 0.4f, 0.5f});  // a sandy shelf from the sea floor up
    b.Tube(14, 0.82f, sand);
    b.Place({0, -0.1f, 0}, {}, {0.38f, 0.55f, 0.38f});  // the green hill over it
    b.Sphere(12, 8, grass, 0.18f, true);
}

void Plant(Builder& b) {
    for (int i = 0; i < 5; ++i) {
        const float t = static_cast<float>(i) / 5 * 2 * kPi;
        const float lean = 10.0f + 6.0f * static_cast<float>(i % 3);
        b.Place({std::cos(t) * 0.12f, -0.05f, std::sin(t) * 0.12f},
                {std::sin(t) * lean, 0, -std::cos(t) * lean},
                {0.06f, 0.9f - 0.08f * static_cast<float>(i % 3), 0.06f});
        b.Tube(5, 0.05f, Paint{0.6f + 0.1f * static_cast<float>(i % 2), 1, 0.7f, 1});
    }
}

void Crystal(Builder& b) {
    const glm::vec3 spikes[][3] = {{{0, -0.05f, 0}, {0, 0, 0}, {0.14f, 0.45f, 0.14f}},
                                   {{0.16f, -0.2f, 0.05f}, {0, 0, -25}, {0.09f, 0.3f, 0.09f}},
                                   {{-0.14f, -0.22f, -0.06f}, {15, 0, 28}, {0.08f, 0.26f, 0.08f}},
                                   {{0.02f, -0.25f, -0.18f}, {-30, 0, 0}, {0.07f, 0.22f, 0.07f}}};
    for (const auto& s : spikes) {
        b.Place(s[0], s[1], s[2]);
        b.Spike(kBody);
    }
}

void Barrel(Builder& b) {
    b.Place({0, 0, 0}, {}, {0.42f, 0.5f, 0.42f});
    b.Tube(12, 1.0f, kBody);
    b.Place({0, 0, 0}, {}, {0.48f, 0.5f, 0.48f});
    b.Sphere(12, 8, kBody);
    constexpr Paint band{0.25f, 0.25f, 0.27f, 0};
    for (float y : {-0.3f, 0.3f}) {
        b.Place({0, y, 0}, {}, {0.47f, 0.06f, 0.47f});
        b.Tube(12, 1.0f, band);
    }
}

void Chest(Builder& b) {
    b.Place({0, -0.15f, 0}, {}, {1, 0.7f, 0.7f});
    b.Cube(kBody);
    b.Place({0, 0.2f, 0}, {0, 0, 90}, {0.28f, 0.5f, 0.35f});
    b.Tube(10, 1.0f, kBody);
    constexpr Paint metal{0.85f, 0.7f, 0.2f, 0};
    for (float x : {-0.3f, 0.3f}) {
        b.Place({x, 0.02f, 0}, {}, {0.08f, 0.76f, 0.74f});
        b.Cube(metal);
    }
    b.Place({0, 0.05f, 0.36f}, {}, {0.1f, 0.12f, 0.04f});
    b.Cube(metal);
}

}  // namespace

MeshData ProceduralMesh::Build(engine::MeshShape shape) {
    using engine::MeshShape;
    MeshData mesh;
    Builder b(mesh);
    switch (shape) {
        case MeshShape::Box:
            b.Cube(kBody);
            break;
        case MeshShape::Sphere:
            b.Place({}, {}, {0.5f, 0.5f, 0.5f});
            b.Sphere(16, 10, kBody);
            break;
        case MeshShape::Capsule:
            b.Place({}, {}, {0.25f, 0.5f, 0.25f});
            b.Tube(12, 1.0f, kBody, false);
            for (float y : {-0.25f, 0.25f}) {
                b.Place({0, y, 0}, {}, {0.25f, 0.25f, 0.25f});
                b.Sphere(12, 8, kBody);
            }
            break;
        case MeshShape::Cylinder:
            b.Place({}, {}, {0.5f, 1, 0.5f});
            b.Tube(16, 1.0f, kBody);
            break;
        case MeshShape::Cone:
            b.Place({}, {}, {0.5f, 1, 0.5f});
            b.Tube(16, 0.0f, kBody);
            break;
        case MeshShape::Plane: {
            const uint32_t a = b.Vertex({-0.5f, 0, -0.5f}, kBody),
                           c = b.Vertex({0.5f, 0, -0.5f}, kBody);
            const uint32_t d = b.Vertex({0.5f, 0, 0.5f}, kBody),
                           e = b.Vertex({-0.5f, 0, 0.5f}, kBody);
            b.Quad(a, c, d, e);
            break;
        }
        case MeshShape::Quad: {
            const uint32_t a = b.Vertex({-0.5f, -0.5f, 0}, kBody),
                           c = b.Vertex({0.5f, -0.5f, 0}, kBody);
            const uint32_t d = b.Vertex({0.5f, 0.5f, 0}, kBody),
                           e = b.Vertex({-0.5f, 0.5f, 0}, kBody);
            b.Quad(a, c, d, e);
            break;
        }
        case MeshShape::Whale:
            Whale(b);
            break;
        case MeshShape::Fish:
            FishShape(b, false);
            break;
        case MeshShape::Shark:
            FishShape(b, true);
            break;
        case MeshShape::Turtle:
            Turtle(b);
            break;
        case MeshShape::Jelly:
            Jelly(b);
            break;
        case MeshShape::Dragon:
            Dragon(b);
            break;
        case MeshShape::Coin:
            b.Place({}, {90, 0, 0}, {0.5f, 0.1f, 0.5f});
            b.Tube(16, 1.0f, kBody);
            b.Place({}, {90, 0, 0}, {0.36f, 0.12f, 0.36f});
            b.Tube(16, 1.0f, Paint{0.85f, 0.85f, 0.85f, 1});
            break;
        case MeshShape::Rock:
            b.Place({}, {}, {0.45f, 0.4f, 0.45f});
            b.Sphere(9, 6, kBody, 0.35f);
            break;
        case MeshShape::Island:
            Island(b);
            break;
        case MeshShape::Plant:
            Plant(b);
            break;
        case MeshShape::Crystal:
            Crystal(b);
            break;
        case MeshShape::Barrel:
            Barrel(b);
            break;
        case MeshShape::Chest:
            Chest(b);
            break;
        case MeshShape::Squid:
            Squid(b);
            break;
        case MeshShape::Ray:
            Ray(b);
            break;
        case MeshShape::Eel:
            Eel(b);
            break;
        case MeshShape::Orca:
            Orca(b);
            break;
        case MeshShape::Crab:
            Crab(b);
            break;
        case MeshShape::Wizard:
            Wizard(b);
            break;
        case MeshShape::Fireball:
            Fireball(b);
            break;
    }
    return mesh;
}

}  // namespace pelagic_app
