/*
 * Holds the GLSL text for four programs: shapes, the depth pass for the sun's shadow, the sky, and
 * sprites. GlRenderer::init pairs each vertex source with its fragment source and puts
 * kLightingCommon in front of the mesh and sprite fragments, which do not compile without it. The
 * stages meet by name, so an output and the input that reads it must keep the same name and type,
 * and uniforms are looked up by the names used here. Mesh and sprite colours are lit and fogged in
 * linear terms and turned back for the display as the last step.
 */
#pragma once
// The renderer's shader sources, written in the part of GLSL that both OpenGL 3.3 and OpenGL ES 3.0 accept;
// the version line is put in front when they are compiled.
namespace hc::shaders {

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec3 iN0;
layout(location = 7) in vec3 iN1;
layout(location = 8) in vec3 iN2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec3 iSize;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalN;
out vec4 vColor;
flat out vec3 vSize;
out vec4 vLight;
out vec3 vAmbient;      // the sky and ground light on the side the normal faces, linear
out vec3 vAmbientBack;  // on the other side (a plane seen from below)
void main() {
  vec4 w = mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(iN0, iN1, iN2) * aNormal;
  float up = normalize(vNormal).y * 0.5 + 0.5;
  vAmbient = pow(mix(uAmbGround, uAmbSky, up), vec3(2.2));
  vAmbientBack = pow(mix(uAmbGround, uAmbSky, 1.0 - up), vec3(2.2));
  vLocal = aPos * iSize;
  vLocalN = aNormal;
  vColor = iColor;
  vSize = iSize;
  vLight = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

// Uses the same attribute locations as the mesh vertex source, so the same vertex and instance
// data can feed both. The position must be computed the same way in the two, or shadows would part
// from their shapes. uViewProj is the sun's matrix in this pass.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// The colour goes nowhere, since the shadow framebuffer has no colour buffer; the depth written by
// the fixed pipeline is the result.
inline constexpr const char* kDepthFragment = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// Lighting shared by meshes and sprites: the sun with its shadow, a sky and ground ambient, and fog.
inline constexpr const char* kLightingCommon = R"(
uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunLinear;  // the sun's colour, in linear terms
uniform vec3 uFogLinear;  // the horizon's colour the fog thickens to, in linear terms
uniform vec3 uFog;        // start, end, on (0 or 1)
uniform vec3 uEye;
uniform float uTime;
// A hash of a point without trigonometry (a sine per call is costly where shaders run on the processor).
float hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float n = mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
  // Grain finer than a pixel would only sparkle: it fades to its average as it shrinks on screen.
  return mix(0.5, n, clamp(1.5 - length(fwidth(p)), 0.0, 1.0));
}
// How much of a repeating pattern of this cell size can show without shimmering (1 near, 0 far away).
float patternDetail(vec2 cell) { return clamp(2.0 - 2.5 * length(fwidth(cell)), 0.0, 1.0); }
// Colours are given as they look on screen; light adds up in linear terms and goes back for the display.
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(clamp(c, vec3(0.0), vec3(1.0)), vec3(1.0 / 2.2)); }
// Linear colour in, linear colour out: the air between the eye and the point, thickening to the horizon's.
vec3 applyFog(vec3 c, vec3 world) {
  float d = distance(world, uEye);
  float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) * uFog.z;
  return mix(c, uFogLinear, f * f * (3.0 - 2.0 * f));
}
)";

// shadowAt treats points outside the map as lit, and its bias grows from 0.0008 on a surface
// facing the sun to 0.0028 on one edge-on to it. albedo picks the pattern from uTex; an unlisted
// number gives the plain colour. On a building wall the cells are 3 x 3.5 m: a point 7.5 m along
// and 5.25 m up is at cell (2.5, 1.5), whose fractions (0.5, 0.5) fall inside the glass.
// patternDetail takes derivatives, so detail shrinks with distance and the grid fades to an
// average. Highlights are multiplied by the shadowed lambert, so none appears in shade.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalN;
in vec4 vColor;
flat in vec3 vSize;
in vec4 vLight;
in vec3 vAmbient;
in vec3 vAmbientBack;
uniform int uTex;
uniform highp sampler2DShadow uShadow;
uniform float uShadowOn;
uniform float uTexel;
uniform int uSoftShadows;
out vec4 oColor;

float shadowAt(vec3 n) {
  if (uShadowOn < 0.5) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0008 + 0.002 * (1.0 - clamp(dot(n, uSunDir), 0.0, 1.0));
  // The cheap edge: one filtered look-up (four texels compared at once where the driver filters them).
  if (uSoftShadows == 0) return texture(uShadow, vec3(p.xy, p.z - bias));
  float s = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) s += texture(uShadow, vec3(p.xy + vec2(float(x), float(y)) * uTexel, p.z - bias));
  return s / 9.0;
}

// Surface coordinates in metres on the face being drawn.
vec2 faceCoords(out float side) {
  vec3 a = abs(vLocalN);
  side = 1.0;
  if (a.y >= a.x && a.y >= a.z) { side = 0.0; return vLocal.xz; }
  float up = vLocal.y + vSize.y * 0.5;  // from the bottom of the shape
  if (a.x >= a.z) return vec2(vLocal.z, up);
  return vec2(vLocal.x, up);
}

vec3 albedo(vec3 base, out float shine) {
  shine = 0.0;
  float side;
  vec2 uv = faceCoords(side);
  if (uTex == 1) {  // building: rows of windows on the walls, a plain roof
    if (side < 0.5) return base * (0.75 + 0.1 * noise(uv * 2.0));
    vec2 cell = uv / vec2(3.0, 3.5);
    vec2 f = fract(cell);
    float lit = hash(floor(cell) + floor(vWorld.xz * 0.01));
    vec3 wall = base * (0.9 + 0.1 * noise(uv * 4.0));
    // A band of darker stone between the floors, a sill under each window.
    if (f.y < 0.08) wall *= 0.82;
    bool glass = f.x > 0.2 && f.x < 0.8 && f.y > 0.25 && f.y < 0.8 && uv.y > 1.0;
    bool sill = f.x > 0.17 && f.x < 0.83 && f.y > 0.2 && f.y <= 0.25 && uv.y > 1.0;
    vec3 pane = lit > 0.85 ? vec3(0.95, 0.85, 0.55) : mix(vec3(0.10, 0.16, 0.24), vec3(0.34, 0.46, 0.58), lit);
    vec3 c = glass ? pane : (sill ? vec3(0.85, 0.84, 0.8) : wall);
    // Far away the grid becomes the wall's average with its share of glass.
    float detail = patternDetail(cell);
    vec3 far = mix(base * 0.85, vec3(0.2, 0.27, 0.36), 0.36);
    shine = glass ? 0.6 * detail : 0.0;
    return mix(far, c, detail);
  }
  if (uTex == 2) {  // road: asphalt, a dashed middle line and solid edge lines along its length
    vec3 c = base * (0.85 + 0.3 * noise(vLocal.xz * 3.0));
    bool alongX = vSize.x >= vSize.z;
    float along = alongX ? vLocal.x : vLocal.z;
    float across = alongX ? vLocal.z : vLocal.x;
    float halfW = (alongX ? vSize.z : vSize.x) * 0.5;
    // Dashes of 3 m every 9 m, 15 cm wide; solid edge lines 15 cm wide, 45 cm in from the kerb.
    if (abs(across) < 0.075 && fract(along / 9.0) < 0.34) c = vec3(0.92, 0.80, 0.25);
    if (abs(abs(across) - (halfW - 0.45)) < 0.075) c = vec3(0.9);
    return c;
  }
  if (uTex == 3) {  // water: moving ripples
    float w = sin(vWorld.x * 0.35 + uTime * 1.1) + sin(vWorld.z * 0.5 - uTime * 1.4) + 0.5 * sin((vWorld.x + vWorld.z) * 1.3 + uTime * 2.0);
    shine = 1.0;
    return base * (0.85 + 0.08 * w);
  }
  if (uTex == 4) return base * (0.75 + 0.35 * noise(vWorld.xz * 0.6) + 0.1 * noise(vWorld.xz * 7.0));  // grass
  if (uTex == 5) {  // brick
    vec2 b = uv / vec2(0.5, 0.25);
    b.x += floor(b.y) * 0.5;
    vec2 f = fract(b);
    if (f.x < 0.06 || f.y < 0.1) return vec3(0.75, 0.72, 0.66);
    return base * (0.8 + 0.3 * hash(floor(b)));
  }
  if (uTex == 6) {  // concrete paving
    vec2 f = fract(uv / 2.0);
    float seam = (f.x < 0.03 || f.y < 0.03) ? 0.7 : 1.0;
    return base * seam * (0.9 + 0.15 * noise(uv * 3.0));
  }
  if (uTex == 7) {  // warning stripes
    return fract((uv.x + uv.y) * 1.5) < 0.5 ? base : vec3(0.1);
  }
  if (uTex == 8) {  // checks
    vec2 f = floor(uv);
    return mod(f.x + f.y, 2.0) < 1.0 ? base : base * 0.55;
  }
  return base;
}

void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uEye - vWorld);
  bool back = dot(n, toEye) < 0.0;
  if (back) n = -n;  // planes and open shapes are lit on the side seen
  float shine;
  vec3 base = toLinear(albedo(vColor.rgb, shine));
  float lambert = max(dot(n, uSunDir), 0.0);
  if (lambert > 0.0) lambert *= shadowAt(n);  // a face turned from the sun needs no look at the map
  vec3 ambient = back ? vAmbientBack : vAmbient;
  // Walls darken towards their foot, where the ground and the street hide part of the sky.
  float up = vLocal.y + vSize.y * 0.5;
  float occlusion = abs(vLocalN.y) < 0.5 ? mix(1.0 - 0.35 * min(1.0, vSize.y / 3.0), 1.0, smoothstep(0.0, 2.5, up)) : 1.0;
  vec3 sun = uSunLinear;
  vec3 c = base * (ambient * occlusion + sun * lambert);
  if (shine > 0.0) {
    vec3 h = normalize(uSunDir + toEye);
    c += sun * shine * pow(max(dot(n, h), 0.0), 64.0) * lambert;
  }
  oColor = vec4(toDisplay(applyFog(c, vWorld)), vColor.a);
}
)";

// One oversized triangle covers the view without any vertex data: ids 0, 1 and 2 give the corners
// (-1, -1), (3, -1) and (-1, 3). The depth sits just short of the far plane, so it passes where
// depth was only cleared and fails behind shapes already drawn.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.999999, 1.0);
}
)";

// Each pixel's direction is the line between its points on the near and far planes. Above the
// horizon the colour moves to uSky by pow(d.y, 0.6), so a height of 0.5 is already about 66
// percent sky; below it, uGround is reached in full at -0.2. The 0.15 added to d.y keeps the cloud
// coordinates finite at the horizon. The hash and noise are repeated under their own names because
// kLightingCommon is not joined to this source, and the colours stay in display terms throughout.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSunDir;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform float uTime;
out vec4 oColor;
float skyHash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}
float skyNoise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(skyHash(i), skyHash(i + vec2(1.0, 0.0)), u.x), mix(skyHash(i + vec2(0.0, 1.0)), skyHash(i + vec2(1.0, 1.0)), u.x), u.y);
}
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 c = d.y > 0.0 ? mix(uHorizon, uSky, pow(d.y, 0.6)) : mix(uHorizon, uGround, min(1.0, -d.y * 5.0));
  float s = max(dot(d, uSunDir), 0.0);
  // Fair-weather clouds on a high layer, drifting slowly, thinning out towards the horizon.
  if (d.y > 0.0) {
    vec2 p = d.xz / (d.y + 0.15) * 1.2 + vec2(uTime * 0.004, uTime * 0.0015);
    float n = 0.5 * skyNoise(p) + 0.25 * skyNoise(p * 2.03 + 17.0) + 0.125 * skyNoise(p * 4.1 + 31.0) + 0.0625 * skyNoise(p * 8.3);
    float cover = smoothstep(0.46, 0.75, n) * smoothstep(0.02, 0.25, d.y);
    vec3 cloud = mix(vec3(0.78, 0.8, 0.84), vec3(1.0), smoothstep(0.5, 0.9, n)) + uSunColor * pow(s, 8.0) * 0.2;
    c = mix(c, cloud, cover * 0.85);
  }
  c += uSunColor * (pow(s, 900.0) * 2.0 + pow(s, 12.0) * 0.15);
  // Half a step of noise keeps the wide gradients from showing bands.
  float dither = skyHash(gl_FragCoord.xy) - 0.5;
  oColor = vec4(c + dither / 255.0, 1.0);
}
)";

// Corners run from -0.5 to 0.5, so iSize is the full width and height: with a size of 2 the right
// edge lies 1 along uRight from the centre. Doubling the corner gives the -1 to 1 square in which
// the fragment source draws its outlines.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iCenter;
layout(location = 2) in vec2 iSize;
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec3 w = iCenter + uRight * aCorner.x * iSize.x + uUp * aCorner.y * iSize.y;
  vUV = aCorner * 2.0;  // -1..1
  vColor = iColor;
  vWorld = w;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Shapes the quad by opacity alone, from the distance to its centre or from simple bounds on vUV.
// An id without a branch stays a full square. The arrow's tip is at y = -0.9 and its half-width
// grows by 0.55 per unit of height, reaching 0.55 at y = 0.1. A particle fades from r = 0.25 to
// nothing at 1, with half its opacity left at 0.625. Sprites take fog but no sun or shadow.
inline constexpr const char* kSpriteFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
uniform int uSprite;
out vec4 oColor;
void main() {
  float r = length(vUV);
  float a = 1.0;
  if (uSprite == 1) a = 1.0 - smoothstep(0.9, 1.0, r);                                       // circle
  else if (uSprite == 2) a = (1.0 - smoothstep(0.9, 1.0, r)) * smoothstep(0.55, 0.65, r);    // ring
  else if (uSprite == 3) a = (vUV.y > -0.9 && abs(vUV.x) < (vUV.y + 0.9) * 0.55) ? 1.0 : 0.0;  // arrow pointing down
  else if (uSprite == 4) {                                                                   // map marker
    vec2 p = vUV - vec2(0.0, 0.3);
    a = (length(p) < 0.62 || (vUV.y < 0.3 && abs(vUV.x) < (vUV.y + 1.0) * 0.45)) ? 1.0 : 0.0;
    if (length(p) < 0.25) a = 0.0;
  } else if (uSprite == 5) a = (abs(vUV.x) < 0.2 || abs(vUV.y) < 0.2) ? 1.0 : 0.0;           // cross
  else if (uSprite == 6) a = 1.0 - smoothstep(0.25, 1.0, r);                                 // particle
  a *= vColor.a;
  if (a < 0.01) discard;
  vec3 c = uSprite == 6 ? vColor.rgb : toLinear(vColor.rgb);  // particles come in linear colours
  oColor = vec4(toDisplay(applyFog(c, vWorld)), a);
}
)";

}  // namespace hc::shaders
