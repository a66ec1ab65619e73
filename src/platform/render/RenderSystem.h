#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/System.h"
#include "platform/draw/Overlay.h"
#include "platform/draw/Pose.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/RenderQuality.h"

namespace Platform {

class World;
class Renderer;
class Camera;
class Light;
class Material;
class Mesh;
class SceneObject;
class Transform;
class RenderBackend;
struct DrawItem;

/// The scene-wide look; RenderEnvironment components write it, code may too.
struct RenderSettings {
  Color skyTop{0.42f, 0.66f, 0.93f, 1};
  Color skyHorizon{0.80f, 0.90f, 0.98f, 1};
  Color ambientSky{0.66f, 0.72f, 0.84f, 1};
  Color ambientGround{0.52f, 0.48f, 0.44f, 1};
  float fogStart = 60.0f;
  float fogEnd = 220.0f;
  /// Largest half side of the square the sun's shadow map covers, around the camera's view of the ground
  /// (a closer view uses a smaller square).
  float shadowExtent = 40.0f;
  int shadowMapSize = 2048;
  /// Shadow comparisons per pixel: 1, 4 (2×2) or 16 (4×4).
  int shadowTaps = 16;
  /// Multisampling of the 3D scene (1 = off).
  int msaaSamples = 4;
  /// Fraction of the screen's size at which the 3D scene is drawn (0.25 to 1); the overlay stays sharp.
  float resolutionScale = 1.0f;
  /// Objects this far outside the view are still drawn, so their shadows reach into it.
  float cullMargin = 3.0f;
  /// Materials marked seeThrough are cut away inside the cone from the camera to this point, whose
  /// radius there is seeThroughRadius world units (0: nothing is cut).
  Vector3 seeThroughCentre;
  float seeThroughRadius = 0.0f;
  /// Seconds a renderer takes to be cut away once it comes between the camera and that point, and to
  /// come back once it leaves.
  float seeThroughFade = 0.3f;
  /// Drawn in silhouetteColor, with everything under it, wherever something that is not cut away hides it
  /// (the character), so it is never lost; unset: no silhouette.
  Ref<Transform> silhouette;
  Color silhouetteColor{1.0f, 0.85f, 0.35f, 0.6f};
};

/// Counters of the last drawn frame.
struct RenderStats {
  int renderers = 0;             ///< enabled renderers in the world
  int visibleRenderers = 0;      ///< after layer, distance and view culling
  int instances = 0;             ///< mesh parts drawn
  int batches = 0;               ///< instanced groups (mesh part + shader + texture)
  int drawCalls = 0;             ///< GL draw calls, all passes
  int triangles = 0;             ///< triangles submitted, all passes
  float cullMilliseconds = 0;    ///< CPU time of culling and batching
  float submitMilliseconds = 0;  ///< CPU time of the whole render phase (culling, batching, GL calls)
};

/// How often the silhouette's object was seen, over the frames drawn since the count was reset (the GPU
/// reports a frame or so late).
struct SilhouetteCount {
  int frames = 0;  ///< frames that drew it (inside the view)
  int partly = 0;  ///< some of it was behind something and shown as the silhouette
  int hidden = 0;  ///< none of it showed lit: only the silhouette did
  int lost = 0;    ///< neither showed
};

/// Per-instance values: model matrix, colour and the swallow deformation inputs.
struct InstanceData {
  float model[16];
  float color[4];
  float hole[4];     ///< "_Hole"; w = 0 while unset (no deformation)
  float swallow[4];  ///< "_Max", "_Min", "_MinEase", "_MaxEase"
  float extra[4];    ///< "_MinYFactor", how far cut away (0 to 1), Material::Surface, then unused
};

/// Instances sharing a mesh part, shader and texture: one draw call per pass.
struct DrawBatch {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;  ///< the first material of the batch (shader and texture)
  uint32_t first = 0;
  uint32_t count = 0;
  uint32_t shadowCount = 0;  ///< the first shadowCount instances cast shadows
  bool silhouette = false;   ///< part of the settings' silhouette object
};

/// What one camera sees this frame, ready for a backend.
struct FrameData {
  const Camera* camera = nullptr;
  Matrix4x4 view, projection, viewProjection;
  Vector3 cameraPosition, cameraForward;
  float seconds = 0.0f;  ///< unscaled time since the start, wrapped every hour: what moves by itself (water)
  bool hasSun = false;
  Vector3 sunDirection{0.3f, -0.8f, 0.5f};
  Color sunColor{1, 1, 1, 1};
  bool shadows = false;
  float shadowStrength = 0.5f;
  std::vector<InstanceData> instances;
  std::vector<DrawBatch> batches;  ///< the silhouette object's last, from firstSilhouetteBatch
  size_t firstSilhouetteBatch = 0;
};

/// The world's renderer: lists renderers, cameras and the sun, culls and batches what the main camera
/// sees, and hands that to the GPU backend (none in headless runs). Also the overlay sink of UI and
/// particles: their contents are drawn after the 3D scene and cleared at every Render phase.
class RenderSystem : public System, public OverlaySink {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  void Add(Renderer& r);
  void Remove(Renderer& r);
  int RendererCount() const { return static_cast<int>(renderers_.size()); }

  /// Camera::Main: cached; looked up again after a camera is enabled or disabled or the tag changes.
  Camera* MainCamera();
  void InvalidateMainCamera() { mainCameraValid_ = false; }
  void SetSun(Light* light);
  void ClearSun(Light* light);
  Light* Sun() const;

  RenderSettings& Settings() { return settings_; }
  /// Applies a quality step's multisampling, shadow map and resolution scale to the settings;
  /// chosenAutomatically only records who chose it (shown by the dev overlay).
  void SetQuality(Quality q, bool chosenAutomatically = false);
  Quality GetQuality() const { return quality_; }
  bool IsQualityAutomatic() const { return qualityAutomatic_; }
  const RenderStats& Stats() const { return stats_; }
  SilhouetteCount& Silhouettes() { return silhouettes_; }

  /// Humanoid poses come from the animation module through this hook (object → pose, or null).
  using PoseSource = std::function<const Pose*(const SceneObject&)>;
  void SetPoseSource(PoseSource source) { poseSource_ = std::move(source); }
  const Pose* PoseOf(const SceneObject& obj) const { return poseSource_ ? poseSource_(obj) : nullptr; }

  /// Renderers the camera draws: active, on a layer of its mask, within the layer's cull distance
  /// (to the bounds' centre) and inside the view (with settings' margin).
  void Cull(const Camera& camera, std::vector<Renderer*>& out);
  /// Culls and batches for camera into frame (reuses its storage). seconds since the last frame move the
  /// cut-away's fades; 0 puts them where they should be at once.
  void BuildFrame(const Camera& camera, FrameData& frame, float seconds = 0.0f);

  /// Window or offscreen target size in pixels.
  void SetScreenSize(int width, int height);
  Vector2 ScreenSize() const override { return screen_; }

  TextureId CreateTexture(int width, int height, int channels, const uint8_t* pixels) override;
  void UpdateTexture(TextureId id, int width, int height, int channels, const uint8_t* pixels) override;
  /// CPU copy of a texture (backends upload it when version changes); null for unknown ids and 0.
  struct TextureData {
    int width = 0, height = 0, channels = 4;
    std::vector<uint8_t> pixels;
    uint32_t version = 1;
  };
  const TextureData* GetTexture(TextureId id) const;
  /// The texture of a material's image, loaded on first use; 0 when it has none or it fails (logged).
  TextureId MaterialTexture(const Material& m);

  /// Starts drawing with OpenGL in the context current on this thread; false with a reason otherwise.
  bool AttachGpu(std::string& error);
  /// Frees GPU objects; call while the context is still current.
  void DetachGpu();
  bool HasGpu() const { return backend_ != nullptr; }
  /// While off, frames are not drawn (nor culled) but the GPU objects stay (long runs that draw only
  /// some frames). On by default.
  void SetDrawing(bool on) { drawing_ = on; }
  /// Builds again what is made from a changed shader file ("Shaders/Lit.frag"); without a GPU there is
  /// nothing to build. On failure the last good build stays, and error names the file and the place.
  bool ReloadShader(const std::string& shaderFile, std::string& error);
  /// The last drawn frame, RGBA rows from the top; false without a GPU.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

  void RunPhase(FramePhase phase, float dt) override;
  World& GetWorld() const { return world_; }

 private:
  struct BucketKey {
    uint64_t mesh;
    int submesh;
    int state;
    bool silhouette;
    bool operator==(const BucketKey&) const = default;
  };
  struct BucketHash {
    size_t operator()(const BucketKey& k) const {
      return std::hash<uint64_t>()(k.mesh * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(k.submesh) << 32) ^
                                   static_cast<uint64_t>(k.state) ^ (k.silhouette ? 1ull << 63 : 0));
    }
  };
  struct Bucket {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    bool silhouette = false;
    std::vector<InstanceData> casters, others;
  };
  int StateOf(const Material& m);
  float CutAway(Renderer& r, const Bounds& bounds, const Vector3& eye, float seconds) const;
  // Whether a renderer lies under the silhouette's object: found once, and again only after that object
  // or any object's parent changed (each change bumps silhouetteStamp_).
  void CheckSilhouetteRoot();
  bool InSilhouette(Renderer& r) const;

  World& world_;
  std::vector<Renderer*> renderers_;
  std::vector<Renderer*> visible_;
  std::vector<DrawItem> items_;
  std::unordered_map<BucketKey, uint32_t, BucketHash> bucketIndex_;
  std::vector<Bucket> buckets_;
  std::vector<std::pair<std::string, std::string>> states_;  // (shader, texture) per state id
  std::unordered_map<std::string, TextureId> materialTextures_;
  std::vector<TextureData> textures_;  // id - 1
  FrameData frame_;
  RenderSettings settings_;
  RenderStats stats_;
  SilhouetteCount silhouettes_;
  uint32_t silhouetteStamp_ = 1;                             // renderers start at 0, so each finds its membership once
  uint32_t silhouetteIndex_ = 0, silhouetteGeneration_ = 0;  // the silhouette object's handle
  uint64_t silhouetteParentChanges_ = 0;
  Quality quality_ = Quality::High;
  bool qualityAutomatic_ = false;
  PoseSource poseSource_;
  Vector2 screen_{1280, 720};
  Ref<Camera> mainCamera_;
  bool mainCameraValid_ = false;
  std::vector<Ref<Light>> suns_;  // most recently enabled last
  std::unique_ptr<RenderBackend> backend_;
  bool drawing_ = true;
};

}  // namespace Platform
