// Flat-coloured lighting: hemisphere ambient, a soft-shadowed sun and distance fog toward the horizon.
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;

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

out vec4 fragColor;

float SunVisibility() {
  if (uShadowOn == 0) return 1.0;
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float sum = 0.0;
  // 4x4 taps between texels, each filtered by the hardware comparison: soft edges at a fixed cost.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      vec2 offset = (vec2(float(x), float(y)) - 1.5) * uShadowTexel;
      sum += texture(uShadowMap, vec3(p.xy + offset, p.z - 0.0015));
    }
  return sum / 16.0;
}

void main() {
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
