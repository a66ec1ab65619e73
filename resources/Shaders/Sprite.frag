in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaTexture;  // single-channel texture (glyphs): its value is coverage
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uAlphaTexture != 0) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = vColor * t;
}
