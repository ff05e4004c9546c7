// Draws the running scene: the sky, every live MeshRenderer, the sea surface (from above or
// below, with underwater fog), heightfield terrain, world texts and sprites, the camera's screen
// effects, then the UI on top. The picture comes from the scene's main camera, or, when the
// scene has none, from a camera following the object tagged "Player".
//
// With screen effects on, the world is drawn into a picture of its own first (the effects read
// it) and then copied into the target framebuffer; the UI goes over it there.
#pragma once

#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/AnimatedPose.h"
#include "app/FollowCamera.h"
#include "app/GlProgram.h"
#include "app/TerrainMesh.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/platform/Result.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace pelagic_app {

class Font;
class QuadBatch;
class SeaEffects;
class TextureCache;
struct MeshVertex;
class UiRenderer;

class Renderer {
public:
    // Needs a current OpenGL 3.3 context; fails with the driver's message.
    static engine::Result<std::unique_ptr<Renderer>> Create();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Client-side motion for one displayed frame of `dt` real seconds (the default camera).
    void Advance(float dt);
    // Draws into `target` (0: the window) of `width` x `height` pixels.
    void Draw(int width, int height, GLuint target);

    struct Stats {
        int meshes = 0;
        int triangles = 0;
        int uiDrawCalls = 0;
        int culled = 0;  // meshes left out because they lay wholly outside the view
    };
    const Stats& stats() const { return stats_; }
    // Meshes wholly outside the view are not drawn (on unless a test compares pictures without).
    void SetCulling(bool on) { culling_ = on; }
    // Lines drawn in the top-left corner over everything (the developer overlay); empty: none.
    void SetOverlay(std::vector<std::string> lines) { overlay_ = std::move(lines); }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indices = 0;
        float radius = 0;  // farthest vertex from the mesh's origin, in its own units
    };
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct View;

    Renderer() = default;
    engine::Result<void> Init();
    const GpuMesh& Mesh(engine::MeshShape shape);
    void Upload(GpuMesh& m, const std::vector<MeshVertex>& vertices,
                const std::vector<uint32_t>& indices);
    void EnsureTarget(Target& t, int width, int height, bool depth);
    void ReleaseTarget(Target& t);
    View MakeView(int width, int height);
    void SetLighting(GlProgram& p, const View& v);
    void DrawSky(const View& v);
    // Opaque meshes; see-through ones on the far side of the sea surface (drawn before it); and
    // see-through ones on the camera's side (after it).
    enum class MeshPass { Opaque, BeyondSurface, NearSide };
    void DrawMeshes(const View& v, MeshPass pass);
    void DrawTerrain(const View& v);
    void DrawWater(const View& v);
    // Sun shafts and drifting motes, seen from under the surface.
    void DrawUnderwater(const View& v);
    void DrawWorldQuads(const View& v);
    bool HasEffects(const View& v) const;
    // Runs the main camera's screen effects over the world's picture; returns the result.
    GLuint ApplyEffects(const View& v, int width, int height);

    GlProgram mesh_program_;
    GlProgram water_program_;
    GlProgram sky_program_;
    GlProgram post_program_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<QuadBatch> quads_;
    std::unique_ptr<Font> font_;
    std::unique_ptr<Font> bold_font_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<SeaEffects> sea_;
    // The sun last seen shining: at night the day's light is switched off, and the moon stands
    // opposite where it points.
    engine::Handle<engine::Light> sun_;
    std::unordered_map<int, GpuMesh> meshes_;
    // Heightfield meshes by collider, rebuilt when the samples' shape or scale changes.
    struct TerrainEntry {
        engine::Handle<engine::HeightfieldCollider> collider;
        GpuMesh mesh;
        TerrainMesh::Source source;
        bool seen = false;
    };
    std::vector<TerrainEntry> terrain_;
    GpuMesh water_grid_;
    GLuint empty_vao_ = 0;
    Target scene_;
    Target blur_[2];
    Target history_;
    bool history_valid_ = false;
    FollowCamera follow_;
    // Swimmers' tail-beat phase by object index, advanced at the rate their animator says.
    std::unordered_map<uint32_t, float> tail_phase_;
    Stats stats_;
    bool culling_ = true;
    std::vector<std::string> overlay_;
    void DrawOverlay(int width, int height);
};

}  // namespace pelagic_app
