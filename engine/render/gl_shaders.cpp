/*
 * Holds GLSL text for meshes, sky and particles as raw string literals, which the compiler joins
 * with the two fog macros. In the mesh and particle pairs the vertex stage computes a fog amount,
 * which is interpolated and then mixed into the colour by the fragment stage; the sky takes no
 * fog. Each fragment input must match a vertex output in name and type, so both mesh stages need
 * the same TEXTURED setting. The macros are undefined at the end and stay local.
 */
#include "engine/render/gl_shaders.h"

namespace Engine::GlShaders {

// Fog shared by every shader that draws geometry: linear in the distance to the camera,
// found per vertex (the triangles are small beside the fog's range) and clamped per pixel.
#define SQUADRUN_FOG_VERTEX_GLSL                                       \
  "uniform vec3 uCameraPosition;\n"                                    \
  "uniform vec3 uFogRange; // start, 1 / (end - start), on (0 or 1)\n" \
  "float FogAmount(vec3 worldPosition) {\n"                            \
  "  float d = length(worldPosition - uCameraPosition);\n"             \
  "  return (d - uFogRange.x) * uFogRange.y * uFogRange.z;\n"          \
  "}\n"
// Clamping here rather than per vertex keeps the amount linear across a triangle that spans the
// start or end of the fog. With start 50 and end 150, a point 20 away gives (20 - 50) * 0.01 =
// -0.3, which becomes 0; one 100 away gives 0.5; one 200 away gives 1.5, which becomes 1. With the
// switch at 0 the amount is 0 and the colour passes unchanged.
#define SQUADRUN_FOG_FRAGMENT_GLSL                                 \
  "uniform vec4 uFogColor;\n"                                      \
  "vec3 ApplyFog(vec3 color, float amount) {\n"                    \
  "  return mix(color, uFogColor.rgb, clamp(amount, 0.0, 1.0));\n" \
  "}\n"

// Locations 4 to 7 are the columns of the world matrix. A scale of (2, 1, 1) gives the cofactor
// matrix diag(1, 2, 2), so a normal (1, 1, 0) becomes (1, 2, 0) and leans away from the stretched
// axis. Light() normalises the normal but not uLightDirection, which must come in with unit
// length. The ambient factor runs from 1.0 for a face pointing up to 0.6 for one pointing down.
// Alpha is left unlit.
const std::string_view MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aWorld0;
layout(location = 5) in vec4 aWorld1;
layout(location = 6) in vec4 aWorld2;
layout(location = 7) in vec4 aWorld3;
layout(location = 8) in vec4 aTint;

uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbient;
)" SQUADRUN_FOG_VERTEX_GLSL R"(
// As few outputs as will do: a software rasteriser sets up and interpolates each one per
// triangle and per pixel. The light is folded into the colour (exact on faces of one colour).
out vec4 vColor;  // vertex colour times tint, lit
#ifdef TEXTURED
out vec3 vUvFog;  // texture coordinates, fog amount
#else
out float vFog;
#endif

// Lit per vertex: one directional light without highlights looks the same on the flat faces
// drawn here, and a software rasteriser pays for every operation per pixel.
vec3 Light(vec3 normal) {
#ifdef LIT
  vec3 n = normalize(normal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  // Sky-lit from above, a little darker from below: faces stay apart even out of the sun.
  float hemisphere = 0.8 + 0.2 * n.y;
  return uAmbient * hemisphere + uLightColor * diffuse;
#else
  return vec3(1.0);
#endif
}

void main() {
  mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
  vec4 p = world * vec4(aPosition, 1.0);
  // The cofactor matrix turns normals correctly under non-uniform scale (it is the inverse
  // transpose times the determinant, whose sign keeps mirrored normals pointing out).
  vec3 c0 = world[0].xyz;
  vec3 c1 = world[1].xyz;
  vec3 c2 = world[2].xyz;
  mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  float det = dot(c0, cross(c1, c2));
  vec4 color = aColor * aTint;
  vColor = vec4(color.rgb * Light(cofactor * aNormal * (det < 0.0 ? -1.0 : 1.0)), color.a);
#ifdef TEXTURED
  vUvFog = vec3(aUv * uUvTransform.xy + uUvTransform.zw, FogAmount(p.xyz));
#else
  vFog = FogAmount(p.xyz);
#endif
  gl_Position = uViewProjection * p;
}
)";

// Fog comes last, after texture and light, so a surface at full fog has exactly the fog colour. It
// changes rgb only, and alpha still carries the texture's, vertex's and tint's product to
// blending.
const std::string_view MeshFragment = R"(
precision highp float;
in vec4 vColor;
#ifdef TEXTURED
in vec3 vUvFog;
uniform sampler2D uTexture;
#else
in float vFog;
#endif
)" SQUADRUN_FOG_FRAGMENT_GLSL R"(
layout(location = 0) out vec4 fragColor;

void main() {
#ifdef TEXTURED
  vec4 color = texture(uTexture, vUvFog.xy) * vColor;
  float fog = vUvFog.z;
#else
  // Without a texture: a texture lookup is a third of a software rasteriser's pixel.
  vec4 color = vColor;
  float fog = vFog;
#endif
  fragColor = vec4(ApplyFog(color.rgb, fog), color.a);
}
)";

// Needs no vertex attributes: ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), whose
// long edge passes through (1, 1) and so encloses the whole screen. The direction leaves here
// unnormalised, because it has to be interpolated first.
const std::string_view SkyVertex = R"(
uniform mat4 uInverseViewProjection;  // of the view's rotation only
uniform float uDepth;                 // the far plane's depth: 1, or -1 with z mirrored
out vec3 vDirection;

void main() {
  // One triangle covering the screen, on the far plane.
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 d = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vDirection = d.xyz / d.w;
  gl_Position = vec4(p, uDepth, 1.0);
}
)";

// At the horizon t is 0, so the switch between top and bottom colour at y = 0 makes no jump. At y
// = 0.5, a is 0.5 and t is about 0.82; straight up or down t is 1. The noise shifts a channel by
// at most half an 8-bit step either way.
const std::string_view SkyFragment = R"(
precision highp float;
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
layout(location = 0) out vec4 fragColor;

void main() {
  float y = normalize(vDirection).y;
  // Eased away from the horizon so there is no crease where the two halves meet.
  float a = 1.0 - abs(y);
  float t = 1.0 - a * a * sqrt(a);  // 1 - a^2.5, without pow's exp and log per pixel
  vec3 color = mix(uSkyHorizon, y >= 0.0 ? uSkyTop : uSkyBottom, t);
  // A little noise hides the bands a smooth gradient shows in 8 bits (interleaved gradient
  // noise: no sine to range-reduce per pixel).
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  fragColor = vec4(color + (noise - 0.5) / 255.0, 1.0);
}
)";

// Ids 0 to 3 give the corners (-1, -1), (1, -1), (-1, 1) and (1, 1), the order of a triangle
// strip. Size is the full edge length: with unit camera vectors, size 2 reaches 1 unit to each
// side of the centre.
const std::string_view ParticleVertex = R"(
layout(location = 0) in vec4 aCenterSize;  // world centre xyz, size w
layout(location = 1) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
)" SQUADRUN_FOG_VERTEX_GLSL R"(
out vec2 vCorner;
out vec4 vColor;
out float vFog;

void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  vec3 p = aCenterSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * (aCenterSize.w * 0.5);
  vCorner = corner;
  vColor = aColor;
  vFog = FogAmount(p);
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The radius is 0 at the centre, 1 at the middle of an edge and about 1.41 at a corner, so the
// quad shows as a disc: full alpha up to 0.55, half at 0.775, none from 1 on. Discarded pixels
// write neither colour nor depth.
const std::string_view ParticleFragment = R"(
precision highp float;
in vec2 vCorner;
in vec4 vColor;
in float vFog;
)" SQUADRUN_FOG_FRAGMENT_GLSL R"(
layout(location = 0) out vec4 fragColor;

void main() {
  float r = length(vCorner);
  float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (alpha <= 0.0) discard;
  fragColor = vec4(ApplyFog(vColor.rgb, vFog), alpha);
}
)";

#undef SQUADRUN_FOG_VERTEX_GLSL
#undef SQUADRUN_FOG_FRAGMENT_GLSL

}  // namespace Engine::GlShaders
