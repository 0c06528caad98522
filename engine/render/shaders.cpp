/*
 * GLSL sources as raw strings, paired as vertex and fragment stages whose varyings must agree in
 * name and type. Scene vertices carry per-instance matrices, billboard vertices arrive in world
 * space, UI vertices in pixels, and the sky needs no vertex data. The scene program fogs in linear
 * light, while billboards, sky and UI write their colours unconverted, so u_fogColour takes linear
 * values in the scene program and sRGB in the billboard one. The scene fragment source tests
 * SHADOWS, SOFT_SHADOWS and SPECULAR but leaves their values to whoever compiles it, and such
 * defines have to go after the #version line.
 */
#include "engine/render/shaders.h"

namespace dm::shaders {

// Vertex inputs shared by the scene and shadow programs: mesh attributes 0..3, then the
// per-instance model matrix (4..7) and normal matrix columns (8..10).
const char* const kSceneVertex = R"(#version 330 core
#ifdef GL_ES
precision highp float;
#endif
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec3 a_normal0;
layout(location = 9) in vec3 a_normal1;
layout(location = 10) in vec3 a_normal2;

uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
uniform vec2 u_uvScale;
uniform float u_normalOffset;

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_meshUv;
out vec4 v_colour;
out vec4 v_lightPosition;

void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  vec3 n = normalize(mat3(a_normal0, a_normal1, a_normal2) * a_normal);
  v_worldPosition = world.xyz;
  v_normal = n;
  v_uv = a_uv * u_uvScale;
  v_meshUv = a_uv;
  v_colour = a_colour;
  // Normal offset: sample the shadow map a little off the surface to avoid acne.
  v_lightPosition = u_lightViewProjection * vec4(world.xyz + n * u_normalOffset, 1.0);
  gl_Position = u_viewProjection * world;
}
)";

// Lighting happens in linear light: sRGB inputs are decoded with a 2.2 power and the result is
// encoded again before it is written, so the framebuffer holds sRGB values.
const char* const kSceneFragment = R"(#version 330 core
#ifdef GL_ES
precision highp float;
precision highp sampler2DShadow;
#endif
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_meshUv;
in vec4 v_colour;
in vec4 v_lightPosition;

uniform vec4 u_colour;
uniform vec3 u_emission;
uniform float u_unlit;
uniform float u_useTexture;
uniform float u_useSplat;
uniform float u_specular;
uniform float u_receiveShadows;
uniform float u_doubleSided;
uniform sampler2D u_albedo;
uniform sampler2D u_splat;
uniform sampler2D u_layer0;
uniform sampler2D u_layer1;
uniform sampler2D u_layer2;
uniform sampler2D u_layer3;
uniform vec4 u_layerColour0;
uniform vec4 u_layerColour1;
uniform vec4 u_layerColour2;
uniform vec4 u_layerColour3;

uniform vec3 u_sunDirection;    // towards the sun
uniform vec3 u_sunColour;       // linear, times intensity
uniform vec3 u_ambientSky;      // linear
uniform vec3 u_ambientGround;   // linear
uniform vec3 u_cameraPosition;
uniform vec4 u_fog;             // mode (0 none, 1 linear, 2 exp, 3 exp2), start, end, density
uniform vec3 u_fogColour;       // linear

#if SHADOWS
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
uniform vec4 u_shadowFade;      // camera position xyz, fade distance
#endif

layout(location = 0) out vec4 o_colour;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

#if SHADOWS
float SunVisibility() {
  vec3 p = v_lightPosition.xyz / v_lightPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SOFT_SHADOWS
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(u_shadowMap, vec3(p.xy + vec2(float(x), float(y)) * u_shadowTexel * 1.25, p.z));
  float lit = sum / 9.0;
#else
  float lit = texture(u_shadowMap, p);
#endif
  // Fade out towards the edge of the shadowed distance so the cut-off does not show.
  float d = length(v_worldPosition - u_shadowFade.xyz);
  float fade = clamp((d - u_shadowFade.w * 0.8) / max(u_shadowFade.w * 0.2, 1e-3), 0.0, 1.0);
  return mix(lit, 1.0, fade);
}
#endif

void main() {
  vec4 base = u_colour * v_colour;
  if (u_useSplat > 0.5) {
    vec4 w = texture(u_splat, v_meshUv);
    w /= max(w.r + w.g + w.b + w.a, 1e-4);
    vec4 layers = texture(u_layer0, v_uv) * u_layerColour0 * w.r
                + texture(u_layer1, v_uv) * u_layerColour1 * w.g
                + texture(u_layer2, v_uv) * u_layerColour2 * w.b
                + texture(u_layer3, v_uv) * u_layerColour3 * w.a;
    base = vec4(layers.rgb, 1.0) * v_colour;
  } else if (u_useTexture > 0.5) {
    base *= texture(u_albedo, v_uv);
  }
  vec3 albedo = ToLinear(base.rgb);
  vec3 colour;
  if (u_unlit > 0.5) {
    colour = albedo + u_emission;
  } else {
    vec3 n = normalize(v_normal);
    if (u_doubleSided > 0.5 && !gl_FrontFacing) n = -n;
    float ndl = max(dot(n, u_sunDirection), 0.0);
    float visible = 1.0;
#if SHADOWS
    if (u_receiveShadows > 0.5 && ndl > 0.0) visible = SunVisibility();
#endif
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    colour = albedo * (ambient + u_sunColour * ndl * visible);
#if SPECULAR
    vec3 v = normalize(u_cameraPosition - v_worldPosition);
    vec3 h = normalize(v + u_sunDirection);
    colour += u_sunColour * (u_specular * visible * step(0.0, ndl) * pow(max(dot(n, h), 0.0), 48.0));
#endif
    colour += u_emission;
  }
  if (u_fog.x > 0.5) {
    float d = length(v_worldPosition - u_cameraPosition);
    float f = 1.0;
    if (u_fog.x < 1.5) f = clamp((u_fog.z - d) / max(u_fog.z - u_fog.y, 1e-4), 0.0, 1.0);
    else if (u_fog.x < 2.5) f = exp(-u_fog.w * d);
    else f = exp(-(u_fog.w * d) * (u_fog.w * d));
    colour = mix(u_fogColour, colour, f);
  }
  o_colour = vec4(pow(clamp(colour, 0.0, 1.0), vec3(1.0 / 2.2)), base.a);
}
)";

// Reads position and model matrix from the same locations as kSceneVertex (0 and 4..7), so one
// vertex layout can feed both passes. The scene looks the map up through u_lightViewProjection, so
// the depths only line up when this pass gets that same matrix as u_viewProjection. The normal
// offset belongs to the lookup alone and is not applied here.
const char* const kShadowVertex = R"(#version 330 core
#ifdef GL_ES
precision highp float;
#endif
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_viewProjection;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  gl_Position = u_viewProjection * (model * vec4(a_position, 1.0));
}
)";

// Empty because the pass only needs depth, which the rasteriser writes by itself. GLSL ES programs
// still need a fragment stage to link. Nothing is discarded here, so a textured surface casts the
// shadow of its whole geometry, whatever its alpha.
const char* const kShadowFragment = R"(#version 330 core
#ifdef GL_ES
precision highp float;
#endif
void main() {}
)";

// Positions are already in world space, so there is no model matrix and the position doubles as
// the fog input. Locations 1 and 2 hold uv and colour here, where the scene layout has normal and
// uv, so the two vertex formats cannot be swapped.
const char* const kBillboardVertex = R"(#version 330 core
#ifdef GL_ES
precision highp float;
#endif
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_colour;
out vec3 v_worldPosition;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  v_worldPosition = a_position;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// With u_round the dot comes from the uv alone: the quad maps to -1..1 and alpha falls from full
// at radius 0.55 to zero at 1. At uv (0.5, 0.9) the radius is 0.8 and about 42% of the alpha is
// left. Fog blends rgb and leaves alpha alone: in linear mode with start 10, end 50 and distance
// 20, f is 30 / 40 = 0.75, so three quarters of the own colour stays. The max() guards the
// division when start equals end.
const char* const kBillboardFragment = R"(#version 330 core
#ifdef GL_ES
precision highp float;
#endif
in vec2 v_uv;
in vec4 v_colour;
in vec3 v_worldPosition;
uniform sampler2D u_texture;
uniform float u_round;          // 1: soft round dot instead of a texture
uniform vec3 u_cameraPosition;
uniform vec4 u_fog;
uniform vec3 u_fogColour;       // sRGB (blending happens in sRGB space)
layout(location = 0) out vec4 o_colour;
void main() {
  vec4 c = v_colour;
  if (u_round > 0.5) {
    float r = length(v_uv * 2.0 - 1.0);
    c.a *= 1.0 - smoothstep(0.55, 1.0, r);
  } else {
    c *= texture(u_texture, v_uv);
  }
  if (u_fog.x > 0.5) {
    float d = length(v_worldPosition - u_cameraPosition);
    float f = 1.0;
    if (u_fog.x < 1.5) f = clamp((u_fog.z - d) / max(u_fog.z - u_fog.y, 1e-4), 0.0, 1.0);
    else if (u_fog.x < 2.5) f = exp(-u_fog.w * d);
    else f = exp(-(u_fog.w * d) * (u_fog.w * d));
    c.rgb = mix(u_fogColour, c.rgb, f);
  }
  if (c.a <= 0.002) discard;
  o_colour = c;
}
)";

const char* const kSkyVertex = R"(#version 330 core
#ifdef GL_ES
precision highp float;
#endif
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Colours arrive sRGB and are blended as such: a sky gradient looks right in that space.
const char* const kSkyFragment = R"(#version 330 core
#ifdef GL_ES
precision highp float;
#endif
in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sunDirection;   // towards the sun
uniform vec3 u_sunDisc;
uniform float u_sunCos;        // cosine of the disc radius; > 1 for no disc
layout(location = 0) out vec4 o_colour;
void main() {
  vec4 nearPoint = u_inverseViewProjection * vec4(v_ndc, -1.0, 1.0);
  vec4 farPoint = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  vec3 c;
  if (dir.y >= 0.0) c = mix(u_horizon, u_zenith, pow(dir.y, 0.55));
  else c = mix(u_horizon, u_ground, clamp(pow(-dir.y, 0.35), 0.0, 1.0));
  float s = dot(dir, u_sunDirection);
  if (s > u_sunCos) c = mix(c, u_sunDisc, smoothstep(u_sunCos, u_sunCos + (1.0 - u_sunCos) * 0.25, s));
  o_colour = vec4(c, 1.0);
}
)";

// Maps pixels with the origin at the top left to clip space, flipping y. On a 1920 by 1080 screen
// the point (480, 270) becomes (-0.5, 0.5). Both sides of u_screenSize must be non-zero. Depth is
// constant, so overlap depends on draw order. The params are interpolated like any other varying,
// so all vertices of one element need equal values.
const char* const kUiVertex = R"(#version 330 core
#ifdef GL_ES
precision highp float;
#endif
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_params;
uniform vec2 u_screenSize;
uniform vec2 u_uvScale;
uniform vec2 u_uvOffset;
out vec2 v_uv;
out vec4 v_colour;
out vec2 v_local;
out vec4 v_params;
void main() {
  v_uv = a_uv * u_uvScale + u_uvOffset;
  v_colour = a_colour;
  v_local = a_local;
  v_params = a_params;
  vec2 ndc = vec2(a_position.x / u_screenSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_screenSize.y * 2.0);
  gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
#ifdef GL_ES
precision highp float;
#endif
in vec2 v_uv;
in vec4 v_colour;
in vec2 v_local;
in vec4 v_params;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_colour;
void main() {
  vec4 t = texture(u_texture, v_uv);
  vec4 c = v_params.x > 0.5 ? vec4(v_colour.rgb, v_colour.a * t.r) : v_colour * t;
  if (v_params.y > 0.5) {
    // Radial fill: angle clockwise from 12 o'clock, 0..1.
    vec2 d = v_local - vec2(0.5);
    float a = atan(d.x, -d.y) / 6.28318530718;
    if (a < 0.0) a += 1.0;
    if (v_params.w > 0.5) a = 1.0 - a;
    if (a > v_params.z) discard;
  }
  o_colour = c;
}
)";

}  // namespace dm::shaders
