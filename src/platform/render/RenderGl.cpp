// OpenGL 3.3 core / OpenGL ES 3.0 drawing of the render system's frame: shadow map, sky, instanced
// scene, billboards and the screen overlay.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <unordered_map>

#include "platform/core/World.h"
#include "platform/file/ReadFile.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/internal/RenderBackend.h"
#include "platform/resources/Resources.h"

namespace Platform {

namespace {

// What each lit variant is built with: the shadow filter's taps (1, 4, 16), nothing for the depth pass.
const char* const kVariantDefines[] = {"#define SHADOW_TAPS 1\n", "#define SHADOW_TAPS 4\n", "#define SHADOW_TAPS 16\n",
                                       ""};

// Locations 0 to 3 belong to the mesh vertex (position, normal, uv, colour), so the instance data
// takes 4 to 11. Upload enables this range and DrawBatches points it at the buffer, so both
// constants must agree with the shaders' layout and with InstanceData.
constexpr GLuint kInstanceFirstLocation = 4;
constexpr GLuint kInstanceVec4s = 8;  // model (4), color, hole, swallow, extra

// Nine tightly packed floats, 36 bytes. Init describes this layout to GL with the literal offsets
// 0, 12 and 20, so a changed or reordered field needs those changed too.
struct SpriteVertex {
  float x, y, z, u, v, r, g, b, a;
};

/// Whether a shader compiled or a program linked; on failure frees it and gives the driver's log,
/// without trailing blank space. get/getLog/free are the shader or the program calls.
bool BuildSucceeded(GLuint id, GLenum status, void (*get)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*), void (*free)(GLuint), std::string& log) {
  // Stays 0 if the query writes nothing, which then counts as a failure.
  GLint ok = 0;
  get(id, status, &ok);
  if (ok) return true;
  // Zeroed so that a driver that writes no log still leaves a valid empty string. A log longer
  // than 2047 characters is cut off.
  char text[2048] = {};
  getLog(id, sizeof text, nullptr, text);
  log = text;
  while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
  // The id is dead after this, so callers must return 0 and not pass it on.
  free(id);
  return false;
}

// Draws one frame per Draw call and keeps the GPU copies of meshes, textures and programs between
// frames. Init must succeed before the first Draw. Programs, buffers and targets used by the scene
// are mostly made when first needed, so the GL context has to be current for Draw and for the
// destructor as well.
class RenderGl : public RenderBackend {
 public:
  explicit RenderGl(World& world) : world_(world) {}
  ~RenderGl() override;
  bool Init(std::string& error);
  void Draw(RenderSystem& rs, const FrameData& frame, std::vector<OverlayQuad>& quads,
            const std::vector<Billboard>& billboards) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  int DrawCalls() const override { return drawCalls_; }
  int Triangles() const override { return triangles_; }

 private:
  // A linked program and its uniform locations. -1 means the shader has no such active uniform,
  // and GL ignores values sent to -1, so a shader may leave out uniforms it does not need.
  struct Program {
    GLuint id = 0;
    GLint viewProj = -1, lightViewProj = -1, sunDirection = -1, sunColor = -1, ambientSky = -1, ambientGround = -1,
          fogColor = -1, fogRange = -1, cameraPosition = -1, shadowOn = -1, shadowStrength = -1, shadowTexel = -1,
          shadowMap = -1, hasTexture = -1, texture = -1, seeThrough = -1, smoothCut = -1, silhouette = -1, time = -1;
    // Remembers a failed build, so the shader is neither compiled nor logged again each frame. A
    // successful ReloadShader clears it.
    bool failed = false;
  };
  // The GPU copy of one mesh. version is the Mesh version the buffers hold, and Upload refills
  // them when the two differ.
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint32_t version = 0;
  };
  struct GpuTexture {
    GLuint id = 0;
    uint32_t version = 0;
  };
  /// An offscreen colour (+ depth) target: the multisampled scene, or the scene at a reduced size.
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0, samples = 0;
  };
  // Lit programs per shadow filter (1, 4, 16 taps), then the depth-only variants of the shadow pass.
  static constexpr int kDepthVariant = 3;
  // Rounds the setting up to the next filter that exists: 1 or less gives variant 0, 2 to 4 give
  // variant 1, and 5 or more give variant 2.
  static int VariantOf(int shadowTaps) { return shadowTaps <= 1 ? 0 : shadowTaps <= 4 ? 1 : 2; }

  GLuint Compile(GLenum type, const std::string& source, const std::string& name, std::string& error);
  /// vert and frag: resource paths without suffix ("Shaders/Sky"); files come through the resource loader's
  /// checks, and errors name them as "resources/Shaders/Sky.vert".
  GLuint Link(const std::string& vert, const std::string& frag, const std::string& defines, std::string& error);
  bool ReadShader(const std::string& path, const char* suffix, std::string& text, std::string& error);
  Program& LitProgram(const std::string& shader, int variant);
  bool ReloadShader(const std::string& shaderFile, std::string& error) override;
  /// Relinks one program from resource paths (no extension) and defines; on failure the old one stays and
  /// error gets the first failure.
  bool Relink(GLuint& id, const std::string& vert, const std::string& frag, const char* defines, std::string& error);
  // Must run again after each relink, since a new program may place its uniforms elsewhere.
  static void Locate(Program& p);
  /// A compiler's message on one line (GL logs run over several).
  static std::string OneLine(std::string error);
  GpuMesh* Upload(const Mesh& mesh);
  GLuint Texture(RenderSystem& rs, TextureId id);
  bool EnsureTarget(Target& t, int w, int h, int samples, bool depth);
  static void FreeTarget(Target& t);
  void EnsureShadowMap(int size);
  Matrix4x4 LightMatrix(const FrameData& frame, const RenderSettings& s) const;
  /// What a pass over the batches draws: depth into the shadow map, or the lit scene, with or without
  /// sampling the shadow map (none is drawn when the frame has no sun, camera or batches).
  /// Silhouette: the flat colour of what is hidden, where the depth test fails.
  enum class Pass { ShadowMap, Lit, LitWithShadows, Silhouette };
  // Where the scene is drawn this frame: a multisampled target, a smaller one scaled up at the end, both, or
  // the window (scene size w x h).
  struct SceneTargets {
    // msaa and down describe the path to the window: msaa alone is resolved straight into it, down
    // alone is copied from scaled_, and both together go msaa_, scaled_, window. With neither, the
    // scene is drawn in the window directly.
    bool msaa = false;
    bool down = false;
    bool scaled = false;
    int w = 0, h = 0;
  };
  void UploadInstances(const FrameData& frame);
  /// Draws the shadow map when the frame casts shadows; false when it does not.
  bool DrawShadowMap(RenderSystem& rs, const FrameData& frame, const RenderSettings& s, Matrix4x4& lightVP);
  SceneTargets BindSceneTargets(const RenderSettings& s, int w, int h);
  void DrawScene(RenderSystem& rs, const FrameData& frame, const std::vector<Billboard>& billboards, bool shadows,
                 bool multisampled, const Matrix4x4& lightVP, const RenderSettings& s);
  /// The silhouette's object: first its flat colour where it is hidden, then lit where it shows, each
  /// counted by an occlusion query read a frame or more later.
  void DrawSilhouette(RenderSystem& rs, const FrameData& frame, Pass lit, const Matrix4x4& lightVP,
                      const RenderSettings& s);
  void CountSilhouette(RenderSystem& rs);
  void ResolveSceneTargets(const SceneTargets& t, int w, int h);
  /// Draws batches [first, last) of the frame (last 0: to the end).
  void DrawBatches(RenderSystem& rs, const FrameData& frame, Pass pass, const Matrix4x4& lightVP,
                   const RenderSettings& s, size_t first = 0, size_t last = 0);
  void DrawSky(const FrameData& frame, const RenderSettings& s);
  void DrawBillboards(RenderSystem& rs, const FrameData& frame, const std::vector<Billboard>& billboards);
  void DrawOverlay(RenderSystem& rs, std::vector<OverlayQuad>& quads, int w, int h);
  void FlushSprites(RenderSystem& rs, TextureId tex, bool alpha);

  World& world_;
  // The #version line and precision defaults put before each shader source. Init sets it before
  // the first Link.
  std::string header_;
  // By shader path, one map per variant (see VariantOf). Lookups build no key string.
  std::unordered_map<std::string, Program> programs_[4];
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<TextureId, GpuTexture> textures_;
  // One white texel, bound where a material or sprite has no usable texture, so a sampler has
  // something valid to read.
  GLuint white_ = 0;
  GLuint instanceBuffer_ = 0;
  // Size in bytes of the storage behind instanceBuffer_. It grows but does not shrink.
  size_t instanceCapacity_ = 0;
  // Core profiles refuse to draw without a bound vertex array, even when no attribute is read, as
  // in DrawSky.
  GLuint emptyVao_ = 0;
  GLuint skyProgram_ = 0, spriteProgram_ = 0;
  GLuint spriteVao_ = 0, spriteVbo_ = 0;
  size_t spriteCapacity_ = 0;
  // Vertices gathered for the next sprite draw. FlushSprites leaves it empty but keeps its memory,
  // so billboards and overlay can share it one after the other.
  std::vector<SpriteVertex> sprites_;
  Target msaa_, scaled_;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  int drawCalls_ = 0;
  int triangles_ = 0;
  // The lit variant in use. Init builds the initial one, 16 taps, and Draw replaces it from the
  // settings each frame.
  int variant_ = 2;
  bool desktop_ = true;
  // Size of the last drawn frame, which ReadPixels uses; 0 until the first Draw.
  int lastW_ = 0, lastH_ = 0;
  std::vector<uint32_t> billboardOrder_;
  // Set by DrawScene before its batches. DrawBatches hands it to the shader, and DrawSilhouette
  // uses it to know whether to switch alpha to coverage back on.
  bool smoothCut_ = false;
  // Occlusion queries of the silhouette (hidden part, lit part), and whether they await reading.
  GLuint silhouetteQueries_[2] = {0, 0};
  bool silhouettePending_ = false;
};

// GL ignores the name 0 in these delete calls, so this also works after an Init that stopped
// halfway. The context that made the objects must still be current.
RenderGl::~RenderGl() {
  for (auto& variants : programs_)
    for (auto& [k, p] : variants)
      if (p.id) glDeleteProgram(p.id);
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteProgram(skyProgram_);
  glDeleteProgram(spriteProgram_);
  if (silhouetteQueries_[0]) glDeleteQueries(2, silhouetteQueries_);
  glDeleteVertexArrays(1, &spriteVao_);
  glDeleteBuffers(1, &spriteVbo_);
  FreeTarget(msaa_);
  FreeTarget(scaled_);
  if (shadowFbo_) {
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
  }
}

bool RenderGl::Init(std::string& error) {
#ifdef __EMSCRIPTEN__
  const bool desktop = false;  // WebGL 2 is OpenGL ES 3.0
  const int version = 30;
#else
  const bool desktop = epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
#endif
  desktop_ = desktop;
  // Versions are ten times the major number plus the minor: 33 is 3.3. A desktop context reporting
  // 32 is refused with the text "3.2".
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    error = "OpenGL 3.3 or OpenGL ES 3.0 is needed, the context offers " + std::to_string(version / 10) + "." +
            std::to_string(version % 10);
    return false;
  }
  // GLSL wants #version ahead of everything else, so this text leads each source. ES has no
  // default float precision in fragment shaders and none for sampler2DShadow, so a shader that did
  // not declare them would fail to compile there.
  header_ = desktop ? "#version 330 core\n"
                    : "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                      "precision highp sampler2DShadow;\n";
  skyProgram_ = Link("Shaders/Sky", "Shaders/Sky", "", error);
  if (!skyProgram_) return false;
  spriteProgram_ = Link("Shaders/Sprite", "Shaders/Sprite", "", error);
  if (!spriteProgram_) return false;

  const uint8_t px[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter expects mipmaps. With a single level the texture would be
  // incomplete and would not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  // The vertex array records the attribute pointers together with the buffer bound at that moment.
  // FlushSprites can later give spriteVbo_ new storage without setting them again, because the
  // buffer's name stays the same.
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  // Byte 12 follows three position floats; the colour's byte 20 below follows two more for the uv.
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(20));
  glBindVertexArray(0);
  // The lit shader must build: without it nothing of the scene would show.
  if (LitProgram("Shaders/Lit", variant_).failed || LitProgram("Shaders/Lit", kDepthVariant).failed) {
    // LitProgram has already logged the compiler's message, so the caller gets just a pointer to
    // it.
    error = "the lit shader did not build (see the log)";
    return false;
  }
  return true;
}

GLuint RenderGl::Compile(GLenum type, const std::string& source, const std::string& name, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  std::string log;
  // A failed shader is already deleted here, so there is nothing left to free before returning 0.
  if (!BuildSucceeded(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, log)) {
    error = name + ": " + log;
    return 0;
  }
  return s;
}

// Goes through the world's Resources, so a shader path gets the same checks as other resource
// files. text is meaningful just when this returns true.
bool RenderGl::ReadShader(const std::string& path, const char* suffix, std::string& text, std::string& error) {
  const std::string display = Resources::DisplayName(path, suffix);
  auto* res = world_.Get<Resources>();
  if (!res) {
    error = display + ": no resource loader in this world";
    return false;
  }
  std::string reason;
  const std::string file = res->ResolveFile(path, suffix, reason);
  // An empty path means resolving failed and the read is skipped; reason then holds what
  // ResolveFile reported, otherwise what the read reported.
  if (file.empty() || !ReadWholeFile(file, text, reason)) {
    error = display + ": cannot read shader: " + reason;
    return false;
  }
  return true;
}

// Reads both sources before compiling either, so a missing file costs no GL objects. Returns 0
// with error set on failure, and a program the caller owns on success.
GLuint RenderGl::Link(const std::string& vert, const std::string& frag, const std::string& defines,
                      std::string& error) {
  const std::string vertFile = Resources::DisplayName(vert, ".vert");
  const std::string fragFile = Resources::DisplayName(frag, ".frag");
  std::string vs, fs;
  if (!ReadShader(vert, ".vert", vs, error) || !ReadShader(frag, ".frag", fs, error)) return 0;
  // The defines must come after header_, as #version has to be first. The #line directive restarts
  // counting, so the line numbers in compiler messages match the shader file rather than the
  // joined text.
  GLuint v = Compile(GL_VERTEX_SHADER, header_ + defines + "#line 1\n" + vs, vertFile, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, header_ + defines + "#line 1\n" + fs, fragFile, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader just marks it. GL frees it together with the program, so neither
  // the success path nor a failed link leaks it.
  glDeleteShader(v);
  glDeleteShader(f);
  std::string log;
  if (!BuildSucceeded(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, log)) {
    error = vertFile + " + " + fragFile + ": link failed: " + log;
    return 0;
  }
  return p;
}

// Finds or builds the program for a shader path and variant. The reference stays valid when later
// lookups add entries, because unordered_map does not move its elements. DrawBatches relies on
// that when it compares program addresses.
RenderGl::Program& RenderGl::LitProgram(const std::string& shader, int variant) {
  auto& variants = programs_[variant];
  auto it = variants.find(shader);
  if (it != variants.end()) return it->second;
  // The entry is made before linking, so a failed build is cached like a good one.
  Program& p = variants[shader];
  std::string error;
  const bool depth = variant == kDepthVariant;
  // The shadow pass keeps the material's own vertex shader and swaps in the shared depth fragment
  // shader, so whatever the vertex stage does to the shape also shows in its shadow.
  p.id = Link(shader, depth ? "Shaders/Depth" : shader, kVariantDefines[variant], error);
  if (!p.id) {
    // Shown once per shader; its materials are skipped from then on.
    world_.GetLog().Error(error);
    p.failed = true;
    return p;
  }
  Locate(p);
  return p;
}

std::string RenderGl::OneLine(std::string error) {
  for (char& c : error)
    if (c == '\n') c = ' ';
  while (!error.empty() && error.back() == ' ') error.pop_back();
  return error;
}

bool RenderGl::Relink(GLuint& id, const std::string& vert, const std::string& frag, const char* defines,
                      std::string& error) {
  std::string why;
  // Link writes its message into a separate string, since error may already hold an earlier
  // failure that must not be overwritten.
  const GLuint fresh = Link(vert, frag, defines, why);
  if (!fresh) {
    if (error.empty()) error = OneLine(why);
    return false;
  }
  // The old program goes once its replacement exists, so a typo in an edited shader leaves the
  // previous picture on screen.
  if (id) glDeleteProgram(id);
  id = fresh;
  return true;
}

// Relinks the programs built from the changed file, given with its suffix, such as
// "Shaders/Lit.frag". Programs not built yet need nothing, as they read the new text on first use.
// The result is taken from error, so the caller must pass it in empty; a file that no program uses
// counts as success.
bool RenderGl::ReloadShader(const std::string& shaderFile, std::string& error) {
  const size_t dot = shaderFile.rfind('.');
  const std::string base = shaderFile.substr(0, dot), ext = dot == std::string::npos ? "" : shaderFile.substr(dot);
  if (base == "Shaders/Sky") Relink(skyProgram_, base, base, "", error);
  if (base == "Shaders/Sprite") Relink(spriteProgram_, base, base, "", error);
  for (int variant = 0; variant <= kDepthVariant; ++variant)
    for (auto& [shader, p] : programs_[variant]) {
      // A lit pair is its own .vert and .frag; its shadow-pass variant is its .vert and Depth.frag.
      const bool depth = variant == kDepthVariant;
      // "Shaders/Lit.vert" matches Lit in all four maps, as the shadow pass uses it too.
      // "Shaders/Lit.frag" matches just the three lit variants, and "Shaders/Depth.frag" matches
      // each entry of the depth map.
      const bool uses = ext == ".vert" ? shader == base : depth ? base == "Shaders/Depth" : shader == base;
      if (!uses) continue;
      if (Relink(p.id, shader, depth ? "Shaders/Depth" : shader, kVariantDefines[variant], error)) {
        // Brings back a shader whose first build failed: its batches are drawn again from the next
        // frame.
        p.failed = false;
        Locate(p);
      }
    }
  return error.empty();
}

// Lit and depth programs share this table. Names a program lacks come back as -1, and the uniform
// calls in DrawBatches then do nothing.
void RenderGl::Locate(Program& p) {
  auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.viewProj = loc("uViewProj");
  p.lightViewProj = loc("uLightViewProj");
  p.sunDirection = loc("uSunDirection");
  p.sunColor = loc("uSunColor");
  p.ambientSky = loc("uAmbientSky");
  p.ambientGround = loc("uAmbientGround");
  p.fogColor = loc("uFogColor");
  p.fogRange = loc("uFogRange");
  p.cameraPosition = loc("uCameraPosition");
  p.shadowOn = loc("uShadowOn");
  p.shadowStrength = loc("uShadowStrength");
  p.shadowTexel = loc("uShadowTexel");
  p.shadowMap = loc("uShadowMap");
  p.hasTexture = loc("uHasTexture");
  p.texture = loc("uTexture");
  p.seeThrough = loc("uSeeThrough");
  p.smoothCut = loc("uSmoothCut");
  p.silhouette = loc("uSilhouette");
  p.time = loc("uTime");
}

// Returns the mesh's GPU copy, filling its buffers first if the mesh has changed. It leaves no
// vertex array bound after an upload, so the caller must bind the returned one itself.
RenderGl::GpuMesh* RenderGl::Upload(const Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.Uid()];
  if (g.version == mesh.Version()) return &g;
  // The GL objects are made once. Later versions refill the same buffers, replacing the whole
  // content.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so it has to be made while g.vao is
  // bound and must not be undone before the array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  // Divisor 1 advances these attributes once per instance instead of once per vertex. Their
  // pointers are left to DrawBatches, because the start differs for each batch.
  for (GLuint i = 0; i < kInstanceVec4s; ++i) {
    glEnableVertexAttribArray(kInstanceFirstLocation + i);
    glVertexAttribDivisor(kInstanceFirstLocation + i, 1);
  }
  glBindVertexArray(0);
  g.version = mesh.Version();
  return &g;
}

// Gives the GL texture for an id, uploading it when its version has changed; a missing or empty
// one becomes white_. An upload binds to the active texture unit, so callers select unit 0 first.
// With unit 1 active it would displace the shadow map.
GLuint RenderGl::Texture(RenderSystem& rs, TextureId id) {
  const RenderSystem::TextureData* data = rs.GetTexture(id);
  if (!data || data->pixels.empty()) return white_;
  GpuTexture& t = textures_[id];
  if (t.version == data->version) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Rows are packed without padding. Under GL's default alignment of 4, a one-channel image 5
  // pixels wide would be read as 8 bytes per row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // One channel lands in red. FlushSprites tells the sprite shader through uAlphaTexture when a
  // texture is to be used that way. Other channel counts are taken as four bytes per pixel.
  if (data->channels == 1) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, data->width, data->height, 0, GL_RED, GL_UNSIGNED_BYTE, data->pixels.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data->width, data->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 data->pixels.data());
  }
  // No mipmaps are made, so the minifying filter must be one that does not ask for them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.version = data->version;
  return t.id;
}

// fbo tells whether the target exists. Resetting the struct also clears the size, so the next
// EnsureTarget builds it anew.
void RenderGl::FreeTarget(Target& t) {
  if (!t.fbo) return;
  glDeleteFramebuffers(1, &t.fbo);
  glDeleteRenderbuffers(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = Target{};
}

// Keeps the target when size, sample count and depth all match, and otherwise rebuilds it. On
// failure it returns false with t empty, so callers can fall back to drawing without it. A rebuild
// leaves the window's framebuffer bound, so the caller binds its target afterwards.
bool RenderGl::EnsureTarget(Target& t, int w, int h, int samples, bool depth) {
  if (t.fbo && w == t.w && h == t.h && samples == t.samples && (t.depth != 0) == depth) return true;
  FreeTarget(t);
  glGenFramebuffers(1, &t.fbo);
  glGenRenderbuffers(1, &t.color);
  glBindRenderbuffer(GL_RENDERBUFFER, t.color);
  if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  else glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  // Depth is needed just for a target the scene is drawn into; one that receives a finished
  // picture goes without.
  if (depth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // Some drivers refuse a format or sample count. Freeing here keeps a half-made target from
    // being taken for a usable one next time.
    FreeTarget(t);
    return false;
  }
  t.w = w;
  t.h = h;
  t.samples = samples;
  return true;
}

// Makes the square depth texture or changes its size. A new size respecifies the storage of the
// same texture, so its name stays valid.
void RenderGl::EnsureShadowMap(int size) {
  if (shadowFbo_ && size == shadowSize_) return;
  if (!shadowFbo_) {
    glGenFramebuffers(1, &shadowFbo_);
    glGenTextures(1, &shadowTex_);
  }
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // With the compare mode below, linear filtering blends the results of the depth comparisons
  // rather than the depths, which softens the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A sampler2DShadow needs this mode. A lookup then answers whether the reference depth is less
  // than or equal to the stored one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment. Desktop GL 3.3 would call the framebuffer incomplete if it were
  // still set to draw to or read from one.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowSize_ = size;
}

Matrix4x4 RenderGl::LightMatrix(const FrameData& frame, const RenderSettings& s) const {
  // The shadow square covers the ground the camera sees (where the rays through the screen's corners
  // meet y = 0), up to settings' extent: a close view gets sharp shadows from a small map.
  const Matrix4x4 inverse = frame.viewProjection.Inverse();
  Vector3 ground[4];
  Vector3 centre;
  for (int i = 0; i < 4; ++i) {
    const float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
    // The same screen corner on the near plane (-1) and the far plane (1), taken back to world
    // space, gives the ray through that corner.
    const Vector3 a = inverse.MultiplyPoint({sx, sy, -1.0f}), b = inverse.MultiplyPoint({sx, sy, 1.0f});
    const Vector3 d = (b - a).Normalized();
    const float reach = s.shadowExtent * 2.0f;
    // Distance along the ray to y = 0. From a height of 10 with d.y = -0.5 it is 20. With an
    // extent of 30 the reach is 60, which caps far hits and stands in for rays that run level or
    // upward and do not come down to the ground.
    const float t = d.y < -1e-3f ? std::min(-a.y / d.y, reach) : reach;
    ground[i] = a + d * t;
    centre = centre + ground[i] * 0.25f;
  }
  const Vector3 dir = frame.sunDirection.Normalized();
  // A nearly vertical sun is almost parallel to the usual up vector, which leaves the sideways
  // axis undefined, so another reference is used.
  const Quaternion rot = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
  const float depth = s.shadowExtent * 4;
  Matrix4x4 flip;
  // The rotation looks along +z while the projection looks along -z, so z is mirrored. A point
  // further along the light then has a smaller view z.
  flip.m[2][2] = -1;
  // The view only rotates and mirrors, with no translation. Positions in light space are therefore
  // fixed to the world, which is what lets the snapping below work.
  Matrix4x4 view = flip * Matrix4x4::TRS(Vector3{}, rot, Vector3::One()).Inverse();
  Vector3 c = view.MultiplyPoint(centre);
  // Half the side of the square, measured from the centre to the furthest corner point. After
  // rounding it lies between 8 and the larger of 8 and the extent setting, so the clamp's bounds
  // cannot cross.
  float extent = 0.0f;
  for (const Vector3& g : ground) {
    const Vector3 v = view.MultiplyPoint(g);
    extent = std::max({extent, std::fabs(v.x - c.x), std::fabs(v.y - c.y)});
  }
  // In steps, so the texel size (and the snapping below) changes only now and then as the view moves;
  // a margin for the shadows of things just outside the view.
  extent = std::clamp(std::ceil((extent + 2.0f) / 4.0f) * 4.0f, 8.0f, std::max(8.0f, s.shadowExtent));
  // Snap the centre to whole shadow texels so edges do not crawl as the camera moves.
  const float texel = 2 * extent / static_cast<float>(std::max(1, s.shadowMapSize));
  // Suppose a measured 13 becomes 16 after margin and rounding. With a 2048 map a texel is 32 /
  // 2048 = 0.015625, so a centre at 1.02 moves to 65 texels, 1.015625.
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // -c.z is the centre's distance along the light. The range reaches four extents to either side,
  // so tall casters between the sun and the ground still fall inside.
  const Matrix4x4 proj =
      Matrix4x4::Orthographic(c.x - extent, c.x + extent, c.y - extent, c.y + extent, -c.z - depth, -c.z + depth);
  return proj * view;
}

// Draws a range of batches with the given pass. The caller sets the framebuffer, depth test and
// blending, and UploadInstances must have run for this frame. The address of the current program
// is tracked so that shared uniforms go up just on a change.
void RenderGl::DrawBatches(RenderSystem& rs, const FrameData& frame, Pass pass, const Matrix4x4& lightVP,
                           const RenderSettings& s, size_t first, size_t last) {
  const bool shadowPass = pass == Pass::ShadowMap;
  const Program* current = nullptr;
  if (last == 0 || last > frame.batches.size()) last = frame.batches.size();
  for (size_t i = first; i < last; ++i) {
    const DrawBatch& b = frame.batches[i];
    // Both passes start at b.first, so the shadow pass draws the front part of the batch's
    // instances. Those that cast shadows must come first in the range.
    const GLsizei count = static_cast<GLsizei>(shadowPass ? b.shadowCount : b.count);
    if (count == 0) continue;
    Program& p = LitProgram(b.material->shader, shadowPass ? kDepthVariant : variant_);
    if (p.failed) continue;
    // Starts as null for each call, so a program gets the current frame's and pass's values before
    // its first draw here.
    if (&p != current) {
      current = &p;
      glUseProgram(p.id);
      // In the shadow pass the light takes the camera's place.
      const Matrix4x4& vp = shadowPass ? lightVP : frame.viewProjection;
      glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, vp.Data());
      glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, lightVP.Data());
      if (!shadowPass) {
        const Vector3 sun = frame.sunDirection.Normalized();
        glUniform3f(p.sunDirection, sun.x, sun.y, sun.z);
        const Color sc = frame.hasSun ? frame.sunColor : Color{0, 0, 0, 1};
        glUniform3f(p.sunColor, sc.r, sc.g, sc.b);
        glUniform3f(p.ambientSky, s.ambientSky.r, s.ambientSky.g, s.ambientSky.b);
        glUniform3f(p.ambientGround, s.ambientGround.r, s.ambientGround.g, s.ambientGround.b);
        // The fog fades to the horizon colour, which DrawScene also clears to and the sky uses, so
        // distant things merge with the background.
        glUniform3f(p.fogColor, s.skyHorizon.r, s.skyHorizon.g, s.skyHorizon.b);
        glUniform2f(p.fogRange, s.fogStart, s.fogEnd);
        glUniform3f(p.cameraPosition, frame.cameraPosition.x, frame.cameraPosition.y, frame.cameraPosition.z);
        glUniform1i(p.shadowOn, pass == Pass::LitWithShadows ? 1 : 0);
        glUniform1f(p.shadowStrength, frame.shadowStrength);
        // shadowSize_ is 0 until a shadow map has been made; the lower bound of 1 avoids dividing
        // by zero. For a 2048 map the step is 1 / 2048.
        const float texel = 1.0f / static_cast<float>(std::max(1, shadowSize_));
        glUniform2f(p.shadowTexel, texel, texel);
        // The shadow map has unit 1 and the material texture unit 0. They are set even without
        // shadows, because GL rejects a draw in which samplers of different types share a unit.
        glUniform1i(p.shadowMap, 1);
        glUniform1i(p.texture, 0);
        const Vector3& c = s.seeThroughCentre;
        // The radius travels in w, with negative settings sent as 0.
        glUniform4f(p.seeThrough, c.x, c.y, c.z, std::max(0.0f, s.seeThroughRadius));
        glUniform1i(p.smoothCut, smoothCut_ ? 1 : 0);
        glUniform1f(p.time, frame.seconds);
        const Color& k = s.silhouetteColor;
        // Other passes send alpha 0. Holding the silhouette's at 0.01 or more keeps it distinct
        // from them even if the colour setting is fully transparent.
        if (pass == Pass::Silhouette) glUniform4f(p.silhouette, k.r, k.g, k.b, std::max(k.a, 0.01f));
        else glUniform4f(p.silhouette, 0, 0, 0, 0);
      }
    }
    if (!shadowPass) {
      const TextureId tex = rs.MaterialTexture(*b.material);
      glUniform1i(p.hasTexture, tex ? 1 : 0);
      // The unit is chosen before Texture runs, since that call may upload and bind to whatever
      // unit is active.
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, Texture(rs, tex));
    }
    GpuMesh* g = Upload(*b.mesh);
    // Has to follow Upload, which may have unbound the vertex array.
    glBindVertexArray(g->vao);
    // glVertexAttribPointer captures the buffer bound now, and Upload may have left the mesh's
    // vertices bound instead.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Neither GL 3.3 nor ES 3.0 core has a draw call with a first instance, so the pointers are
    // moved to the batch's start. Each vec4 is 16 bytes: with i = 4, the colour sits 64 bytes into
    // the instance.
    const size_t base = static_cast<size_t>(b.first) * sizeof(InstanceData);
    for (GLuint i = 0; i < kInstanceVec4s; ++i)
      glVertexAttribPointer(kInstanceFirstLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<void*>(base + i * 16));
    const Submesh sm = b.mesh->GetSubmesh(b.submesh);
    // The last offset is in bytes and indices are 4 bytes wide, so a submesh that starts at index
    // 300 begins at byte 1200.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(sm.firstIndex) * 4), count);
    ++drawCalls_;
    // Counts what is submitted, not what is visible: 36 indices with 10 instances add 120.
    triangles_ += static_cast<int>(sm.indexCount / 3) * count;
  }
  glBindVertexArray(0);
}

// Covers the target with one triangle and must come before the scene, since it paints over
// whatever is there. It leaves the depth test off; DrawScene switches it on again before the
// batches.
void RenderGl::DrawSky(const FrameData& frame, const RenderSettings& s) {
  glUseProgram(skyProgram_);
  const Matrix4x4 inv = frame.viewProjection.Inverse();
  glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInverseViewProj"), 1, GL_FALSE, inv.Data());
  glUniform3f(glGetUniformLocation(skyProgram_, "uCameraPosition"), frame.cameraPosition.x, frame.cameraPosition.y,
              frame.cameraPosition.z);
  glUniform3f(glGetUniformLocation(skyProgram_, "uSkyTop"), s.skyTop.r, s.skyTop.g, s.skyTop.b);
  glUniform3f(glGetUniformLocation(skyProgram_, "uSkyHorizon"), s.skyHorizon.r, s.skyHorizon.g, s.skyHorizon.b);
  glUniform1i(glGetUniformLocation(skyProgram_, "uHasCamera"), frame.camera ? 1 : 0);
  // The sky must not leave depth behind, or it could hide geometry drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(emptyVao_);
  // No attributes are supplied, so the vertex shader has to make up the three corners by itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  ++triangles_;
  glDepthMask(GL_TRUE);
}

// Draws the gathered vertices as one call and empties the list. The caller must already have the
// sprite program in use, its matrix set and spriteVao_ bound. alpha tells the shader how to read
// the texture.
void RenderGl::FlushSprites(RenderSystem& rs, TextureId tex, bool alpha) {
  if (sprites_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  const size_t bytes = sprites_.size() * sizeof(SpriteVertex);
  if (bytes > spriteCapacity_) {
    // Growth at least doubles, so a slowly rising count does not reallocate each time: with 3600
    // bytes held and 4000 needed, the buffer becomes 7200.
    spriteCapacity_ = std::max(bytes, spriteCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sprites_.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, Texture(rs, tex));
  glUniform1i(glGetUniformLocation(spriteProgram_, "uAlphaTexture"), alpha ? 1 : 0);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites_.size()));
  ++drawCalls_;
  triangles_ += static_cast<int>(sprites_.size() / 3);
  sprites_.clear();
}

void RenderGl::DrawBillboards(RenderSystem& rs, const FrameData& frame, const std::vector<Billboard>& billboards) {
  if (billboards.empty() || !frame.camera) return;
  const Matrix4x4& v = frame.view;
  // The first two rows of the view's rotation are the camera's right and up in world space. Quads
  // built from them face the screen whatever way the camera turns.
  const Vector3 right{v.m[0][0], v.m[1][0], v.m[2][0]}, up{v.m[0][1], v.m[1][1], v.m[2][1]};
  // Back to front, so blended particles overlap correctly.
  billboardOrder_.resize(billboards.size());
  // The list itself is const, so indices are sorted instead. Squared distances give the same order
  // without a square root.
  for (uint32_t i = 0; i < billboardOrder_.size(); ++i) billboardOrder_[i] = i;
  std::sort(billboardOrder_.begin(), billboardOrder_.end(), [&](uint32_t a, uint32_t b) {
    return (billboards[a].position - frame.cameraPosition).SqrMagnitude() >
           (billboards[b].position - frame.cameraPosition).SqrMagnitude();
  });
  glUseProgram(spriteProgram_);
  glUniformMatrix4fv(glGetUniformLocation(spriteProgram_, "uMatrix"), 1, GL_FALSE, frame.viewProjection.Data());
  glUniform1i(glGetUniformLocation(spriteProgram_, "uTexture"), 0);
  glEnable(GL_DEPTH_TEST);
  // Particles are tested against the scene but write no depth, so a transparent one cannot cut a
  // hole into another.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(spriteVao_);
  TextureId tex = billboards[billboardOrder_[0]].texture;
  for (uint32_t i : billboardOrder_) {
    const Billboard& b = billboards[i];
    // Distance order comes before batching: textures in the order A, B, A cost three draws,
    // because merging the two A runs would change the blending.
    if (b.texture != tex) {
      FlushSprites(rs, tex, false);
      tex = b.texture;
    }
    // size is the full edge, so each corner lies half of it from the centre along both axes.
    const Vector3 r = right * (b.size * 0.5f), u = up * (b.size * 0.5f);
    const Vector3 c[4] = {b.position - r - u, b.position + r - u, b.position + r + u, b.position - r + u};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two triangles, 0-1-2 and 0-2-3, share the quad's diagonal. Sprites are drawn without an
    // index buffer, so corners 0 and 2 are repeated.
    for (int k : {0, 1, 2, 0, 2, 3})
      sprites_.push_back({c[k].x, c[k].y, c[k].z, uv[k][0], uv[k][1], b.color.r, b.color.g, b.color.b, b.color.a});
  }
  // The loop flushes just when the texture changes, so the last run is still waiting here.
  FlushSprites(rs, tex, false);
  glDepthMask(GL_TRUE);
}

void RenderGl::DrawOverlay(RenderSystem& rs, std::vector<OverlayQuad>& quads, int w, int h) {
  if (quads.empty()) return;
  // Stable, so quads with the same sortingOrder keep the order they were submitted in. The
  // caller's vector is reordered.
  std::stable_sort(quads.begin(), quads.end(),
                   [](const OverlayQuad& a, const OverlayQuad& b) { return a.sortingOrder < b.sortingOrder; });
  glUseProgram(spriteProgram_);
  // One unit is one pixel, with the origin at the bottom left and y pointing up.
  const Matrix4x4 ortho = Matrix4x4::Orthographic(0, static_cast<float>(w), 0, static_cast<float>(h), -1, 1);
  glUniformMatrix4fv(glGetUniformLocation(spriteProgram_, "uMatrix"), 1, GL_FALSE, ortho.Data());
  glUniform1i(glGetUniformLocation(spriteProgram_, "uTexture"), 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so an opaque canvas stays opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 =
  // 1. With the colour factors it would drop to 0.75 and let a page behind the canvas show
  // through.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(spriteVao_);
  TextureId tex = quads[0].texture;
  bool alpha = quads[0].alphaTexture;
  for (const OverlayQuad& q : quads) {
    if (q.texture != tex || q.alphaTexture != alpha) {
      FlushSprites(rs, tex, alpha);
      tex = q.texture;
      alpha = q.alphaTexture;
    }
    const float p[4][4] = {
        {q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y0, q.u1, q.v0}, {q.x1, q.y1, q.u1, q.v1}, {q.x0, q.y1, q.u0, q.v1}};
    for (int k : {0, 1, 2, 0, 2, 3})
      sprites_.push_back({p[k][0], p[k][1], 0, p[k][2], p[k][3], q.color.r, q.color.g, q.color.b, q.color.a});
  }
  FlushSprites(rs, tex, alpha);
}

// The order matters: instances before any batch, the shadow map before the scene that samples it,
// and the overlay after the resolve so that it is drawn at full window resolution whatever the
// scene's scale.
void RenderGl::Draw(RenderSystem& rs, const FrameData& frame, std::vector<OverlayQuad>& quads,
                    const std::vector<Billboard>& billboards) {
  drawCalls_ = 0;
  triangles_ = 0;
  const RenderSettings& s = rs.Settings();
  // Set before the first batch, since DrawBatches picks its lit programs by it.
  variant_ = VariantOf(s.shadowTaps);
  const int w = static_cast<int>(rs.ScreenSize().x), h = static_cast<int>(rs.ScreenSize().y);
  lastW_ = w;
  lastH_ = h;

  UploadInstances(frame);
  Matrix4x4 lightVP;
  const bool shadows = DrawShadowMap(rs, frame, s, lightVP);
  const SceneTargets targets = BindSceneTargets(s, w, h);
  // Old query results are read before DrawScene, so finished queries can be started again in the
  // same frame.
  CountSilhouette(rs);
  DrawScene(rs, frame, billboards, shadows, targets.msaa, lightVP, s);
  ResolveSceneTargets(targets, w, h);
  // The resolve may leave different framebuffers bound for reading and drawing, and the viewport
  // may still have the scene's reduced size.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  DrawOverlay(rs, quads, w, h);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

// Instances go up once per frame; every pass and batch reads its range of the same buffer.
void RenderGl::UploadInstances(const FrameData& frame) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = frame.instances.size() * sizeof(InstanceData);
  if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
  // Skipped until some frame has had instances. After that the storage is renewed even for an
  // empty frame.
  if (instanceCapacity_ > 0) {
    // Asking for fresh storage each frame lets the driver keep the old block for draws still in
    // progress, rather than wait for the GPU before overwriting it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.instances.data());
  }
}

bool RenderGl::DrawShadowMap(RenderSystem& rs, const FrameData& frame, const RenderSettings& s, Matrix4x4& lightVP) {
  // Leaves lightVP as the caller made it. The lit pass then runs as Pass::Lit, which tells the
  // shader not to use shadows.
  if (!frame.camera || !frame.shadows || !frame.hasSun || frame.batches.empty()) return false;
  EnsureShadowMap(std::max(256, s.shadowMapSize));
  lightVP = LightMatrix(frame, s);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  // Clearing obeys the depth mask, so passes that switch depth writing off must switch it on again
  // before they end.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths slightly away from the light, more on steep slopes, so surfaces do not
  // shadow themselves in stripes.
  glPolygonOffset(1.5f, 3.0f);
  DrawBatches(rs, frame, Pass::ShadowMap, lightVP, s);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

// Picks where the scene goes, makes the targets it needs and frees those it does not, then leaves
// the chosen one bound with a matching viewport. At scale 0.5 a 1920 x 1080 window gets a 960 x
// 540 scene.
RenderGl::SceneTargets RenderGl::BindSceneTargets(const RenderSettings& s, int w, int h) {
  SceneTargets t;
  const float scale = std::clamp(s.resolutionScale, 0.25f, 1.0f);
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
  int samples = s.msaaSamples;
  if (samples > 1) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver offers is an error, so the setting is lowered to the
    // limit.
    samples = std::min(samples, static_cast<int>(maxSamples));
  }
  t.scaled = sw != w || sh != h;
  // Without multisampling support the scene is drawn plainly.
  t.msaa = samples > 1 && EnsureTarget(msaa_, sw, sh, samples, true);
  if (!t.msaa) FreeTarget(msaa_);
  // OpenGL ES resolves multisampling only into a buffer of the same format, which the window's need not
  // be: resolve into our own, then copy.
  t.down = (t.scaled || (t.msaa && !desktop_)) && EnsureTarget(scaled_, sw, sh, 1, !t.msaa);
  // When multisampling is on, scaled_ just receives the resolved picture and is built without
  // depth; otherwise the scene is drawn into it and it has its own.
  if (!t.down) FreeTarget(scaled_);
  // If no target could be made, the scene falls back to the window at its full size.
  t.w = t.down || t.msaa ? sw : w;
  t.h = t.down || t.msaa ? sh : h;
  glBindFramebuffer(GL_FRAMEBUFFER, t.msaa ? msaa_.fbo : t.down ? scaled_.fbo : 0);
  glViewport(0, 0, t.w, t.h);
  return t;
}

void RenderGl::DrawScene(RenderSystem& rs, const FrameData& frame, const std::vector<Billboard>& billboards,
                         bool shadows, bool multisampled, const Matrix4x4& lightVP, const RenderSettings& s) {
  glClearColor(s.skyHorizon.r, s.skyHorizon.g, s.skyHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawSky(frame, s);
  // Without a camera there is no view to draw from, so the frame ends with the sky.
  if (!frame.camera) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE1);
  // Unit 1 stays bound to a texture even before the first shadow map exists.
  glBindTexture(GL_TEXTURE_2D, shadowTex_ ? shadowTex_ : white_);
  const Pass lit = shadows ? Pass::LitWithShadows : Pass::Lit;
  // With multisampling the cut-away's rim is partial coverage, which the resolve blends smoothly; the
  // alpha channel stays opaque so a page behind the canvas never shows through.
  smoothCut_ = multisampled;
  if (smoothCut_) {
    glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  }
  // Batches from firstSilhouetteBatch on are held back, as DrawSilhouette needs the rest of the
  // scene in the depth buffer first.
  DrawBatches(rs, frame, lit, lightVP, s, 0, frame.firstSilhouetteBatch);
  DrawSilhouette(rs, frame, lit, lightVP, s);
  if (smoothCut_) {
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  glActiveTexture(GL_TEXTURE0);
  // Last in the scene, since blending needs the opaque picture behind it.
  DrawBillboards(rs, frame, billboards);
}

// Relies on the scene's depth being complete. The hidden part is drawn first, because the lit part
// writes depth and would change what the reversed test sees.
void RenderGl::DrawSilhouette(RenderSystem& rs, const FrameData& frame, Pass lit, const Matrix4x4& lightVP,
                              const RenderSettings& s) {
  const size_t first = frame.firstSilhouetteBatch;
  if (first >= frame.batches.size()) return;
  if (!silhouetteQueries_[0]) glGenQueries(2, silhouetteQueries_);
  // Starting a query again would throw away a result not read yet. While one is pending the
  // silhouette is still drawn, just not counted.
  const bool count = !silhouettePending_;
  // Alpha to coverage would turn the flat colour's alpha into a sample pattern; here it has to
  // blend.
  glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  // Passes where something nearer has already been drawn, which is where the object is hidden.
  // Depth is not written, so the lit draw below is still tested against the scene alone.
  glDepthFunc(GL_GREATER);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (count) glBeginQuery(GL_ANY_SAMPLES_PASSED, silhouetteQueries_[0]);
  DrawBatches(rs, frame, Pass::Silhouette, lightVP, s, first);
  if (count) glEndQuery(GL_ANY_SAMPLES_PASSED);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  if (smoothCut_) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  if (count) glBeginQuery(GL_ANY_SAMPLES_PASSED, silhouetteQueries_[1]);
  DrawBatches(rs, frame, lit, lightVP, s, first);
  if (count) glEndQuery(GL_ANY_SAMPLES_PASSED);
  silhouettePending_ = silhouettePending_ || count;
}

// Reads the last queries once the GPU has them, without waiting for it.
void RenderGl::CountSilhouette(RenderSystem& rs) {
  if (!silhouettePending_) return;
  GLuint ready = 0;
  // The lit query was issued second, so once its result is there the first one's is too, and the
  // reads below do not stall.
  glGetQueryObjectuiv(silhouetteQueries_[1], GL_QUERY_RESULT_AVAILABLE, &ready);
  if (!ready) return;
  GLuint hidden = 0, shown = 0;
  glGetQueryObjectuiv(silhouetteQueries_[0], GL_QUERY_RESULT, &hidden);
  glGetQueryObjectuiv(silhouetteQueries_[1], GL_QUERY_RESULT, &shown);
  silhouettePending_ = false;
  SilhouetteCount& c = rs.Silhouettes();
  ++c.frames;
  // A fully hidden object counts here too: hidden 1 and shown 0 raise frames, partly and hidden.
  // Neither passing any sample raises frames and lost, for instance when the object is outside the
  // view.
  if (hidden) ++c.partly;
  if (!shown && hidden) ++c.hidden;
  if (!shown && !hidden) ++c.lost;
}

// Brings the scene to the window in one or two copies, or none if it was drawn there directly.
void RenderGl::ResolveSceneTargets(const SceneTargets& t, int w, int h) {
  if (t.msaa) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.down ? scaled_.fbo : 0);
    // A multisampled source must be copied without scaling, so any change of size is left to the
    // second copy.
    glBlitFramebuffer(0, 0, t.w, t.h, 0, 0, t.w, t.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (t.down) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, t.w, t.h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, t.scaled ? GL_LINEAR : GL_NEAREST);
  }
}

// Reads the window's framebuffer at the size of the last Draw, as RGBA with the top row first.
// Returns false if nothing has been drawn yet.
bool RenderGl::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (lastW_ <= 0 || lastH_ <= 0) return false;
  width = lastW_;
  height = lastH_;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // GL delivers the bottom row first. With a height of 3, output row 0 is taken from raw row 2 and
  // row 2 from raw row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

// A GL context must be current. If Init fails, error says why, and the destructor frees whatever
// had been made before null is returned.
std::unique_ptr<RenderBackend> CreateGlBackend(World& world, std::string& error) {
  auto gl = std::make_unique<RenderGl>(world);
  if (!gl->Init(error)) return nullptr;
  return gl;
}

}  // namespace Platform
