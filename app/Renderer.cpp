/*
 * Draws a frame of the scene through OpenGL: sky, meshes, terrain, sea, underwater effects, world
 * texts and sprites, screen effects, then the UI and a text overlay. Create compiles the programs
 * and loads the fonts, Advance moves tail beats and the follow camera on by a time step, and Draw
 * gathers camera, sea and light into a View that the passes read. Pass order matters, because
 * blended things write no depth and must follow what shows through them. Meshes, terrain and
 * render targets are built when first needed and kept between frames. Creating, drawing and
 * destroying need a current GL context.
 */
#include "app/Renderer.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "app/Font.h"
#include "app/ProceduralMesh.h"
#include "app/QuadBatch.h"
#include "app/SeaEffects.h"
#include "app/Shaders.h"
#include "app/TerrainMesh.h"
#include "app/TextureCache.h"
#include "app/UiRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MotionBlur.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenBlur.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Texture.h"

namespace pelagic_app {

using engine::Color;

namespace {

constexpr int kWaterGrid = 96;  // cells along each side of the sea surface grid

// Sea colours when the water object carries no material saying otherwise.
constexpr Color kShallow{0.13f, 0.45f, 0.58f, 0.55f};
constexpr Color kDeep{0.02f, 0.16f, 0.27f, 1.0f};
constexpr Color kUnderside{0.45f, 0.72f, 0.78f, 0.85f};
constexpr Color kUnderwaterFog{0.04f, 0.27f, 0.36f, 1.0f};
constexpr float kUnderwaterFogDensity = 0.03f;

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Read right to left: a vertex is scaled, then turned, then moved, so the scale works along the
// object's own axes.
glm::mat4 ModelMatrix(const engine::Transform& t) {
    return glm::translate(glm::mat4(1), engine::ToGlm(t.position())) *
           glm::mat4_cast(engine::ToGlm(t.rotation())) *
           glm::scale(glm::mat4(1), engine::ToGlm(t.lossyScale()));
}

// The transform with the animator's pose on top: the lunge along the nose, the nod about the
// object's own x axis (before scaling, so a long body turns without shearing).
glm::mat4 ModelMatrix(const engine::Transform& t, const AnimatedPose& pose) {
    // The lunge stands outside the scale in the product, so it is multiplied by scale.z by hand: a
    // lunge of 0.1 on a body with z scale 4 moves it 0.4 world units along the nose.
    const glm::vec3 scale = engine::ToGlm(t.lossyScale());
    return glm::translate(glm::mat4(1), engine::ToGlm(t.position())) *
           glm::mat4_cast(engine::ToGlm(t.rotation())) *
           glm::translate(glm::mat4(1), glm::vec3(0, 0, pose.lunge * scale.z)) *
           glm::rotate(glm::mat4(1), pose.pitch, glm::vec3(1, 0, 0)) *
           glm::scale(glm::mat4(1), scale);
}

// How a body moves: amplitude in unit-box units (0: it does not), beat speed in radians per
// second, waves along the body, and the kind of motion (the mesh shader's modes).
struct SwayStyle {
    float amplitude = 0, speed = 0, waves = 5;
    enum Mode {
        Tail = 0,     // the tail swings side to side (fish, sharks, squid)
        Wings = 1,    // wings beat up and down (rays, dragons)
        Body = 2,     // the whole body snakes (eels)
        Fluke = 3,    // the tail strokes up and down (whales, orcas)
        Paddle = 4,   // flippers row (turtles)
        Pulse = 5,    // the bell squeezes, the tentacles wave (jellies)
        Flicker = 6,  // flames lick (fireballs)
        Stand = 7,    // a standing figure sways from the feet (wizards)
    } mode = Tail;
};

// Fields left out of a case keep the struct's defaults, so Fish gets 5 waves and the Tail mode. A
// shape without a case comes back with amplitude 0, which Advance and DrawMeshes take to mean it
// does not sway.
SwayStyle Sway(engine::MeshShape shape) {
    using engine::MeshShape;
    switch (shape) {
        case MeshShape::Whale:
            return {0.13f, 1.6f, 4, SwayStyle::Fluke};
        case MeshShape::Orca:
            return {0.13f, 1.9f, 4, SwayStyle::Fluke};
        case MeshShape::Fish:
            return {0.09f, 5.0f};
        case MeshShape::Shark:
            return {0.07f, 3.0f};
        case MeshShape::Dragon:
            return {0.12f, 3.0f, 2, SwayStyle::Wings};
        case MeshShape::Squid:
            return {0.08f, 3.5f, 9};
        case MeshShape::Ray:
            return {0.12f, 2.2f, 3, SwayStyle::Wings};
        case MeshShape::Eel:
            return {0.07f, 4.5f, 11, SwayStyle::Body};
        case MeshShape::Turtle:
            return {0.1f, 2.0f, 0, SwayStyle::Paddle};
        case MeshShape::Jelly:
            return {0.12f, 2.2f, 6, SwayStyle::Pulse};
        case MeshShape::Fireball:
            return {0.1f, 14.0f, 12, SwayStyle::Flicker};
        case MeshShape::Wizard:
            return {0.04f, 1.3f, 0, SwayStyle::Stand};
        default:
            return {};
    }
}

}  // namespace

// What MakeView works out once per Draw and the passes then share. The camera and water pointers
// are borrowed from the scene and hold for that one frame. The defaults stand in when the scene
// has no camera, water, sun or skybox.
struct Renderer::View {
    glm::mat4 view{1}, proj{1}, view_proj{1};
    glm::vec3 eye{0};
    float far_clip = 1000;
    const engine::Camera* camera = nullptr;
    const engine::GameObject* water = nullptr;
    float water_y = 0;
    bool underwater = false;
    Color shallow = kShallow, deep = kDeep, underside = kUnderside;
    Color under_fog = kUnderwaterFog;
    float under_density = kUnderwaterFogDensity;
    glm::vec3 ambient{0}, sun_dir{0, -1, 0}, sun_color{0};
    // Where the sun stands even while its light is off (night), and whether there is one.
    glm::vec3 sun_forward{0, -1, 0};
    bool sun_known = false;
    float daylight = 0;  // 0..1, the sun light's strength
    // The sky's colours as drawn (times its tint), mirrored by the sea.
    glm::vec3 sky_top{0}, sky_horizon{0};
    float reflection = 0, foam = 0;  // the sea material's share of mirrored sky, crest foam
};

// If Init fails, the half-built renderer is destroyed on return and its error is passed on.
engine::Result<std::unique_ptr<Renderer>> Renderer::Create() {
    std::unique_ptr<Renderer> r(new Renderer());
    if (auto ok = r->Init(); !ok)
        return engine::Error{ok.error()};
    return r;
}

// Stops at the first program, batch or font that fails. The order matters further down: UiRenderer
// is built from the batch, the texture cache and both fonts, so these must exist before it.
engine::Result<void> Renderer::Init() {
    struct Source {
        GlProgram* program;
        const char* name;
        const char* vs;
        const char* fs;
    } sources[] = {
        {&mesh_program_, "mesh", shaders::kMeshVertex, shaders::kMeshFragment},
        {&water_program_, "water", shaders::kWaterVertex, shaders::kWaterFragment},
        {&sky_program_, "sky", shaders::kSkyVertex, shaders::kSkyFragment},
        {&post_program_, "post", shaders::kPostVertex, shaders::kPostFragment},
    };
    for (const Source& s : sources) {
        auto built = GlProgram::Build(s.name, s.vs, s.fs);
        if (!built)
            return engine::Error{built.error()};
        *s.program = std::move(built.value());
    }
    auto quads = QuadBatch::Create();
    if (!quads)
        return engine::Error{quads.error()};
    quads_ = std::move(quads.value());
    auto regular = Font::Load(Font::kRegularPath);
    if (!regular)
        return engine::Error{regular.error()};
    font_ = std::move(regular.value());
    auto bold = Font::Load(Font::kBoldPath);
    if (!bold)
        return engine::Error{bold.error()};
    bold_font_ = std::move(bold.value());
    textures_ = std::make_unique<TextureCache>();
    ui_ = std::make_unique<UiRenderer>(*quads_, *textures_, *font_, *bold_font_);
    sea_ = std::make_unique<SeaEffects>();
    // Holds no attributes. The sky and post passes draw three vertices without buffers, and a core
    // profile still wants a vertex array bound for that.
    glGenVertexArrays(1, &empty_vao_);

    // The sea grid: (kWaterGrid + 1)^2 points over -1..1.
    std::vector<float> grid;
    std::vector<uint32_t> indices;
    for (int z = 0; z <= kWaterGrid; ++z) {
        for (int x = 0; x <= kWaterGrid; ++x) {
            // Column 0 lands on -1, column 48 on 0 and column 96 on 1. The water shader gets the
            // real centre and radius as uniforms, so this grid is uploaded once and stays as it
            // is.
            grid.push_back(static_cast<float>(x) / kWaterGrid * 2 - 1);
            grid.push_back(static_cast<float>(z) / kWaterGrid * 2 - 1);
        }
    }
    for (int z = 0; z < kWaterGrid; ++z) {
        for (int x = 0; x < kWaterGrid; ++x) {
            // A row holds kWaterGrid + 1 points, one more than its cells, hence the stride of 97.
            // The first cell has a = 0, b = 1, c = 98 and d = 97, giving triangles 0, 1, 98 and 0,
            // 98, 97.
            const uint32_t a = static_cast<uint32_t>(z * (kWaterGrid + 1) + x);
            const uint32_t b = a + 1, c = a + kWaterGrid + 2, d = a + kWaterGrid + 1;
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    }
    GpuMesh& w = water_grid_;
    glGenVertexArrays(1, &w.vao);
    glGenBuffers(1, &w.vbo);
    glGenBuffers(1, &w.ibo);
    glBindVertexArray(w.vao);
    glBindBuffer(GL_ARRAY_BUFFER, w.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // The vertex array records the index buffer bound while it is current, so this bind has to
    // come before the array is unbound below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, w.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    w.indices = static_cast<GLsizei>(indices.size());
    glBindVertexArray(0);
    return engine::Ok();
}

// GpuMesh and Target carry plain GL names that are freed here by hand, so the GL context must
// still be current when the renderer goes.
Renderer::~Renderer() {
    sea_.reset();
    auto release = [](GpuMesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    };
    for (auto& [shape, m] : meshes_)
        release(m);
    for (TerrainEntry& t : terrain_)
        release(t.mesh);
    release(water_grid_);
    glDeleteVertexArrays(1, &empty_vao_);
    ReleaseTarget(scene_);
    ReleaseTarget(blur_[0]);
    ReleaseTarget(blur_[1]);
    ReleaseTarget(history_);
}

// Builds and uploads a shape the first time it is asked for, then answers from the cache under the
// enum's value. DrawMeshes also calls this while culling, so a shape can be built before it is
// first seen.
const Renderer::GpuMesh& Renderer::Mesh(engine::MeshShape shape) {
    const int key = static_cast<int>(shape);
    if (auto it = meshes_.find(key); it != meshes_.end())
        return it->second;
    const MeshData data = ProceduralMesh::Build(shape);
    GpuMesh m;
    Upload(m, data.vertices, data.indices);
    // The radius is the distance from the origin to the farthest vertex, which the culling test
    // scales up. A vertex in the unit box's corner at (0.5, 0.5, 0.5) would make it about 0.87.
    for (const MeshVertex& vertex : data.vertices)
        m.radius = std::max(m.radius, glm::length(glm::vec3(vertex.x, vertex.y, vertex.z)));
    return meshes_.emplace(key, m).first->second;
}

// Fills `m` with the triangles, making its buffers the first time.
void Renderer::Upload(GpuMesh& m, const std::vector<MeshVertex>& vertices,
                      const std::vector<uint32_t>& indices) {
    // DrawTerrain uploads into the same mesh again when a heightfield changes; the names are then
    // reused and just their contents replaced.
    if (m.vao == 0) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    // Four floats starting at r take in the colour and the tint weight together, so r, g, b and
    // tint must stay next to each other in MeshVertex.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, glow)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    m.indices = static_cast<GLsizei>(indices.size());
    glBindVertexArray(0);
}

// Makes `t` fit the size, rebuilding it when the size differs. The depth flag is not compared, so
// a target has to be asked for with the same flag each time. A rebuild leaves the new framebuffer
// and texture bound, so callers bind their own afterwards.
void Renderer::EnsureTarget(Target& t, int width, int height, bool depth) {
    if (t.fbo != 0 && t.width == width && t.height == height)
        return;
    ReleaseTarget(t);
    t.width = width;
    t.height = height;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has no mipmaps, and GL's default minifying filter would treat it as incomplete.
    // Linear filtering also blends neighbouring pixels when blur taps fall between them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Blur taps that run past an edge repeat the border pixel instead of fetching the opposite
    // side of the picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    // A new texture's contents are undefined, so the next smear must not mix it in; ApplyEffects
    // then uses a keep of 0.
    if (&t == &history_)
        history_valid_ = false;
}

void Renderer::ReleaseTarget(Target& t) {
    if (t.fbo != 0)
        glDeleteFramebuffers(1, &t.fbo);
    if (t.color != 0)
        glDeleteTextures(1, &t.color);
    if (t.depth != 0)
        glDeleteRenderbuffers(1, &t.depth);
    // Clearing the names and the size makes a second release harmless and forces EnsureTarget to
    // build afresh.
    t = Target{};
}

// Moves on the state that Draw later reads: the phase of each swaying mesh and the follow camera.
// It makes no GL calls itself.
void Renderer::Advance(float dt) {
    // Tail beats advance by each swimmer's own rate, so a change of pace keeps the tail's phase.
    for (const engine::MeshRenderer* mr : engine::MeshRenderer::Live()) {
        const SwayStyle s = Sway(mr->mesh);
        if (s.amplitude <= 0 || mr->isDestroying())
            continue;
        const engine::GameObject* go = mr->gameObject();
        // Keyed by the object's index; a swimmer met for the first time starts at phase 0.
        float& phase = tail_phase_[go->id().index];
        // A whale with speed 1.6 and sway rate 1 gains 0.0256 radians in a 0.016 second step. The
        // phase wraps after 64 whole turns, about 402.1, which keeps the float fine-grained while
        // a sine of it runs on without a jump.
        phase = std::fmod(phase + dt * s.speed * AnimatedPose::Of(*go).swayRate, 6.2831853f * 64);
    }
    const engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (player == nullptr) {
        follow_.Reset();
        return;
    }
    float water_y = 0;
    const engine::GameObject* water = engine::GameObject::FindWithTag("water");
    if (water != nullptr)
        water_y = water->transform()->position().y;
    // The height goes in as a pointer so that null can say there is no sea, which a plain 0 could
    // not, since a sea may lie at height 0.
    follow_.Follow(player->transform()->position(), player->transform()->forward(),
                   water != nullptr ? &water_y : nullptr, dt);
}

// Reads the scene's camera, water, sun and skybox into a View. It also remembers the sun in sun_,
// so it changes the renderer and not just its result.
Renderer::View Renderer::MakeView(int width, int height) {
    View v;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    v.camera = engine::Camera::main();
    // The scene's main camera wins over the follow camera, which serves when there is none.
    if (v.camera != nullptr) {
        v.view = v.camera->worldToCameraMatrix();
        v.proj = v.camera->projectionMatrix(aspect);
        v.eye = engine::ToGlm(v.camera->transform()->position());
        v.far_clip = v.camera->farClipPlane;
    } else {
        // No camera in the scene: the follow camera, or a view over the origin.
        engine::Vector3 eye(0, 6, -14);
        engine::Quaternion rot = engine::Quaternion::LookRotation((-eye).normalized());
        if (engine::GameObject::FindWithTag("Player") != nullptr) {
            eye = follow_.position();
            rot = follow_.rotation();
        }
        const glm::mat4 camera_to_world =
            glm::translate(glm::mat4(1), engine::ToGlm(eye)) * glm::mat4_cast(engine::ToGlm(rot));
        // Forward is +z in the scene but -z in GL view space, so z is flipped after the inverse: a
        // point 10 units ahead goes from z = 10 to z = -10, where glm::perspective expects it.
        v.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(camera_to_world);
        // The far plane of 1000 matches View::far_clip's default, which this branch leaves in
        // place and DrawWater uses to size the sea.
        v.proj = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
        v.eye = engine::ToGlm(eye);
    }
    v.view_proj = v.proj * v.view;

    v.water = engine::GameObject::FindWithTag("water");
    if (v.water != nullptr) {
        v.water_y = v.water->transform()->position().y;
        // An eye exactly at the water's height counts as above it. This one flag picks the fog,
        // the background, the side see-through meshes belong to and whether the underwater effects
        // run.
        v.underwater = v.eye.y < v.water_y;
        if (const auto* mr = v.water->GetComponent<engine::MeshRenderer>(); mr && mr->material) {
            const engine::Material& m = *mr->material.get();
            v.shallow = m.GetColor("_Shallow", kShallow);
            v.deep = m.GetColor("_Deep", kDeep);
            v.underside = m.GetColor("_Underside", kUnderside);
            v.under_fog = m.GetColor("_FogColor", kUnderwaterFog);
            v.under_density = m.GetFloat("_FogDensity", kUnderwaterFogDensity);
            // A material without these values gets 0 for both, so a sea shows mirrored sky and
            // foam just where its material asks for them.
            v.reflection = std::clamp(m.GetFloat("_Reflection", 0.0f), 0.0f, 1.0f);
            v.foam = std::clamp(m.GetFloat("_Foam", 0.0f), 0.0f, 1.0f);
        }
    }
    const Color ambient = engine::RenderSettings::ambientLight;
    v.ambient = Rgb(ambient) * engine::RenderSettings::ambientIntensity;
    if (engine::Light* sun = engine::Light::sun()) {
        v.sun_dir = engine::ToGlm(sun->transform()->forward());
        v.sun_color = Rgb(sun->color) * sun->intensity;
        // Keeps a handle to the latest sun, so that its direction is still known on frames where
        // Light::sun() gives null. Colour and light direction stay at their defaults on such
        // frames.
        sun_ = engine::Handle<engine::Light>(sun);
    }
    // The handle may have lost its light, and the light may have changed type since it was stored,
    // so both are checked again before the direction is used.
    if (const engine::Light* known = sun_.get();
        known != nullptr && known->lightType == engine::LightType::Directional) {
        v.sun_forward = glm::normalize(engine::ToGlm(known->transform()->forward()));
        v.sun_known = true;
    }
    // The weights add up to 1, so white light at intensity 1 gives 1 and at 0.4 gives 0.4.
    // Stronger suns are held at 1, and without a sun the colour is black and the result 0.
    v.daylight = std::clamp(glm::dot(v.sun_color, glm::vec3(0.3f, 0.5f, 0.2f)), 0.0f, 1.0f);
    if (const engine::Material* sky = engine::RenderSettings::skybox) {
        const glm::vec3 tint = Rgb(sky->GetColor("_Tint", Color::white));
        // These fallback colours repeat the ones in DrawSky. Change both together, or the sea will
        // mirror a sky other than the one drawn.
        v.sky_top = Rgb(sky->GetColor("_SkyTop", Color(0.24f, 0.49f, 0.85f, 1))) * tint;
        v.sky_horizon = Rgb(sky->GetColor("_SkyHorizon", Color(0.75f, 0.86f, 0.95f, 1))) * tint;
    } else if (v.camera != nullptr) {
        // Without a skybox the camera's plain background is what DrawSky clears to above water, so
        // the sea mirrors that one colour.
        v.sky_top = v.sky_horizon = Rgb(v.camera->backgroundColor);
    }
    return v;
}

// Sets the light, fog and water uniforms the mesh and water programs share. `p` must already be in
// use, since glUniform calls write to the current program.
void Renderer::SetLighting(GlProgram& p, const View& v) {
    glUniform3fv(p.Uniform("u_eye"), 1, glm::value_ptr(v.eye));
    glUniform3fv(p.Uniform("u_ambient"), 1, glm::value_ptr(v.ambient));
    glUniform3fv(p.Uniform("u_sun_dir"), 1, glm::value_ptr(v.sun_dir));
    glUniform3fv(p.Uniform("u_sun_color"), 1, glm::value_ptr(v.sun_color));
    std::array<glm::vec4, 4> point_pos{};
    std::array<glm::vec3, 4> point_color{};
    int points = 0;
    for (const engine::Light* l : engine::Light::Live()) {
        // The arrays hold four lights, so the first four point lights in Live() order win, not the
        // nearest. Later ones are left out.
        if (l->lightType != engine::LightType::Point || points == 4)
            continue;
        // The fourth component carries the light's range along with its position.
        point_pos[points] = glm::vec4(engine::ToGlm(l->transform()->position()), l->range);
        point_color[points] = Rgb(l->color) * l->intensity;
        ++points;
    }
    glUniform1i(p.Uniform("u_point_count"), points);
    // The full arrays go up whatever the count; unused slots hold the zeros they were set to
    // above.
    glUniform4fv(p.Uniform("u_point_pos"), 4, glm::value_ptr(point_pos[0]));
    glUniform3fv(p.Uniform("u_point_color"), 4, glm::value_ptr(point_color[0]));
    if (v.underwater) {
        // Below the surface the sea's own fog replaces the scene's, even when RenderSettings::fog
        // is off. The fog range is not set here.
        glUniform4f(p.Uniform("u_fog"), 1, 2, v.under_density, 0);
        glUniform3fv(p.Uniform("u_fog_color"), 1, glm::value_ptr(Rgb(v.under_fog)));
    } else {
        using engine::RenderSettings;
        glUniform4f(p.Uniform("u_fog"), RenderSettings::fog ? 1.0f : 0.0f,
                    static_cast<float>(RenderSettings::fogMode), RenderSettings::fogDensity, 0);
        glUniform2f(p.Uniform("u_fog_range"), RenderSettings::fogStartDistance,
                    RenderSettings::fogEndDistance);
        glUniform3fv(p.Uniform("u_fog_color"), 1, glm::value_ptr(Rgb(RenderSettings::fogColor)));
    }
    // Packed as: is there water, its height, is the eye below it. The height means nothing when
    // the first value is 0.
    glUniform4f(p.Uniform("u_water"), v.water != nullptr ? 1.0f : 0.0f, v.water_y,
                v.underwater ? 1.0f : 0.0f, 0);
    glUniform3fv(p.Uniform("u_deep_color"), 1, glm::value_ptr(Rgb(v.deep)));
    glUniform1f(p.Uniform("u_time"), engine::Time::time);
}

// Clears the depth buffer as well as painting the background, so it has to run before the other
// passes.
void Renderer::DrawSky(const View& v) {
    const engine::Material* sky = engine::RenderSettings::skybox;
    const bool solid =
        v.camera != nullptr && v.camera->clearFlags == engine::CameraClearFlags::SolidColor;
    if (v.underwater || sky == nullptr || solid) {
        Color c = v.camera != nullptr ? v.camera->backgroundColor : Color(0.19f, 0.3f, 0.47f, 1);
        // Using the fog colour as the background lets distant things fade into it without a
        // visible edge.
        if (v.underwater)
            c = v.under_fog;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // The colour needs no clearing here, because the sky is painted over it with the depth test
    // off.
    glClear(GL_DEPTH_BUFFER_BIT);
    const Color top = sky->GetColor("_SkyTop", Color(0.24f, 0.49f, 0.85f, 1));
    const Color horizon = sky->GetColor("_SkyHorizon", Color(0.75f, 0.86f, 0.95f, 1));
    // A sky without its own ground colour gets the horizon at 80 percent, so the default horizon
    // red of 0.75 becomes 0.6.
    const Color ground =
        sky->GetColor("_Ground", Color(horizon.r * 0.8f, horizon.g * 0.8f, horizon.b * 0.8f, 1));
    const Color tint = sky->GetColor("_Tint", Color::white);
    sky_program_.Use();
    const glm::mat4 inverse = glm::inverse(v.view_proj);
    glUniformMatrix4fv(sky_program_.Uniform("u_inverse_view_proj"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    glUniform3fv(sky_program_.Uniform("u_eye"), 1, glm::value_ptr(v.eye));
    glUniform3fv(sky_program_.Uniform("u_top"), 1, glm::value_ptr(Rgb(top)));
    glUniform3fv(sky_program_.Uniform("u_horizon"), 1, glm::value_ptr(Rgb(horizon)));
    glUniform3fv(sky_program_.Uniform("u_ground"), 1, glm::value_ptr(Rgb(ground)));
    glUniform3fv(sky_program_.Uniform("u_tint"), 1, glm::value_ptr(Rgb(tint)));
    glUniform3fv(sky_program_.Uniform("u_sun_dir"), 1, glm::value_ptr(v.sun_dir));
    glUniform3fv(sky_program_.Uniform("u_sun_color"), 1, glm::value_ptr(v.sun_color));
    // The last component tells the shader whether a sun is known. Without it, the direction is
    // just the View's default.
    glUniform4f(sky_program_.Uniform("u_sun_forward"), v.sun_forward.x, v.sun_forward.y,
                v.sun_forward.z, v.sun_known ? 1.0f : 0.0f);
    glUniform1f(sky_program_.Uniform("u_time"), engine::Time::time);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

namespace {

// The six planes of a view's frustum (Gribb and Hartmann), normals pointing in, not normalised.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& view_proj) {
    // glm indexes matrices by column; after the transpose m[0] to m[3] are the rows the plane sums
    // need.
    const glm::mat4 m = glm::transpose(view_proj);
    // A point is inside when -w <= x <= w, and likewise for y and z. So row 3 plus row 0 is the
    // left plane, row 3 minus row 0 the right one, and so on through bottom, top, near and far.
    return {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
}

bool SphereOutside(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const glm::vec4& p : planes) {
        // The planes are not unit length, so the radius is stretched by the normal's length
        // instead: with a normal of length 2 and a radius of 3, the sphere is out below -6. A
        // sphere past a corner may still pass, which costs a draw but hides nothing.
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius * glm::length(glm::vec3(p)))
            return true;
    }
    return false;
}

}  // namespace

// Draws the meshes that belong to one pass: collects and culls them, sorts the see-through ones,
// then draws them with one program. Draw calls it three times per frame, and a mesh's alpha and
// its side of the surface decide which call takes it.
void Renderer::DrawMeshes(const View& v, MeshPass pass) {
    const bool transparent = pass != MeshPass::Opaque;
    const std::array<glm::vec4, 6> planes = FrustumPlanes(v.view_proj);
    std::vector<std::pair<float, const engine::MeshRenderer*>> items;
    for (const engine::MeshRenderer* mr : engine::MeshRenderer::Live()) {
        // The water object is left out because DrawWater paints the sea with its own grid and
        // program.
        if (mr->isDestroying() || mr->gameObject() == v.water)
            continue;
        const Color c = mr->finalColor();
        // Fully clear meshes are dropped from the passes altogether. An alpha of 0.9995 still
        // counts as opaque, so small rounding errors do not push a solid mesh into the blended
        // passes.
        if (c.a <= 0.0f || (c.a < 0.999f) != transparent)
            continue;
        if (transparent && v.water != nullptr) {
            // See-through things beyond the surface go before it, so the sea covers them.
            const bool beyond = (mr->transform()->position().y < v.water_y) != v.underwater;
            // With the eye above a sea at height 0, a jelly at y = -3 is beyond the surface and
            // goes before the water. Once the eye dives, the same jelly is on the near side and
            // goes after it.
            if (beyond != (pass == MeshPass::BeyondSurface))
                continue;
        } else if (pass == MeshPass::BeyondSurface) {
            // Without water nothing lies beyond a surface, so see-through meshes wait for the
            // NearSide pass and are not drawn twice.
            continue;
        }
        const glm::vec3 centre = engine::ToGlm(mr->transform()->position());
        if (culling_) {
            // The mesh's reach from its origin at its largest scale, with room for the sway and
            // the lunge the shader and the pose add.
            const glm::vec3 scale = glm::abs(engine::ToGlm(mr->transform()->lossyScale()));
            // A whale with radius 0.5 and scale (4, 4, 10) reaches 0.5 * 10 * (1.5 + 0.13) = 8.15
            // units. The absolute value taken above keeps a mirrored, negative scale from
            // shrinking the sphere.
            const float reach = Mesh(mr->mesh).radius * std::max({scale.x, scale.y, scale.z}) *
                                (1.5f + Sway(mr->mesh).amplitude);
            if (SphereOutside(planes, centre, reach)) {
                ++stats_.culled;
                continue;
            }
        }
        const glm::vec3 d = centre - v.eye;
        // The squared distance sorts the same way as the distance and saves a square root.
        items.emplace_back(glm::dot(d, d), mr);
    }
    if (items.empty())
        return;
    if (transparent) {
        // Blending needs the farthest mesh first. The stable sort keeps equally distant ones in
        // Live() order, so they do not swap because of the sort. Opaque meshes need no sorting, as
        // the depth test settles them.
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is still tested, so solid things hide these meshes, but not written, so they do
        // not block the sea, sprites or texts drawn later.
        glDepthMask(GL_FALSE);
    }
    mesh_program_.Use();
    SetLighting(mesh_program_, v);
    glUniformMatrix4fv(mesh_program_.Uniform("u_view_proj"), 1, GL_FALSE,
                       glm::value_ptr(v.view_proj));
    const GLint model = mesh_program_.Uniform("u_model");
    const GLint color = mesh_program_.Uniform("u_color");
    const GLint sway = mesh_program_.Uniform("u_sway");
    for (const auto& [distance, mr] : items) {
        const GpuMesh& m = Mesh(mr->mesh);
        const SwayStyle s = Sway(mr->mesh);
        const AnimatedPose pose =
            s.amplitude > 0 ? AnimatedPose::Of(*mr->gameObject()) : AnimatedPose{};
        const glm::mat4 xf = ModelMatrix(*mr->transform(), pose);
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(xf));
        const Color c = mr->finalColor();
        glUniform4f(color, c.r, c.g, c.b, c.a);
        // The same index Advance uses as its key, so the phase found below is this object's own.
        const uint32_t index = mr->gameObject()->id().index;
        const auto phase = tail_phase_.find(index);
        // The index shifts the phase so that bodies of one kind do not beat in step: index 20
        // gives 20 % 17 = 3, times 0.7, so 2.1 radians. An object Advance has not met yet adds 0,
        // and find avoids creating an entry for it.
        glUniform4f(sway, s.amplitude, s.waves,
                    static_cast<float>(index % 17) * 0.7f +
                        (phase != tail_phase_.end() ? phase->second : 0.0f),
                    static_cast<float>(s.mode));
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.indices, GL_UNSIGNED_INT, nullptr);
        ++stats_.meshes;
        stats_.triangles += m.indices / 3;
    }
    glBindVertexArray(0);
    if (transparent) {
        // Depth writes must come back on, because a later glClear of the depth buffer obeys this
        // mask too.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

// Draws the enabled heightfields with the mesh program, keeping an uploaded mesh for each and
// rebuilding it when its source values change. It also drops the meshes of colliders that no
// longer exist.
void Renderer::DrawTerrain(const View& v) {
    for (TerrainEntry& t : terrain_)
        t.seen = false;
    for (engine::GameObject* go : engine::Scene::Get().AllObjects(false)) {
        auto* field = go->GetComponent<engine::HeightfieldCollider>();
        if (field == nullptr || !field->isActiveAndEnabled())
            continue;
        TerrainEntry* entry = nullptr;
        for (TerrainEntry& t : terrain_) {
            if (t.collider.get() == field)
                entry = &t;
        }
        if (entry == nullptr) {
            terrain_.push_back({});
            // Taken after push_back, which may move the vector's contents. The pointer is good for
            // this turn of the loop, until the next entry is added.
            entry = &terrain_.back();
            entry->collider = engine::Handle<engine::HeightfieldCollider>(field);
        }
        entry->seen = true;
        const TerrainMesh::Source source = TerrainMesh::SourceOf(*field);
        // Building and uploading a heightfield is costly, so the stored source is compared with
        // the current one and an unchanged field reuses its buffers.
        if (entry->mesh.vao == 0 || !(entry->source == source)) {
            const MeshData data = TerrainMesh::Build(*field, v.water != nullptr ? v.water_y : 0.0f);
            // The source is not stored in this case, so a field that yields no triangles is tried
            // again on the next frame.
            if (data.indices.empty())
                continue;
            Upload(entry->mesh, data.vertices, data.indices);
            entry->source = source;
        }
        mesh_program_.Use();
        SetLighting(mesh_program_, v);
        glUniformMatrix4fv(mesh_program_.Uniform("u_view_proj"), 1, GL_FALSE,
                           glm::value_ptr(v.view_proj));
        const glm::mat4 xf = ModelMatrix(*field->transform());
        glUniformMatrix4fv(mesh_program_.Uniform("u_model"), 1, GL_FALSE, glm::value_ptr(xf));
        // White leaves the vertices' own paint unchanged. Both uniforms must be set here, because
        // the program still holds the colour and sway of the last mesh DrawMeshes drew.
        glUniform4f(mesh_program_.Uniform("u_color"), 1, 1, 1, 1);
        glUniform4f(mesh_program_.Uniform("u_sway"), 0, 0, 0, 0);
        glBindVertexArray(entry->mesh.vao);
        glDrawElements(GL_TRIANGLES, entry->mesh.indices, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        ++stats_.meshes;
        stats_.triangles += entry->mesh.indices / 3;
    }
    // Meshes of heightfields that are gone or switched off.
    for (size_t i = 0; i < terrain_.size();) {
        // Both conditions must hold: a heightfield that is just switched off still has a live
        // handle, so its mesh stays ready for when it returns.
        if (!terrain_[i].seen && !terrain_[i].collider) {
            GpuMesh& m = terrain_[i].mesh;
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
            glDeleteVertexArrays(1, &m.vao);
            // The next entry slides into slot i, so i moves on only when nothing was erased. The
            // GL names are freed first, since erasing the entry would lose them.
            terrain_.erase(terrain_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Paints the sea as a flat grid that follows the eye, blended over what is already drawn. Solid
// things and whatever lies beyond the surface must therefore come first.
void Renderer::DrawWater(const View& v) {
    if (v.water == nullptr)
        return;
    // The sea reaches as far as the camera sees, within limits: a tiny far plane still gets 50
    // units, and a huge one does not stretch the cells past 62.5.
    const float radius = std::clamp(v.far_clip, 50.0f, 3000.0f);
    // A far plane of 1000 gives cells of 2000 / 96, about 20.83 units. An eye at x = 50 is 2.4
    // cells along, so the grid centres on 2 cells, about 41.67, and stays there until the eye
    // enters the next cell.
    const float cell = radius * 2 / kWaterGrid;
    // Snapping the grid to whole cells keeps the waves from swimming as the camera moves.
    const glm::vec3 center(std::floor(v.eye.x / cell) * cell, v.water_y,
                           std::floor(v.eye.z / cell) * cell);
    water_program_.Use();
    SetLighting(water_program_, v);
    glUniformMatrix4fv(water_program_.Uniform("u_view_proj"), 1, GL_FALSE,
                       glm::value_ptr(v.view_proj));
    glUniform3fv(water_program_.Uniform("u_center"), 1, glm::value_ptr(center));
    glUniform1f(water_program_.Uniform("u_radius"), radius);
    glUniform1f(water_program_.Uniform("u_time"), engine::Time::time);
    glUniform4f(water_program_.Uniform("u_shallow"), v.shallow.r, v.shallow.g, v.shallow.b,
                v.shallow.a);
    glUniform4f(water_program_.Uniform("u_underside"), v.underside.r, v.underside.g, v.underside.b,
                v.underside.a);
    glUniform3fv(water_program_.Uniform("u_sky_top"), 1, glm::value_ptr(v.sky_top));
    glUniform3fv(water_program_.Uniform("u_sky_horizon"), 1, glm::value_ptr(v.sky_horizon));
    glUniform2f(water_program_.Uniform("u_mirror"), v.reflection, v.foam);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The sea leaves the depth buffer alone, so near-side meshes, sprites and texts drawn after it
    // are tested against solid things and not against the waves.
    glDepthMask(GL_FALSE);
    glBindVertexArray(water_grid_.vao);
    glDrawElements(GL_TRIANGLES, water_grid_.indices, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    stats_.triangles += water_grid_.indices / 3;
}

// Hands the eye, sun and water height to SeaEffects, which draws through the shared quad batch.
// Draw calls this just when the eye is below the surface.
void Renderer::DrawUnderwater(const View& v) {
    SeaEffects::Scene s;
    s.view = v.view;
    s.view_proj = v.view_proj;
    s.eye = v.eye;
    s.water_y = v.water_y;
    s.sun_forward = v.sun_forward;
    s.daylight = v.daylight;
    s.time = engine::Time::time;
    glEnable(GL_BLEND);
    // Additive blending: the effects add light to the picture and do not darken it, so their order
    // among themselves hardly matters.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    // The returned number is taken as quads, at two triangles apiece.
    stats_.triangles += sea_->Draw(*quads_, s) * 2;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws texts and sprites that stand in the world through one batch, so that neighbours in the
// sorted list with the same texture share a draw call.
void Renderer::DrawWorldQuads(const View& v) {
    struct Item {
        int order;
        float distance;
        const engine::Component* component;
    };
    std::vector<Item> items;
    auto distance = [&](const engine::Component* c) {
        const glm::vec3 d = engine::ToGlm(c->transform()->position()) - v.eye;
        return glm::dot(d, d);
    };
    for (const engine::TextMesh* t : engine::TextMesh::Live()) {
        if (!t->text.empty() && t->color.a > 0 && !t->isDestroying())
            items.push_back({t->sortingOrder, distance(t), t});
    }
    for (const engine::SpriteRenderer* s : engine::SpriteRenderer::Live()) {
        if (s->color.a > 0 && !s->isDestroying())
            items.push_back({s->sortingOrder, distance(s), s});
    }
    if (items.empty())
        return;
    // The sorting order decides first, and distance just breaks ties: an item with order 1 is
    // painted over one with order 0 even if it stands farther away. Within one order the farthest
    // goes first.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.distance > b.distance;
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    quads_->Begin(v.view_proj);
    std::vector<GlyphQuad> glyphs;
    for (const Item& item : items) {
        const engine::Transform& tf = *item.component->transform();
        glm::mat4 xf = ModelMatrix(tf);
        if (const auto* sr = dynamic_cast<const engine::SpriteRenderer*>(item.component)) {
            // The sprite's offset: along the object's own axes, after the scale.
            const glm::vec3 shift = glm::mat3_cast(engine::ToGlm(tf.rotation())) *
                                    glm::vec3(sr->offset.x, sr->offset.y, 0);
            xf = glm::translate(glm::mat4(1), shift) * xf;
        }
        // Corners are moved to world space on the CPU, because the batch has one matrix for the
        // whole run while the items have their own transforms.
        auto vertex = [&](float x, float y, float s, float t, const Color& c) {
            const glm::vec4 p = xf * glm::vec4(x, y, 0, 1);
            return QuadVertex{p.x, p.y, p.z, s, t, c.r, c.g, c.b, c.a};
        };
        if (const auto* text = dynamic_cast<const engine::TextMesh*>(item.component)) {
            const float size = text->lineHeight();
            const std::vector<std::string> lines = font_->Wrap(text->text, 0);
            // The height from the first line's ascent to the last line's descent: with three lines
            // of size 1, ascent 0.8 and descent 0.2, that is 2 + 1 = 3.
            const float block = static_cast<float>(lines.size() - 1) * size +
                                (font_->ascent() + font_->descent()) * size;
            const int a = static_cast<int>(text->anchor);
            // Anchors count left to right, then top to bottom, so 5 means column 2, row 1:
            // right-aligned and vertically centred. This relies on the enum keeping that order.
            const int column = a % 3, row = a / 3;
            // The block's upper edge relative to the object's origin, with y up: row 0 hangs the
            // text below the origin, row 1 centres it and row 2 stands it on top.
            const float top = row == 0 ? 0.0f : (row == 1 ? block * 0.5f : block);
            glyphs.clear();
            for (size_t i = 0; i < lines.size(); ++i) {
                const float width = font_->Measure(lines[i]) * size;
                // Lines are aligned one by one by their own width, so the lines of a centred text
                // are centred on the origin separately.
                const float x = column == 0 ? 0.0f : (column == 1 ? -width * 0.5f : -width);
                font_->AppendLine(lines[i], x,
                                  top - font_->ascent() * size - static_cast<float>(i) * size, size,
                                  0, glyphs);
            }
            const GLuint atlas = textures_->Get(*font_);
            for (const GlyphQuad& q : glyphs) {
                quads_->AddQuad(atlas, true,
                                {vertex(q.x0, q.y0, q.s0, q.t0, text->color),
                                 vertex(q.x1, q.y0, q.s1, q.t0, text->color),
                                 vertex(q.x1, q.y1, q.s1, q.t1, text->color),
                                 vertex(q.x0, q.y1, q.s0, q.t1, text->color)});
            }
        } else if (const auto* sr = dynamic_cast<const engine::SpriteRenderer*>(item.component)) {
            const engine::Sprite* sprite = sr->sprite.get();
            const engine::Vector2 size = sr->size();
            engine::Vector2 pivot(0.5f, 0.5f);
            float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
            // A sprite renderer without a sprite or texture still shows, as a plain rectangle in
            // its colour, centred on its origin.
            GLuint texture = textures_->white();
            if (sprite != nullptr && sprite->texture() != nullptr) {
                pivot = sprite->pivot();
                // The floor of 1 guards the divisions below against a texture of size 0.
                const float w = static_cast<float>(std::max(1, sprite->texture()->width()));
                const float h = static_cast<float>(std::max(1, sprite->texture()->height()));
                // Pixel rectangles become 0..1 texture coordinates: a 64 wide rectangle at x = 64
                // in a 256 wide texture runs from 0.25 to 0.5.
                s0 = sprite->rect().x / w;
                t0 = sprite->rect().y / h;
                s1 = (sprite->rect().x + sprite->rect().width) / w;
                t1 = (sprite->rect().y + sprite->rect().height) / h;
                texture = textures_->Get(sprite->texture());
            }
            // Flipping swaps texture coordinates and leaves the corners alone, so the sprite turns
            // over in place and its pivot does not move.
            if (sr->flipX)
                std::swap(s0, s1);
            if (sr->flipY)
                std::swap(t0, t1);
            // The pivot is a fraction of the size: 0.5 with a width of 2 spans -1 to 1, and 0 puts
            // the left edge on the origin.
            const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
            const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
            quads_->AddQuad(texture, false,
                            {vertex(x0, y0, s0, t0, sr->color), vertex(x1, y0, s1, t0, sr->color),
                             vertex(x1, y1, s1, t1, sr->color), vertex(x0, y1, s0, t1, sr->color)});
        }
    }
    // End draws the last run, so it has to come before the blend state is put back.
    quads_->End();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Runs the blur and then the smear over the world's picture, and gives back the texture that holds
// the outcome, still owned by the renderer. The camera must not be null, which HasEffects makes
// sure of.
GLuint Renderer::ApplyEffects(const View& v, int width, int height) {
    GLuint source = scene_.color;
    const auto* blur = v.camera->gameObject()->GetComponent<engine::ScreenBlur>();
    const auto* motion = v.camera->gameObject()->GetComponent<engine::MotionBlur>();
    const bool blurring = blur != nullptr && blur->isActiveAndEnabled() && blur->blurSize > 0.01f;
    const bool smearing =
        motion != nullptr && motion->isActiveAndEnabled() && motion->blurAmount > 0.0f;
    post_program_.Use();
    glUniform1i(post_program_.Uniform("u_source"), 0);
    glUniform1i(post_program_.Uniform("u_history"), 1);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(empty_vao_);
    // Draws `in` over the whole of `out`, with the last smeared frame on texture unit 1. `out`
    // must not own `in`, since reading a texture while drawing to it is undefined. Unit 0 is left
    // active.
    auto pass = [&](Target& out, GLuint in, glm::vec2 step, float radius, float keep) {
        glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
        glViewport(0, 0, out.width, out.height);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, history_.color);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, in);
        glUniform2f(post_program_.Uniform("u_step"), step.x, step.y);
        glUniform1f(post_program_.Uniform("u_radius"), radius);
        glUniform1f(post_program_.Uniform("u_keep"), keep);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    // Both are needed even without a blur, as the smear draws into one of them.
    EnsureTarget(blur_[0], width, height, false);
    EnsureTarget(blur_[1], width, height, false);
    if (blurring) {
        // Up to 16 taps a side; wider blurs spread the taps apart.
        const float radius = std::min(blur->blurSize, 20.0f) * static_cast<float>(height) / 1080.0f;
        // The size is meant for a picture 1080 lines high and capped at 20. At 2160 lines that
        // makes a radius of 40, covered by 16 taps spaced 2.5 pixels apart.
        const float taps = std::min(radius, 16.0f);
        const float spread = taps > 0 ? radius / taps : 1.0f;
        // Blurring across and then down costs two short rows of taps per pixel instead of a whole
        // square. Steps are in texture coordinates, hence the division by the width or height.
        pass(blur_[0], source, {spread / static_cast<float>(width), 0}, taps, 0);
        pass(blur_[1], blur_[0].color, {0, spread / static_cast<float>(height)}, taps, 0);
        source = blur_[1].color;
    }
    if (smearing) {
        EnsureTarget(history_, width, height, false);
        // Picks the blur target that is not the source: after a blur the picture sits in blur_[1],
        // so the smear goes to blur_[0], and otherwise to blur_[1].
        Target& out = source == blur_[1].color ? blur_[0] : blur_[1];
        // Stays at 0 while the history holds nothing usable, and stops at 0.95 so the new frame is
        // not shut out.
        const float keep = history_valid_ ? std::clamp(motion->blurAmount, 0.0f, 0.95f) : 0.0f;
        pass(out, source, {0, 0}, 0, keep);
        // The smeared result becomes the next frame's history, so trails build up over frames. It
        // is copied because the blur targets are drawn over again next time.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, out.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, history_.fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        history_valid_ = true;
        source = out.color;
    } else {
        // With the smear off, the stored frame goes stale; dropping it keeps an old picture from
        // flashing up when the effect returns.
        history_valid_ = false;
    }
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    return source;
}

// These tests must match the ones in ApplyEffects, or the world would be drawn apart for nothing
// or an effect would be skipped.
bool Renderer::HasEffects(const View& v) const {
    if (v.camera == nullptr)
        return false;
    const auto* blur = v.camera->gameObject()->GetComponent<engine::ScreenBlur>();
    const auto* motion = v.camera->gameObject()->GetComponent<engine::MotionBlur>();
    return (blur != nullptr && blur->isActiveAndEnabled() && blur->blurSize > 0.01f) ||
           (motion != nullptr && motion->isActiveAndEnabled() && motion->blurAmount > 0.0f);
}

// Draws a whole frame into `target`. It sets the GL state the passes rely on, runs them back to
// front where blending needs it, and leaves blending off and the depth test on.
void Renderer::Draw(int width, int height, GLuint target) {
    stats_ = {};
    // Keeps sizes usable when a window has no area, as zero-sized targets and a division by zero
    // height would fail.
    width = std::max(1, width);
    height = std::max(1, height);
    const View v = MakeView(width, height);
    // Screen effects read the world's picture, so it is drawn apart first; without them the
    // world goes straight into the target.
    const bool effects = HasEffects(v);
    if (effects) {
        EnsureTarget(scene_, width, height, true);
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    } else {
        // A frame drawn without effects is not recorded, so the history no longer holds the
        // previous picture.
        history_valid_ = false;
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
    glViewport(0, 0, width, height);
    // The sea is looked at from above and from below, so neither side of its triangles may be
    // culled.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Must be on before DrawSky, because clearing the depth buffer does nothing while depth writes
    // are off.
    glDepthMask(GL_TRUE);

    DrawSky(v);
    // Solid things fill the depth buffer first. Then come see-through meshes behind the surface,
    // the sea over them and the see-through meshes on the eye's side, so blending runs roughly
    // from far to near.
    DrawMeshes(v, MeshPass::Opaque);
    DrawTerrain(v);
    DrawMeshes(v, MeshPass::BeyondSurface);
    DrawWater(v);
    DrawMeshes(v, MeshPass::NearSide);
    if (v.water != nullptr && v.underwater)
        DrawUnderwater(v);
    DrawWorldQuads(v);

    if (effects) {
        const GLuint picture = ApplyEffects(v, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        post_program_.Use();
        glUniform1i(post_program_.Uniform("u_source"), 0);
        // With step, radius and keep at 0 the post program serves as a plain copy of the finished
        // picture into the target.
        glUniform2f(post_program_.Uniform("u_step"), 0, 0);
        glUniform1f(post_program_.Uniform("u_radius"), 0);
        glUniform1f(post_program_.Uniform("u_keep"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, picture);
        glBindVertexArray(empty_vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }

    // The UI over the world.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that the target's coverage does not drop: a half-clear panel
    // over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_->Draw(width, height);
    // Read before DrawOverlay, which restarts the shared batch and its count.
    stats_.uiDrawCalls = ui_->drawCalls();
    DrawOverlay(width, height);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Prints the overlay lines in the top left corner, over a panel, in pixels with y pointing up. It
// relies on Draw having blending on and the depth test off.
void Renderer::DrawOverlay(int width, int height) {
    if (overlay_.empty())
        return;
    constexpr float kLine = 16.0f, kMargin = 8.0f;
    std::vector<GlyphQuad> quads;
    for (size_t i = 0; i < overlay_.size(); ++i) {
        // At height 720 with an ascent of 0.8, the first baseline is 720 - 8 - 12.8 = 699.2, and
        // each further line sits 19.2 lower.
        const float baseline = static_cast<float>(height) - kMargin - font_->ascent() * kLine -
                               static_cast<float>(i) * kLine * 1.2f;
        font_->AppendLine(overlay_[i], kMargin, baseline, kLine, 0.0f, quads);
    }
    float widest = 0;
    for (const std::string& line : overlay_)
        widest = std::max(widest, font_->Measure(line) * kLine);
    const GLuint atlas = textures_->Get(*font_);
    quads_->Begin(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
    // A dark panel under the lines keeps them readable over the HUD, the sky and the sea.
    const float top = static_cast<float>(height) - kMargin * 0.5f;
    // Two lines at height 720 give a panel from 716 down to 716 - 38.4 - 8 = 669.6.
    const float bottom = top - static_cast<float>(overlay_.size()) * kLine * 1.2f - kMargin;
    // The text starts at 8 and the panel at 4, so 12 plus the widest line leaves the same 4 pixels
    // free on the right.
    const float right = kMargin * 1.5f + widest;
    auto panel = [&](float x, float y) {
        return QuadVertex{x, y, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.7f};
    };
    // Added before the text, because the batch draws in the order things are added.
    quads_->AddQuad(textures_->white(), false,
                    {panel(kMargin * 0.5f, bottom), panel(right, bottom), panel(right, top),
                     panel(kMargin * 0.5f, top)});
    // A dark copy one pixel down-right keeps the text readable over sky and sea alike.
    for (const auto& [dx, dy, grey] : {std::tuple{1.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}) {
        // The whole shadow goes down before the white text, so one letter's shadow cannot darken
        // the letter beside it.
        for (const GlyphQuad& q : quads) {
            // Structured bindings are copied in by name: C++20 lets no lambda capture them
            // implicitly in clang 14.
            auto corner = [dx = dx, dy = dy, grey = grey](float x, float y, float s, float t) {
                return QuadVertex{x + dx, y + dy, 0, s, t, grey, grey, grey, 1.0f};
            };
            quads_->AddQuad(atlas, true,
                            {corner(q.x0, q.y0, q.s0, q.t0), corner(q.x1, q.y0, q.s1, q.t0),
                             corner(q.x1, q.y1, q.s1, q.t1), corner(q.x0, q.y1, q.s0, q.t1)});
        }
    }
    // Without this the last run, the white text, would stay in the batch and be lost at the next
    // Begin.
    quads_->End();
}

}  // namespace pelagic_app
