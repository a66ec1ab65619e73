// Flat-coloured lighting: hemisphere ambient, a soft-shadowed sun and distance fog toward the horizon.
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;
in float vSeeThrough;

uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end
uniform vec3 uCameraPosition;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform vec4 uSeeThrough;  // centre of the cone kept clear toward the camera (xyz), its radius there (w)

out vec4 fragColor;

#ifndef SHADOW_TAPS
#define SHADOW_TAPS 16
#endif

// Each tap is a hardware-filtered comparison (2×2 texels), so even one tap has a soft edge; more taps
// between texels widen the penumbra at a cost per pixel that the quality step chooses.
float SunVisibility() {
  if (uShadowOn == 0) return 1.0;
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float depth = p.z - 0.0015;
#if SHADOW_TAPS == 1
  return texture(uShadowMap, vec3(p.xy, depth));
#else
#if SHADOW_TAPS == 4
  const int side = 2;
#else
  const int side = 4;
#endif
  float sum = 0.0;
  float centre = float(side - 1) * 0.5;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      vec2 offset = (vec2(float(x), float(y)) - centre) * uShadowTexel;
      sum += texture(uShadowMap, vec3(p.xy + offset, depth));
    }
  return sum / float(side * side);
#endif
}

// 4×4 ordered dither threshold in (0, 1) for the pixel.
float Bayer4(vec2 pixel) {
  const float m[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
  ivec2 i = ivec2(mod(pixel, 4.0));
  return (m[i.x + i.y * 4] + 0.5) / 16.0;
}

// Walls and roofs between the camera and the character are cut away inside a cone that keeps the
// same size on screen; the rim is dithered so the cut reads as a soft hole, with no blending needed.
// Only what stands nearer to the camera than the character, measured along the ground, is cut: the
// wall just behind it stays whole however high it rises into the cone.
void SeeThrough() {
  if (vSeeThrough < 0.5 || uSeeThrough.w <= 0.0) return;
  vec3 axis = uSeeThrough.xyz - uCameraPosition;
  vec3 rel = vWorld - uCameraPosition;
  vec2 ahead = normalize(axis.xz + vec2(0.0, 1e-4));
  if (dot(rel.xz, ahead) > dot(axis.xz, ahead) - 0.5) return;
  float len = length(axis);
  vec3 dir = axis / max(len, 0.001);
  float along = dot(rel, dir);
  if (along <= 0.0) return;
  float rim = length(rel - dir * along) / (uSeeThrough.w * along / len);
  if (rim < 1.0 - 0.4 * Bayer4(gl_FragCoord.xy)) discard;
}

void main() {
  SeeThrough();
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 base = vColor;
  if (uHasTexture != 0) base *= texture(uTexture, vUv);

  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  // Slightly wrapped diffuse keeps faces turned away from the sun from going flat.
  float diffuse = clamp((dot(n, -uSunDirection) + 0.15) / 1.15, 0.0, 1.0);
  float visibility = mix(1.0, SunVisibility(), uShadowStrength);
  vec3 light = ambient + uSunColor * diffuse * visibility * 0.6;
  vec3 color = base.rgb * light;

  float dist = distance(vWorld, uCameraPosition);
  float fog = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  color = mix(color, uFogColor, fog * fog);
  fragColor = vec4(color, base.a);
}
