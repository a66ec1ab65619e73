// Flat-coloured lighting: hemisphere ambient, a soft-shadowed sun and distance fog toward the horizon.
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;
in float vSeeThrough;
in vec3 vLocal;
in vec3 vLocalNormal;
flat in vec3 vHalf;
flat in vec4 vSeed;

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
uniform int uSmoothCut;    // the cut's rim as partial coverage (multisampled) rather than a dither
uniform vec4 uSilhouette;  // set (a > 0): the flat colour of a hidden character
uniform float uTime;       // seconds, for what moves by itself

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

// 4×4 ordered dither threshold in (0, 1) for the pixel: the cut's rim without multisampling.
float Bayer4(vec2 pixel) {
  const float m[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
  ivec2 i = ivec2(mod(pixel, 4.0));
  return (m[i.x + i.y * 4] + 0.5) / 16.0;
}

// Walls and roofs between the camera and the character are cut away inside a cone that keeps the
// same size on screen, with a soft rim. Only what stands nearer to the camera than the character,
// measured along the ground, is cut, fading in over a metre: the wall just behind it stays whole however
// high it rises into the cone. vSeeThrough is how far the object is cut (it fades in and out over a
// moment as it comes between and leaves). The result is how much of the fragment stays.
float SeeThrough() {
  if (vSeeThrough <= 0.0 || uSeeThrough.w <= 0.0) return 1.0;
  vec3 axis = uSeeThrough.xyz - uCameraPosition;
  vec3 rel = vWorld - uCameraPosition;
  vec2 ahead = normalize(axis.xz + vec2(0.0, 1e-4));
  float front = clamp((dot(axis.xz, ahead) - 0.5 - dot(rel.xz, ahead)) / 1.0, 0.0, 1.0);
  if (front <= 0.0) return 1.0;
  float len = length(axis);
  vec3 dir = axis / max(len, 0.001);
  float along = dot(rel, dir);
  if (along <= 0.0) return 1.0;
  float rim = length(rel - dir * along) / (uSeeThrough.w * vSeeThrough * along / len);
  return mix(1.0, clamp((rim - 0.6) / 0.4, 0.0, 1.0), front);
}

// ---- Surface detail: markings, joints, windows and roof fittings drawn from where the fragment lies.

float Hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

// 1 on lines of the given width at every multiple of period along x, 0 between, anti-aliased by the
// pixel's footprint so far-off joints fade instead of shimmering.
float Lines(float x, float period, float width) {
  float d = abs(fract(x / period + 0.5) - 0.5) * period;
  float w = max(fwidth(x), 1e-4);
  return (1.0 - smoothstep(0.5 * width - w, 0.5 * width + w, d)) * clamp(width / w, 0.0, 1.0);
}

// 1 inside the band [a, b] of x, anti-aliased.
float Band(float x, float a, float b) {
  float w = max(fwidth(x), 1e-4);
  return smoothstep(a - w, a + w, x) * (1.0 - smoothstep(b - w, b + w, x));
}

// Slow changes of tone over a few metres, as weathering and wear leave them.
float Weathering(vec2 p) { return sin(p.x * 0.37 + 2.0 * sin(p.y * 0.23)) * sin(p.y * 0.31 + 1.7 + sin(p.x * 0.19)); }

// The face a fragment is on, in its own coordinates: across from its left edge and up from its bottom
// (top faces: along x and z from the corner), with the face's size.
bool FaceCoords(out vec2 uv, out vec2 size) {
  vec3 a = abs(vLocalNormal);
  if (a.y >= a.x && a.y >= a.z) {
    uv = vLocal.xz + vHalf.xz;
    size = 2.0 * vHalf.xz;
    return vLocalNormal.y > 0.0;
  }
  if (a.x > a.z) {
    uv = vec2(vLocal.z + vHalf.z, vLocal.y + vHalf.y);
    size = 2.0 * vHalf.zy;
  } else {
    uv = vec2(vLocal.x + vHalf.x, vLocal.y + vHalf.y);
    size = 2.0 * vHalf.xy;
  }
  return false;
}

float EdgeDistance(vec2 uv, vec2 size) { return min(min(uv.x, size.x - uv.x), min(uv.y, size.y - uv.y)); }

// Only thin slabs get kerbs, coping and fittings: on a cylinder or a sphere they would look painted on.
bool IsSlab() { return vHalf.y < 0.25 * min(vHalf.x, vHalf.z); }

vec3 Asphalt(vec3 c) {
  vec2 p = vWorld.xz;
  float tone = 1.0 + 0.07 * Weathering(p);
  // Stretches laid again after works: darker, with a tar seam round them.
  vec2 cellSize = vec2(5.5, 3.5);
  vec2 cell = floor(p / cellSize);
  float h = Hash(cell);
  if (h < 0.22) {
    vec2 f = p - cell * cellSize;
    vec2 lo = vec2(0.3, 0.25) + vec2(Hash(cell + 7.1), Hash(cell + 3.9)) * 1.2;
    vec2 hi = cellSize - vec2(0.3, 0.25) - vec2(Hash(cell + 1.3), Hash(cell + 5.7)) * 1.2;
    float inside = Band(f.x, lo.x, hi.x) * Band(f.y, lo.y, hi.y);
    float rim = Band(f.x, lo.x - 0.05, hi.x + 0.05) * Band(f.y, lo.y - 0.05, hi.y + 0.05) - inside;
    tone *= 1.0 - 0.1 * inside - 0.3 * rim;
  }
  // Manhole covers: a dark ring round a ribbed lid.
  vec2 mCell = floor(p / 9.0);
  if (Hash(mCell + 11.0) < 0.45) {
    vec2 centre = mCell * 9.0 + 2.0 + vec2(Hash(mCell + 2.0), Hash(mCell + 9.0)) * 5.0;
    float r = length(p - centre);
    float w = max(fwidth(r), 1e-4);
    float lid = 1.0 - smoothstep(0.34 - w, 0.34 + w, r);
    float ring = lid * smoothstep(0.27 - w, 0.27 + w, r);
    float ribs = Lines(p.x - centre.x, 0.12, 0.03) * (lid - ring);
    tone *= 1.0 - 0.35 * ring - 0.15 * (lid - ring) - 0.15 * ribs;
  }
  return c * tone;
}

vec3 Paving(vec3 c) {
  vec2 uv, size;
  if (!FaceCoords(uv, size)) return c * 0.82;  // the kerb's face, in its own shade
  float tone = 1.0 + 0.04 * Weathering(vWorld.xz + 40.0);
  float edge = EdgeDistance(uv, size);
  if (IsSlab() && min(size.x, size.y) > 2.5 && edge < 0.32) {
    // Kerb stones a metre long, a shade greyer than the paving, their outer arris darker.
    vec2 along = size.x - uv.x < 0.32 || uv.x < 0.32 ? uv.yx : uv;
    tone *= 0.84 - 0.12 * (1.0 - smoothstep(0.0, 0.06, edge)) - 0.1 * Lines(along.x, 1.0, 0.025);
    tone *= 1.0 - 0.15 * Band(edge, 0.3, 0.34);
    return c * tone;
  }
  // Slabs 0.6 m square with a joint between, each laid a little lighter or darker.
  vec2 tile = floor(uv / 0.6);
  tone *= 0.95 + 0.08 * Hash(tile + vSeed.xz);
  tone *= 1.0 - 0.16 * max(Lines(uv.x, 0.6, 0.03), Lines(uv.y, 0.6, 0.03));
  return c * tone;
}

vec3 Grass(vec3 c) {
  vec2 uv, size;
  if (!FaceCoords(uv, size)) return c * 0.85;
  // Mowing stripes two metres wide, and the edge the mower leaves longer.
  float stripe = smoothstep(0.35, 0.65, abs(fract(vWorld.x / 4.0) - 0.5) * 2.0);
  float tone = (0.94 + 0.1 * stripe) * (1.0 + 0.05 * Weathering(vWorld.xz * 1.7));
  if (IsSlab()) tone *= 1.0 - 0.12 * (1.0 - smoothstep(0.0, 0.5, EdgeDistance(uv, size)));
  return c * tone;
}

vec3 Facade(vec3 c) {
  vec2 uv, size;
  if (FaceCoords(uv, size)) return c;
  float h = uv.y;
  // The street keeps the lower floors in shade; every building is painted a shade of its own.
  float tone = (0.9 + 0.1 * smoothstep(0.0, 6.0, h)) * (0.94 + 0.12 * Hash(floor(vSeed.xz * 3.0)));
  tone *= 1.0 - 0.22 * Band(h, -1.0, 0.55);                  // plinth
  tone *= 1.0 - 0.12 * Lines(h - 3.0, 3.0, 0.22) * step(1.0, h);  // the floor slabs' band
  tone *= 1.0 - 0.2 * Lines(h - 1.15, 3.0, 0.1);            // the sills' shadow under the windows
  tone *= 1.0 + 0.1 * Band(h, size.y - 0.35, size.y + 1.0);  // cornice
  tone *= 1.0 + 0.08 * (1.0 - smoothstep(0.3, 0.36, min(uv.x, size.x - uv.x)));  // corner pilasters
  tone *= 1.0 - 0.05 * Lines(h, 0.3, 0.03);                 // courses of the wall
  return c * tone;
}

vec3 Glass(vec3 c) {
  vec2 uv, size;
  FaceCoords(uv, size);
  if (size.x < 0.1 || size.y < 0.1) return c * 0.6;  // a strip's thin edge: the frame's depth
  float panes = max(1.0, floor(size.x / 1.3 + 0.5));
  float pw = size.x / panes;
  float pane = floor(uv.x / pw);
  float fx = uv.x - pane * pw;
  float frame = max(max(Band(uv.x, -1.0, 0.07), Band(uv.x, size.x - 0.07, size.x + 1.0)),
                    max(Band(uv.y, -1.0, 0.07), Band(uv.y, size.y - 0.07, size.y + 1.0)));
  frame = max(frame, max(Band(fx, -1.0, 0.035), Band(fx, pw - 0.035, pw + 1.0)));
  frame = max(frame, Band(uv.y, size.y * 0.68, size.y * 0.68 + 0.05));  // transom
  // The sky's reflection brightens upward, with a diagonal glint; some rooms have their curtains drawn.
  float t = uv.y / size.y;
  float glint = Band(fract((uv.x + uv.y * 0.9 + vSeed.x) / 3.2), 0.1, 0.28);
  vec3 glass = c * (0.78 + 0.3 * t + 0.14 * glint);
  float room = Hash(vec2(pane, floor(vWorld.y / 3.0)) + vSeed.xz);
  if (room < 0.22) glass = mix(glass, vec3(0.86, 0.79, 0.64), 0.55 * Band(t, 0.25, 0.68));
  else if (room > 0.85) glass *= 0.7;
  return mix(glass, vec3(0.93, 0.93, 0.9), frame);
}

vec3 Roof(vec3 c) {
  vec2 uv, size;
  if (!FaceCoords(uv, size)) return c * 0.9;
  if (!IsSlab()) return c;
  float tone = 1.0 + 0.05 * Weathering(vWorld.xz * 0.8 + 17.0);
  float edge = EdgeDistance(uv, size);
  // Coping along the parapet, and the shadow it throws inward.
  tone *= 1.0 + 0.18 * (1.0 - smoothstep(0.22, 0.26, edge)) - 0.2 * Band(edge, 0.26, 0.34);
  // Seams of the membrane a metre and a bit apart, across the longer side.
  float seamAt = size.x > size.y ? uv.x : uv.y;
  tone *= 1.0 - 0.07 * Lines(seamAt, 1.2, 0.04) * step(0.34, edge);
  // Fittings, at most one in every square of 3.5 m: air units (a lit top, a shadow to one side) and
  // skylights.
  vec2 cell = floor(uv / 3.5);
  float h = Hash(cell + floor(vSeed.xz));
  vec2 f = uv - cell * 3.5;
  vec2 centre = vec2(1.2) + vec2(Hash(cell + 4.2), Hash(cell + 8.3)) * 1.1;
  vec2 extent = vec2(0.45, 0.35) + Hash(cell + 1.9) * 0.3;
  bool fits = all(lessThan(cell * 3.5 + centre + extent + 0.4, size));
  if (fits && h < 0.45) {
    vec2 d = abs(f - centre) - extent;
    float body = 1.0 - smoothstep(-0.02, 0.02, max(d.x, d.y));
    vec2 ds = abs(f - centre - vec2(0.25, -0.2)) - extent;
    float shadow = (1.0 - smoothstep(-0.02, 0.02, max(ds.x, ds.y))) * (1.0 - body);
    float grille = Lines(f.x - centre.x, 0.15, 0.04) * body;
    tone *= (1.0 - 0.3 * shadow) * (1.0 + 0.25 * body - 0.12 * grille);
  } else if (fits && h < 0.6) {
    vec2 d = abs(f - centre) - extent;
    float sky = 1.0 - smoothstep(-0.02, 0.02, max(d.x, d.y));
    float rim = (1.0 - smoothstep(-0.02, 0.02, max(d.x, d.y) - 0.08)) - sky;
    return mix(c * tone * (1.0 + 0.2 * rim), vec3(0.45, 0.6, 0.72), sky);
  }
  return c * tone;
}

// Still water ripples out from the middle and glints where the little waves cross; water that falls (the
// sides of a spout or a jet) runs down in streaks.
vec3 Water(vec3 c) {
  vec2 uv, size;
  if (FaceCoords(uv, size)) {
    float r = length(vLocal.xz);
    float rings = sin(r * 8.0 - uTime * 3.0) * exp(-0.35 * r);
    vec2 p = vWorld.xz;
    float waves = sin(dot(p, vec2(1.7, 2.3)) + uTime * 1.3) * sin(dot(p, vec2(-2.1, 1.1)) - uTime * 1.1);
    float glint = smoothstep(0.6, 0.95, waves);
    float rim = 1.0 - smoothstep(0.0, 0.25, EdgeDistance(uv, size));
    return c * (0.9 + 0.12 * rings + 0.06 * waves - 0.15 * rim) + vec3(0.3) * glint;
  }
  float around = atan(vLocal.z, vLocal.x);
  float streaks = 0.5 + 0.5 * sin(around * 12.0 + 2.0 * sin(vLocal.y * 2.5));
  float falling = smoothstep(0.75, 1.0, fract(vLocal.y * 1.4 + uTime * 1.6 + streaks * 0.3));
  return c * (0.88 + 0.18 * streaks) + vec3(0.25) * falling * streaks;
}

vec3 Detail(vec3 c) {
  int surface = int(vSeed.w + 0.5);
  if (surface == 1) return Asphalt(c);
  if (surface == 2) return Paving(c);
  if (surface == 3) return Grass(c);
  if (surface == 4) return Facade(c);
  if (surface == 5) return Glass(c);
  if (surface == 6) return Roof(c);
  if (surface == 7) return Water(c);
  return c;
}

// Bright colours roll off instead of clipping, so pale paving under the full sun keeps its joints.
vec3 Shoulder(vec3 x) {
  vec3 over = max(x - 0.8, 0.0);
  return min(x, 0.8) + 0.25 * (1.0 - exp(-over * 4.0));
}

void main() {
  if (uSilhouette.a > 0.0) {
    // Soles sunk into a slab of paving are not hidden by anything that matters.
    if (vWorld.y < 0.25) discard;
    fragColor = uSilhouette;
    return;
  }
  float keep = SeeThrough();
  if (keep < (uSmoothCut != 0 ? 0.02 : Bayer4(gl_FragCoord.xy))) discard;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 base = vColor;
  if (uHasTexture != 0) base *= texture(uTexture, vUv);
  base.rgb = Detail(base.rgb);

  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  // Slightly wrapped diffuse keeps faces turned away from the sun from going flat.
  float diffuse = clamp((dot(n, -uSunDirection) + 0.15) / 1.15, 0.0, 1.0);
  float visibility = mix(1.0, SunVisibility(), uShadowStrength);
  vec3 light = ambient + uSunColor * diffuse * visibility * 0.6;
  vec3 color = base.rgb * light;

  float dist = distance(vWorld, uCameraPosition);
  float fog = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  color = mix(Shoulder(color), uFogColor, fog * fog);
  if (uSmoothCut != 0) base.a = keep;
  fragColor = vec4(color, base.a);
}
