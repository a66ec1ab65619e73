// Lit, instanced, with the swallow deformation: an instance whose "_Hole" is set is drawn into that point.
// Written for both GLSL 3.30 core and GLSL ES 3.00 (the loader adds the version line).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iHole;     // _Hole (w = 0: unset)
layout(location = 10) in vec4 iSwallow; // _Max, _Min, _MinEase, _MaxEase
layout(location = 11) in vec4 iExtra;   // _MinYFactor, see-through, surface

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;

out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPos;
out float vSeeThrough;
// What the surface detail is drawn from: the point in the object's own axes in metres from its centre
// (before the swallow, so detail stays put on a stretching object), that axis's normal, half the object's
// size (primitives are unit sized), and the object's origin with its surface kind.
out vec3 vLocal;
out vec3 vLocalNormal;
flat out vec3 vHalf;
flat out vec4 vSeed;

// Parts nearest the hole (distance _Min) follow _MinEase, the farthest (_Max) follow _MaxEase, and
// everything between blends by distance. The vertical pull lags by _MinYFactor early on, so objects
// stretch toward the nozzle before they lift; at ease 1 every vertex sits in the hole.
vec3 Swallow(vec3 world) {
  if (iHole.w == 0.0) return world;
  float maxD = iSwallow.x;
  float minD = iSwallow.y;
  float t = maxD > minD ? clamp((distance(world, iHole.xyz) - minD) / (maxD - minD), 0.0, 1.0) : 0.0;
  float e = clamp(mix(iSwallow.z, iSwallow.w, t), 0.0, 1.0);
  float ey = clamp(e * mix(iExtra.x, 1.0, e), 0.0, 1.0);
  vec3 to = iHole.xyz - world;
  return world + vec3(to.x * e, to.y * ey, to.z * e);
}

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec3 world = Swallow((model * vec4(aPosition, 1.0)).xyz);
  // The cofactor matrix is the inverse-transpose times the determinant: right for non-uniform scale once
  // normalised, without a matrix inverse per vertex. Its sign flips for mirrored instances.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  vNormal = normalize(cofactor * aNormal) * handedness;
  vWorld = world;
  vUv = aUv;
  vColor = aColor * iColor;
  vShadowPos = uLightViewProj * vec4(world, 1.0);
  vSeeThrough = iExtra.y;
  vec3 scale = vec3(length(m[0]), length(m[1]), length(m[2]));
  vLocal = aPosition * scale;
  vLocalNormal = aNormal;
  vHalf = 0.5 * scale;
  vSeed = vec4(iModel3.xyz, iExtra.z);
  gl_Position = uViewProj * vec4(world, 1.0);
}
