// Vertical gradient from the horizon colour to the zenith colour, by view direction.
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform int uHasCamera;
out vec4 fragColor;
void main() {
  float h;
  if (uHasCamera != 0) {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    h = clamp(dir.y * 2.2, 0.0, 1.0);
  } else {
    h = vNdc.y * 0.5 + 0.5;
  }
  fragColor = vec4(mix(uSkyHorizon, uSkyTop, sqrt(h)), 1.0);
}
