#include "engine/render/gl_shaders.h"

namespace Engine::GlShaders {

// Fog shared by every shader that draws geometry: linear in the distance to the camera.
#define SQUADRUN_FOG_GLSL                                                         \
  "uniform vec4 uFogColor;\n"                                                     \
  "uniform vec3 uFogRange; // start, 1 / (end - start), on (0 or 1)\n"            \
  "vec3 ApplyFog(vec3 color, vec3 worldPosition) {\n"                             \
  "  float d = length(worldPosition - uCameraPosition);\n"                        \
  "  float f = clamp((d - uFogRange.x) * uFogRange.y, 0.0, 1.0) * uFogRange.z;\n" \
  "  return mix(color, uFogColor.rgb, f);\n"                                      \
  "}\n"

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

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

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
  vNormal = cofactor * aNormal * (det < 0.0 ? -1.0 : 1.0);
  vWorldPosition = p.xyz;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor * aTint;
  gl_Position = uViewProjection * p;
}
)";

const std::string_view MeshFragment = R"(
precision highp float;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbient;
)" SQUADRUN_FOG_GLSL R"(
layout(location = 0) out vec4 fragColor;

void main() {
  vec4 albedo = texture(uTexture, vUv) * vColor;
  vec3 color = albedo.rgb;
#ifdef LIT
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  // Sky-lit from above, a little darker from below: faces stay apart even out of the sun.
  float hemisphere = 0.8 + 0.2 * n.y;
  color *= uAmbient * hemisphere + uLightColor * diffuse;
#endif
  fragColor = vec4(ApplyFog(color, vWorldPosition), albedo.a);
}
)";

const std::string_view SkyVertex = R"(
uniform mat4 uInverseViewProjection;  // of the view's rotation only
out vec3 vDirection;

void main() {
  // One triangle covering the screen, on the far plane.
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 d = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vDirection = d.xyz / d.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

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
  float t = 1.0 - pow(1.0 - abs(y), 2.5);
  vec3 color = mix(uSkyHorizon, y >= 0.0 ? uSkyTop : uSkyBottom, t);
  // A little noise hides the bands a smooth gradient shows in 8 bits.
  float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  fragColor = vec4(color + (noise - 0.5) / 255.0, 1.0);
}
)";

const std::string_view ParticleVertex = R"(
layout(location = 0) in vec4 aCenterSize;  // world centre xyz, size w
layout(location = 1) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vCorner;
out vec4 vColor;
out vec3 vWorldPosition;

void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  vec3 p = aCenterSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * (aCenterSize.w * 0.5);
  vCorner = corner;
  vColor = aColor;
  vWorldPosition = p;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

const std::string_view ParticleFragment = R"(
precision highp float;
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorldPosition;
uniform vec3 uCameraPosition;
)" SQUADRUN_FOG_GLSL R"(
layout(location = 0) out vec4 fragColor;

void main() {
  float r = length(vCorner);
  float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (alpha <= 0.0) discard;
  fragColor = vec4(ApplyFog(vColor.rgb, vWorldPosition), alpha);
}
)";

#undef SQUADRUN_FOG_GLSL

}  // namespace Engine::GlShaders
