// GLSL 3.30 sources of the client's programs.
#pragma once

namespace pelagic_app::shaders {

// Lighting and fog shared by everything lit in the world.
#define PELAGIC_LIGHTING                                                                           \
    "uniform vec3 u_eye;\n"                                                                        \
    "uniform vec3 u_ambient;\n"                                                                    \
    "uniform vec3 u_sun_dir;\n" /* direction the sunlight travels */                               \
    "uniform vec3 u_sun_color;\n"                                                                  \
    "uniform int u_point_count;\n"                                                                 \
    "uniform vec4 u_point_pos[4];\n" /* xyz, range */                                              \
    "uniform vec3 u_point_color[4];\n"                                                             \
    "uniform vec4 u_fog;\n" /* on, mode (0 linear, 1 exp, 2 exp2), density, unused */              \
    "uniform vec2 u_fog_range;\n"                                                                  \
    "uniform vec3 u_fog_color;\n"                                                                  \
    "uniform vec4 u_water;\n" /* has water, surface y, camera below, unused */                     \
    "uniform vec3 u_deep_color;\n"                                                                 \
    "uniform float u_time;\n" /* Bright threads of sunlight the waves focus on whatever lies under \
                                 the surface. */                                                   \
    "float Caustic(vec3 world) {\n"                                                                \
    "    vec2 p = world.xz * 0.45;\n"                                                              \
    "    float a = sin(p.x + u_time * 0.9 + sin(p.y * 0.8 + u_time * 0.6) * 1.7);\n"               \
    "    float b = sin(p.y * 1.1 - u_time * 0.7 + sin(p.x * 0.9 - u_time * 0.5) * 1.7);\n"         \
    "    return pow(1.0 - abs(a), 6.0) + pow(1.0 - abs(b), 6.0);\n"                                \
    "}\n"                                                                                          \
    "vec3 FlatNormal(vec3 world) {\n"                                                              \
    "    vec3 c = cross(dFdx(world), dFdy(world));\n"                                              \
    "    if (dot(c, c) < 1e-20) return vec3(0.0, 1.0, 0.0);\n"                                     \
    "    vec3 n = normalize(c);\n"                                                                 \
    "    return dot(n, u_eye - world) < 0.0 ? -n : n;\n"                                           \
    "}\n"                                                                                          \
    "vec3 Light(vec3 world, vec3 n) {\n"                                                           \
    "    vec3 light = u_ambient + u_sun_color * max(dot(n, -u_sun_dir), 0.0);\n"                   \
    "    if (u_water.x > 0.5 && world.y < u_water.y) {\n"                                          \
    "        float depth = u_water.y - world.y;\n"                                                 \
    "        light += u_sun_color * Caustic(world) * max(n.y, 0.0) * 0.35 * exp(-depth * 0.05);\n" \
    "    }\n"                                                                                      \
    "    for (int i = 0; i < u_point_count; ++i) {\n"                                              \
    "        vec3 d = u_point_pos[i].xyz - world;\n"                                               \
    "        float r = max(u_point_pos[i].w, 0.001);\n"                                            \
    "        float fall = clamp(1.0 - length(d) / r, 0.0, 1.0);\n"                                 \
    "        light += u_point_color[i] * fall * fall * max(dot(n, normalize(d)), 0.0);\n"          \
    "    }\n"                                                                                      \
    "    return light;\n"                                                                          \
    "}\n"                                                                                          \
    "vec3 Fog(vec3 c, vec3 world) {\n"                                                             \
    "    if (u_water.x > 0.5 && u_water.z < 0.5 && world.y < u_water.y) {\n"                       \
    "        float depth = u_water.y - world.y;\n" /* seen from above: sunk into the sea */        \
    "        c = mix(c, u_deep_color, clamp(1.0 - exp(-depth * 0.06), 0.0, 0.85));\n"              \
    "    }\n"                                                                                      \
    "    if (u_fog.x < 0.5) return c;\n"                                                           \
    "    float d = length(world - u_eye);\n"                                                       \
    "    float f;\n"                                                                               \
    "    if (u_fog.y < 0.5) f = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, "   \
    "1e-4), 0.0, 1.0);\n"                                                                          \
    "    else if (u_fog.y < 1.5) f = 1.0 - exp(-u_fog.z * d);\n"                                   \
    "    else f = 1.0 - exp(-(u_fog.z * d) * (u_fog.z * d));\n"                                    \
    "    return mix(c, u_fog_color, f);\n"                                                         \
    "}\n"

// The sway bends the vertex in model space, before u_model, so the object's scale and rotation
// carry the motion along. An amplitude of zero or less leaves the rest pose, and a mode outside 1
// to 7 bends like a swimmer. For a swimmer the weight at z = 0.3 or ahead is 0, so the head holds
// still; at z = -0.5 it is 0.8 squared, 0.64 of the amplitude. In the jelly mode the bell must
// move first, because the tentacles' hang is measured from the raised y. v_world takes the bent
// position, so facet normals derived from it follow the bend.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_paint;
layout(location = 2) in float a_glow;
uniform mat4 u_model;
uniform mat4 u_view_proj;
// amplitude (unit-box units), waves along the body, phase (radians), how the body moves (the
// renderer's SwayStyle modes).
uniform vec4 u_sway;
out vec3 v_world;
out vec4 v_paint;
out float v_glow;
void main() {
    vec3 p = a_position;
    float amp = u_sway.x, waves = u_sway.y, phase = u_sway.z;
    int mode = int(u_sway.w + 0.5);
    if (amp > 0.0) {
        if (mode == 2) {
            // An eel: a wave runs from the head down the whole body, growing toward the tail.
            float body = clamp(0.75 - p.z, 0.0, 1.25);
            p.x += sin(phase - p.z * waves) * amp * body;
        } else if (mode == 1) {
            // Wings rise and fall, more toward the tips, the wave running outward.
            float out_ = abs(p.x);
            p.y += sin(phase - out_ * waves) * amp * out_ * out_ * 4.0;
        } else if (mode == 3) {
            // A whale's stroke: the tail stock and flukes rise and fall, the wave running back so
            // the flukes meet the water at an angle; the flippers answer a little.
            float tail = clamp(0.25 - p.z, 0.0, 1.0);
            p.y += sin(phase - p.z * waves) * amp * tail * tail * 1.6;
            float fin = max(abs(p.x) - 0.18, 0.0);
            p.y += sin(phase * 0.5 + 1.0) * amp * fin * 1.2;
        } else if (mode == 4) {
            // A turtle rows: the front flippers sweep down and back, the rear ones half as much.
            float fin = max(abs(p.x) - 0.25, 0.0);
            float rear = p.z < 0.0 ? -0.5 : 1.0;
            p.y += sin(phase) * amp * fin * 9.0 * rear;
            p.z += cos(phase) * amp * fin * 4.0 * abs(rear);
        } else if (mode == 5) {
            // A jelly: the bell squeezes in and pushes up, the tentacles wave below.
            float squeeze = amp * (0.5 + 0.5 * sin(phase));
            float bell = smoothstep(0.0, 0.15, p.y);
            p.xz *= 1.0 - squeeze * bell * (1.0 - 0.5 * clamp(p.y * 2.0, 0.0, 1.0));
            p.y += squeeze * 0.25 * bell;
            float hang = max(0.1 - p.y, 0.0);
            p.x += sin(phase - p.y * waves) * amp * 0.5 * hang;
            p.z += cos(phase * 0.8 - p.y * waves) * amp * 0.5 * hang;
        } else if (mode == 6) {
            // Flames lick in and out and the trailing tongues whip.
            p *= 1.0 + amp * sin(phase + dot(a_position, vec3(23.0, 17.0, 29.0)));
            float trail = max(-p.z, 0.0);
            p.x += sin(phase * 0.7 + p.z * waves) * amp * trail;
            p.y += cos(phase * 0.9 + p.z * waves) * amp * trail;
        } else if (mode == 7) {
            // A standing figure sways from the feet.
            p.x += sin(phase) * amp * (p.y + 0.5);
        } else {
            // Swimmers bend side to side, more toward the tail (-z).
            float tail = clamp(0.3 - p.z, 0.0, 1.0);
            p.x += sin(phase - p.z * waves) * amp * tail * tail;
        }
    }
    vec4 world = u_model * vec4(p, 1.0);
    v_world = world.xyz;
    v_paint = a_paint;
    v_glow = a_glow;
    gl_Position = u_view_proj * world;
}
)";

// The version line has to come first in a GLSL source, so it stands before the lighting block.
// Paint alpha sets how much u_color tints: 0 keeps the vertex paint, 1 multiplies it fully. No
// normals are passed in; each facet's normal comes from screen derivatives of v_world and is
// turned toward the eye, so winding does not affect the lighting. Point lights fade with the
// square of the remaining range: at half the range a quarter is left. u_point_count must stay
// within the four array slots. Glow replaces the light but comes before Fog, so glowing parts
// still fade with distance.
inline constexpr const char* kMeshFragment = "#version 330 core\n" PELAGIC_LIGHTING R"(
in vec3 v_world;
in vec4 v_paint;
in float v_glow;
uniform vec4 u_color;
out vec4 o_color;
void main() {
    vec3 paint = mix(v_paint.rgb, v_paint.rgb * u_color.rgb, v_paint.a);
    vec3 c = paint * Light(v_world, FlatNormal(v_world));
    if (v_glow > 0.0) c = mix(c, paint * 1.15, v_glow);
    o_color = vec4(Fog(c, v_world), u_color.a);
}
)";

// The sea surface: a grid around the camera, lifted by waves.
inline constexpr const char* kWaterVertex = R"(#version 330 core
layout(location = 0) in vec2 a_grid;  // -1..1
uniform vec3 u_center;  // surface point under the camera, snapped to the grid
uniform float u_radius;
uniform float u_time;
uniform mat4 u_view_proj;
out vec3 v_world;
out float v_crest;  // 0 in the troughs .. 1 on the highest crests
// A long swell and two shorter wave trains crossing it.
float Wave(vec2 p) {
    return 0.34 * sin(dot(p, vec2(0.16, 0.1)) + u_time * 0.9) +
           0.16 * sin(dot(p, vec2(-0.19, 0.33)) + u_time * 1.6) +
           0.08 * sin(dot(p, vec2(0.55, -0.43)) + u_time * 2.4);
}
void main() {
    // Cells grow toward the rim so the grid reaches the far plane with detail near the eye.
    vec2 g = a_grid * (0.25 + 0.75 * dot(a_grid, a_grid));
    vec2 xz = u_center.xz + g * u_radius;
    float fade = clamp(1.0 - length(g) * 0.9, 0.0, 1.0);
    float h = Wave(xz);
    vec3 world = vec3(xz.x, u_center.y + h * fade, xz.y);
    v_world = world;
    v_crest = clamp(h / 0.58 * 0.5 + 0.5, 0.0, 1.0) * fade;
    gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

inline constexpr const char* kWaterFragment = "#version 330 core\n" PELAGIC_LIGHTING R"(
in vec3 v_world;
in float v_crest;
uniform vec4 u_shallow;   // seen from above, alpha the surface's opacity
uniform vec4 u_underside; // seen from below
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec2 u_mirror;    // share of the sky mirrored at grazing angles, foam on the crests
out vec4 o_color;
// Small ripples riding the waves: their slope, which tilts the facet's normal near the eye.
vec2 Ripple(vec2 p) {
    float a = cos(dot(p, vec2(1.3, 0.7)) + u_time * 3.1);
    float b = cos(dot(p, vec2(-0.6, 1.7)) + u_time * 2.3);
    return vec2(1.3, 0.7) * a * 0.09 + vec2(-0.6, 1.7) * b * 0.07;
}
void main() {
    // Far off the facets get too thin for their slopes to mean anything: flatten them out.
    // Facets keep part of their tilt (the low-poly look) near the eye and flatten with distance,
    // where thin slivers facing the eye would read as dark specks.
    float distance = length(u_eye - v_world);
    float far_off = 0.3 + 0.7 * smoothstep(20.0, 150.0, distance);
    vec3 n = FlatNormal(v_world);
    n = normalize(mix(n, vec3(0.0, u_water.z < 0.5 ? 1.0 : -1.0, 0.0), far_off));
    vec2 r = Ripple(v_world.xz) * (1.0 - smoothstep(10.0, 80.0, distance));
    n = normalize(n + vec3(r.x, 0.0, r.y));
    vec3 to_eye = normalize(u_eye - v_world);
    if (u_water.z < 0.5) {
        float facing = clamp(dot(n, to_eye), 0.0, 1.0);
        vec3 c = mix(u_shallow.rgb, u_deep_color, facing * 0.6) * Light(v_world, n);
        float fresnel = pow(1.0 - facing, 4.0);
        vec3 bounce = reflect(-to_eye, n);
        vec3 sky = mix(u_sky_horizon, u_sky_top, clamp(bounce.y * 1.5, 0.0, 1.0));
        c = mix(c, sky, fresnel * u_mirror.x);
        c = mix(c, vec3(0.92, 0.96, 1.0) * (u_ambient + u_sun_color * 0.6),
                smoothstep(0.78, 0.97, v_crest) * u_mirror.y);
        vec3 h = normalize(to_eye - u_sun_dir);
        c += u_sun_color * pow(max(dot(n, h), 0.0), 60.0) * 0.6;
        // Clear looking down, a mirror at grazing angles.
        o_color = vec4(Fog(c, v_world), mix(u_shallow.a, 1.0, fresnel));
    } else {
        // From below: the sky shows through a bright window overhead and the ripples shimmer.
        float up = clamp(-to_eye.y, 0.0, 1.0);
        vec3 c = u_underside.rgb * (u_ambient + u_sun_color * (0.4 + 0.6 * up));
        c *= 0.9 + 0.25 * (r.x + r.y) * 4.0;
        c += u_sky_top * smoothstep(0.72, 0.9, up) * u_mirror.x;
        o_color = vec4(Fog(c, v_world), u_underside.a);
    }
}
)";

// The sky: a gradient by the height of the view ray over a full-screen triangle.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 v_ndc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The pixel is unprojected at the far plane and the eye subtracted to get the view ray, so u_eye
// must belong to the same camera as the inverse matrix. The branch on dir.y keeps pow away from a
// negative base; below the horizon the ground colour is complete at dir.y = -0.25. The tint is
// applied before the discs and stars, which therefore keep their own colours. The sun's disc is
// solid within about 1.6 degrees of its centre, the moon's within about 2.1. Roughly one star cell
// in forty passes the hash test, and the same hash varies twinkle speed and phase so stars do not
// pulse together.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 v_ndc;
uniform mat4 u_inverse_view_proj;
uniform vec3 u_eye;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_tint;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec4 u_sun_forward;  // where the sun shines even while its light is off; w: there is one
uniform float u_time;
out vec4 o_color;
float Hash(vec3 p) {
    return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453);
}
void main() {
    vec4 far = u_inverse_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_eye);
    vec3 c = dir.y >= 0.0 ? mix(u_horizon, u_top, pow(dir.y, 0.6))
                          : mix(u_horizon, u_ground, clamp(-dir.y * 4.0, 0.0, 1.0));
    float sun = max(dot(dir, -u_sun_dir), 0.0);
    c += u_sun_color * (pow(sun, 900.0) * 2.0 + pow(sun, 12.0) * 0.12);
    c *= u_tint;
    float above = smoothstep(-0.01, 0.02, dir.y);
    if (u_sun_forward.w > 0.5 && above > 0.0) {
        // The sun's disc, warmer near the horizon, and the moon opposite it with a faint halo.
        vec3 to_sun = -u_sun_forward.xyz;
        float s = dot(dir, to_sun);
        vec3 sun_paint = mix(vec3(1.0, 0.55, 0.25), vec3(1.0, 0.97, 0.85),
                             smoothstep(0.0, 0.35, to_sun.y));
        c = mix(c, sun_paint, smoothstep(0.9993, 0.9996, s) * above);
        float m = dot(dir, -to_sun);
        float disc = smoothstep(0.9990, 0.9993, m);
        // Seen lit from the sun's side: the far side of the disc a shade darker.
        float lit = 0.75 + 0.25 * dot(normalize(dir - (-to_sun)), to_sun) * disc;
        c += vec3(0.25, 0.27, 0.3) * pow(max(m, 0.0), 300.0) * above;
        c = mix(c, vec3(0.9, 0.92, 0.98) * lit, disc * above);
    }
    // Stars come out where the sky is dark.
    float night = smoothstep(0.12, 0.03, dot(u_top * u_tint, vec3(0.3, 0.5, 0.2)));
    if (night > 0.0 && dir.y > 0.0) {
        vec3 q = dir * 180.0;
        vec3 cell = floor(q);
        float h = Hash(cell);
        if (h > 0.975) {
            float d = length(fract(q) - 0.5);
            float twinkle = 0.6 + 0.4 * sin(u_time * (1.0 + h * 3.0) + h * 60.0);
            c += vec3(0.9, 0.92, 1.0) * smoothstep(0.35, 0.05, d) * twinkle * night * above;
        }
    }
    o_color = vec4(c, 1.0);
}
)";

// Textured quads in the world (texts and sprites) and on the screen (the UI).
inline constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_position;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_position = a_position;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// In coverage mode the texel turns white with the red channel as its alpha, so the vertex colour
// alone paints the glyph: coverage 0.5 under a colour of alpha 0.8 comes out at alpha 0.4. With
// any other u_coverage value the texel is simply multiplied by the colour, alpha included. The
// colour is not multiplied by alpha here, so the blend function has to do that. Nothing is
// discarded: fully transparent texels still count as drawn, and with depth writes on they would
// hide what is drawn behind them later.
inline constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_coverage;  // 1: the texture is glyph coverage in red
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    if (u_coverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    o_color = t * v_color;
}
)";

// Full-screen passes over the scene picture: copy, blur along one axis, blend with history.
inline constexpr const char* kPostVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Blur weights fall off linearly: a radius of 3 gives 0.75, 0.5 and 0.25 on each side, and
// dividing by their total with the centre, 4, keeps the brightness unchanged. Each pass blurs only
// along u_step, so a blur in both directions takes two passes. The loop stops at 16 taps a side; a
// larger radius is cut there but stays normalised by the taps really taken. History is mixed in
// after the blur: u_keep = 0.8 leaves 20% of the new picture, and 1 would never show it. The
// target must not be a texture being sampled, which OpenGL leaves undefined.
inline constexpr const char* kPostFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_source;
uniform sampler2D u_history;
uniform vec2 u_step;     // texel offset between blur taps; zero copies
uniform float u_radius;  // blur taps on each side
uniform float u_keep;    // share of u_history kept (motion blur); 0 ignores it
out vec4 o_color;
void main() {
    vec4 c = texture(u_source, v_uv);
    if (u_radius > 0.0) {
        vec4 sum = c;
        float weight = 1.0;
        for (int i = 1; i <= 16; ++i) {
            if (float(i) > u_radius) break;
            float w = 1.0 - float(i) / (u_radius + 1.0);
            sum += (texture(u_source, v_uv + u_step * float(i)) +
                    texture(u_source, v_uv - u_step * float(i))) * w;
            weight += 2.0 * w;
        }
        c = sum / weight;
    }
    if (u_keep > 0.0) c = mix(c, texture(u_history, v_uv), u_keep);
    o_color = vec4(c.rgb, 1.0);
}
)";

#undef PELAGIC_LIGHTING

}  // namespace pelagic_app::shaders
