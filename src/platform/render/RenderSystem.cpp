/*
 * Turns the registered renderers into one batched frame per Render phase and hands it to the GPU
 * backend. Renderers join and leave through Add and Remove, while RunPhase picks the main camera
 * and BuildFrame culls, collects draw items, sorts them into buckets and flattens these into
 * instance and batch arrays. Buckets, state ids and scratch lists outlive the frame, so later
 * frames reuse their storage and indices. Fade progress and silhouette membership are kept on each
 * renderer. Textures live here as CPU copies with version counters, so they exist without a GPU.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/file/ReadFile.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/internal/RenderBackend.h"
#include "platform/resources/Resources.h"

namespace Platform {

namespace {

// A point p is on the inner side when Dot(n, p) + d is zero or more.
struct Plane {
  Vector3 n;
  float d;
};

// The six planes of a view-projection matrix, normals pointing inside.
void FrustumPlanes(const Matrix4x4& m, Plane out[6]) {
  // The matrix is indexed column first, so a row is gathered across the four columns.
  auto row = [&](int r) { return Vector4{m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]}; };
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // A point is in view while each clip coordinate lies between -w and w. For the left side, w + x
  // >= 0 is row 3 plus row 0 applied to the point, and the other five follow the same way.
  const Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    // Dividing by the normal's length makes plane distances world units, which BoxInside needs to
    // compare them with extents and margin.
    const float len = p[i].xyz().Magnitude();
    out[i] = {p[i].xyz() / len, p[i].w / len};
  }
}

// Rejects a box only when it lies wholly behind one plane. A box outside near a corner of the view
// may still pass, which costs a draw but never loses a visible object.
bool BoxInside(const Plane planes[6], const Bounds& b, float margin) {
  const Vector3 e = b.extents + Vector3{margin, margin, margin};
  for (int i = 0; i < 6; ++i) {
    const Vector3& n = planes[i].n;
    // The box's half size along the normal: extents (1, 2, 3) against normal (0, 1, 0) give 2, so
    // the box is dropped once its centre is more than 2 behind the plane.
    const float r = e.x * std::fabs(n.x) + e.y * std::fabs(n.y) + e.z * std::fabs(n.z);
    if (Vector3::Dot(n, b.center) + planes[i].d < -r) return false;
  }
  return true;
}

// Half of the full height, and the test is strict: a box 0.1 units high or less casts no shadow.
constexpr float kThinestCasterHalfHeight = 0.05f;
// Whatever reaches above this height and is this wide (an awning, a tree, a kiosk) can hide the character
// as a building does, so it is cut away as see-through materials are. People stay: one walking into the
// nozzle is worth seeing.
constexpr float kHidingTop = 1.6f;
// Compared with the larger of the two horizontal half sides, so a box must be more than 0.8 units
// across one way.
constexpr float kHidingHalfWidth = 0.4f;

// Whether a box may reach into the cone kept clear from the camera (eye) to the see-through point, on the
// camera's side of that point, as the lit shader cuts it; a sphere round the box keeps the test cheap and
// errs toward fading in early.
bool InCutCone(const Bounds& b, const Vector3& eye, const Vector3& centre, float radius) {
  const Vector3 axis = centre - eye;
  const float len = axis.Magnitude();
  // With the eye at the point there is no direction to divide out, and nothing can stand between
  // them.
  if (len < 0.001f) return false;
  const Vector3 dir = axis / len;
  const Vector3 rel = b.center - eye;
  // Clamped to the segment, so a box behind the eye is measured from the eye and one past the
  // point from the point.
  const float along = std::clamp(Vector3::Dot(rel, dir), 0.0f, len);
  const float off = (rel - dir * along).Magnitude() - b.extents.Magnitude();
  // The cone widens evenly from the eye: with length 10 and radius 2 at the point, it is 1 wide
  // halfway along.
  if (off > radius * along / len) return false;
  Vector2 ahead{axis.x, axis.z};
  const float flat = ahead.Magnitude();
  // Looking straight down leaves no horizontal direction to compare, so the cone test alone
  // decides.
  if (flat < 0.001f) return true;
  ahead = ahead / flat;
  // Horizontal distance from the eye to the box's nearest side, measured towards the point. Height
  // is ignored.
  const float nearest =
      rel.x * ahead.x + rel.z * ahead.y - (std::fabs(b.extents.x * ahead.x) + std::fabs(b.extents.z * ahead.y));
  // The box must begin at least half a unit before the point, so what stands beside or behind it
  // stays whole: at a flat distance of 10, a box starting at 9.4 is cut and one at 9.6 is not.
  return nearest < flat - 0.5f;
}

void Put(float* dst, const Vector4& v) {
  dst[0] = v.x;
  dst[1] = v.y;
  dst[2] = v.z;
  dst[3] = v.w;
}

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {}
// Renderers may outlive the system. Clearing their back pointers keeps their own OnDisable and
// destructor from calling Remove on a destroyed object.
RenderSystem::~RenderSystem() {
  for (Renderer* r : renderers_) {
    r->system_ = nullptr;
    r->systemIndex_ = -1;
  }
}

// A renderer already registered is left alone, so repeated calls add no duplicates. The stored
// index lets Remove work without a search.
void RenderSystem::Add(Renderer& r) {
  if (r.system_) return;
  r.system_ = this;
  r.systemIndex_ = static_cast<int32_t>(renderers_.size());
  renderers_.push_back(&r);
}

// Fills the gap with the last renderer, so the list's order is not kept: removing index 1 of 4
// moves the one at index 3 there.
void RenderSystem::Remove(Renderer& r) {
  if (r.system_ != this || r.systemIndex_ < 0) return;
  const auto i = static_cast<size_t>(r.systemIndex_);
  renderers_[i] = renderers_.back();
  renderers_[i]->systemIndex_ = static_cast<int32_t>(i);
  renderers_.pop_back();
  // Must come after the moved renderer's index is written: when r is itself the last entry, that
  // write lands on r.
  r.system_ = nullptr;
  r.systemIndex_ = -1;
}

Camera* RenderSystem::MainCamera() {
  if (mainCameraValid_) {
    // Even a valid cache is checked again, since the camera may have gone, been disabled or lost
    // its tag without a call to InvalidateMainCamera.
    Camera* c = mainCamera_.Get();
    if (c && c->IsActiveAndEnabled() && c->GetSceneObject().CompareTag("MainCamera")) return c;
  }
  mainCamera_.Reset();
  std::vector<SceneObject*> tagged;
  world_.FindAllWithTag("MainCamera", tagged);
  for (SceneObject* o : tagged)
    if (Camera* c = o->GetComponent<Camera>(); c && c->IsEnabled()) {
      mainCamera_ = c;
      break;
    }
  // A failed search leaves the cache invalid, so the next call searches again and finds a camera
  // that appeared meanwhile.
  mainCameraValid_ = mainCamera_.Get() != nullptr;
  return mainCamera_.Get();
}

// Removing the light first moves it to the end instead of listing it twice. With A and B listed,
// setting A gives B, A, and clearing A then makes B the sun again.
void RenderSystem::SetSun(Light* light) {
  ClearSun(light);
  suns_.emplace_back(light);
}

void RenderSystem::ClearSun(Light* light) {
  // Entries whose light no longer exists are dropped along the way, so the list does not grow with
  // dead references.
  std::erase_if(suns_, [light](const Ref<Light>& r) { return !r || r.Get() == light; });
}

Light* RenderSystem::Sun() const {
  for (auto it = suns_.rbegin(); it != suns_.rend(); ++it)
    if (Light* l = it->Get()) return l;
  return nullptr;
}

void RenderSystem::SetQuality(Quality q, bool chosenAutomatically) {
  const QualityLevel level = QualityLevelOf(q);
  quality_ = q;
  qualityAutomatic_ = chosenAutomatically;
  settings_.msaaSamples = level.msaaSamples;
  settings_.shadowMapSize = level.shadowMapSize;
  settings_.shadowTaps = level.shadowTaps;
  settings_.resolutionScale = level.resolutionScale;
}

void RenderSystem::SetScreenSize(int width, int height) {
  // Neither side falls below 1, so an aspect ratio taken from this size never divides by zero.
  screen_ = {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
}

// Runs the cheap layer test first, before bounds are fetched, and the six-plane test last.
void RenderSystem::Cull(const Camera& camera, std::vector<Renderer*>& out) {
  out.clear();
  Plane planes[6];
  FrustumPlanes(camera.ViewProjectionMatrix(), planes);
  const Vector3 eye = camera.GetTransform().Position();
  for (Renderer* r : renderers_) {
    const int layer = r->GetSceneObject().Layer();
    if (!camera.cullingMask.Contains(layer)) continue;
    const Bounds b = r->GetBounds();
    const float limit = camera.CullDistanceFor(layer);
    // Squared distances avoid a root. The centre decides, so a large object goes as a whole even
    // if its near side is within the limit.
    if ((b.center - eye).SqrMagnitude() > limit * limit) continue;
    if (!BoxInside(planes, b, settings_.cullMargin)) continue;
    out.push_back(r);
  }
}

// Returns a small id for a shader and texture pair. Colour is left out because it travels per
// instance, so materials differing only in colour share a batch. Entries are never removed here,
// which keeps the ids in stored bucket keys valid.
int RenderSystem::StateOf(const Material& m) {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].first == m.shader && states_[i].second == m.texture) return static_cast<int>(i);
  states_.emplace_back(m.shader, m.texture);
  return static_cast<int>(states_.size() - 1);
}

// Moves the renderer's fade towards 0 or 1 and stores it, so call it once per renderer and frame.
// With a fade of 0.3 seconds, a frame of 0.03 moves it by 0.1. A zero fade time or zero seconds
// gives a step of 1, which reaches the goal at once.
float RenderSystem::CutAway(Renderer& r, const Bounds& bounds, const Vector3& eye, float seconds) const {
  const RenderSettings& s = settings_;
  const float goal =
      s.seeThroughRadius > 0.0f && InCutCone(bounds, eye, s.seeThroughCentre, s.seeThroughRadius) ? 1.0f : 0.0f;
  const float step = s.seeThroughFade > 0.0f && seconds > 0.0f ? seconds / s.seeThroughFade : 1.0f;
  r.cutAway_ = goal > r.cutAway_ ? std::min(goal, r.cutAway_ + step) : std::max(goal, r.cutAway_ - step);
  return r.cutAway_;
}

// Must run before InSilhouette each frame. Bumping the stamp outdates every renderer's cached
// answer at once, without visiting them; no root counts as handle 0, 0.
void RenderSystem::CheckSilhouetteRoot() {
  const Transform* root = settings_.silhouette.Get();
  const uint32_t index = root ? root->HandleIndex() : 0;
  const uint32_t generation = root ? root->HandleGeneration() : 0;
  if (index == silhouetteIndex_ && generation == silhouetteGeneration_ &&
      world_.ParentChanges() == silhouetteParentChanges_)
    return;
  silhouetteIndex_ = index;
  silhouetteGeneration_ = generation;
  silhouetteParentChanges_ = world_.ParentChanges();
  ++silhouetteStamp_;
}

// Walks up the parents from the renderer's own transform, so a renderer on the root object itself
// counts too. The answer is kept on the renderer until the stamp moves on.
bool RenderSystem::InSilhouette(Renderer& r) const {
  if (r.silhouetteStamp_ == silhouetteStamp_) return r.inSilhouette_;
  r.silhouetteStamp_ = silhouetteStamp_;
  r.inSilhouette_ = false;
  if (const Transform* root = settings_.silhouette.Get())
    for (const Transform* t = &r.GetTransform(); t && !r.inSilhouette_; t = t->GetParent()) r.inSilhouette_ = t == root;
  return r.inSilhouette_;
}

void RenderSystem::BuildFrame(const Camera& camera, FrameData& frame, float seconds) {
  frame.camera = &camera;
  frame.view = camera.WorldToCameraMatrix();
  frame.projection = camera.ProjectionMatrix();
  frame.viewProjection = frame.projection * frame.view;
  frame.cameraPosition = camera.GetTransform().Position();
  frame.cameraForward = camera.GetTransform().Forward();
  if (Light* sun = Sun()) {
    frame.hasSun = true;
    frame.sunDirection = sun->Direction();
    frame.sunColor = sun->color * sun->intensity;
    frame.shadows = sun->shadows;
    frame.shadowStrength = sun->shadowStrength;
  } else {
    frame.hasSun = false;
    frame.shadows = false;
  }

  // Only renderers that survive culling go on, so the fade of one out of view stands still until
  // it returns.
  Cull(camera, visible_);
  items_.clear();
  // Buckets are emptied but not removed: bucketIndex_ holds positions in this list, and the
  // vectors keep their capacity for the next frame.
  for (Bucket& b : buckets_) {
    b.casters.clear();
    b.others.clear();
  }
  const LitProperties& ids = LitProperties::Get();
  CheckSilhouetteRoot();
  for (Renderer* r : visible_) {
    // Something thinner than this casts a shadow too short to see (slabs of ground, paper): leaving it
    // out of the shadow map saves filling the map under the whole view.
    const Bounds bounds = r->GetBounds();
    const bool caster = r->castShadows && bounds.extents.y > kThinestCasterHalfHeight;
    const bool hides = bounds.center.y + bounds.extents.y > kHidingTop &&
                       std::max(bounds.extents.x, bounds.extents.z) > kHidingHalfWidth;
    const bool silhouette = InSilhouette(*r);
    // The silhouette object is never cut away, whatever its bounds or materials.
    const float cut = silhouette ? 0.0f : CutAway(*r, bounds, frame.cameraPosition, seconds);
    // Items of all renderers share one list; this marks where the current renderer's begin.
    const size_t firstItem = items_.size();
    r->CollectDrawItems(items_);
    for (size_t i = firstItem; i < items_.size(); ++i) {
      const DrawItem& item = items_[i];
      const Material* mat = r->GetSharedMaterial(item.slot);
      if (!mat || mat->IsBroken()) continue;
      const BucketKey key{item.mesh->Uid(), item.submesh, StateOf(*mat), silhouette};
      // The value offered is the position the new bucket takes on the next line, so map and list
      // must grow together.
      auto [it, added] = bucketIndex_.try_emplace(key, static_cast<uint32_t>(buckets_.size()));
      if (added) buckets_.emplace_back();
      // Taken only after the list may have grown, since growing can move the buckets and leave a
      // reference dangling.
      Bucket& bucket = buckets_[it->second];
      // The first instance of a frame sets the pointers anew, because the mesh or material
      // remembered from an earlier frame may be gone.
      if (bucket.casters.empty() && bucket.others.empty()) {
        bucket.mesh = item.mesh;
        bucket.submesh = item.submesh;
        bucket.material = mat;
        bucket.silhouette = silhouette;
      }
      InstanceData& d = (caster && item.castShadows ? bucket.casters : bucket.others).emplace_back();
      std::memcpy(d.model, item.model.Data(), sizeof d.model);
      Color c = mat->color;
      // Zeroes stand for no block: a hole with w = 0 means no deformation.
      Vector4 hole{}, swallow{}, extra{};
      if (const MaterialPropertyBlock* block = r->PropertyBlock(item.slot)) {
        // The block's colour tints the material's instead of replacing it: 0.5 times 0.5 gives
        // 0.25.
        if (const Vector4* v = block->Find(ids.color)) c = {c.r * v->x, c.g * v->y, c.b * v->z, c.a * v->w};
        if (const Vector4* v = block->Find(ids.hole)) hole = {v->x, v->y, v->z, 1.0f};
        swallow = {block->GetFloat(ids.max), block->GetFloat(ids.min), block->GetFloat(ids.minEase),
                   block->GetFloat(ids.maxEase)};
        extra.x = block->GetFloat(ids.minYFactor);
      }
      // The fade is tracked per renderer but applied per material, so an ordinary material on a
      // low or narrow object stays whole.
      extra.y = mat->seeThrough || hides ? cut : 0.0f;
      extra.z = static_cast<float>(mat->surface);
      Put(d.color, {c.r, c.g, c.b, c.a});
      Put(d.hole, hole);
      Put(d.swallow, swallow);
      Put(d.extra, extra);
    }
  }

  frame.instances.clear();
  frame.batches.clear();
  // The silhouette's batches go last: the backend draws them after all that may hide them.
  for (const bool silhouettes : {false, true}) {
    // Recorded before the second pass adds anything. Without a visible silhouette it equals the
    // batch count, an empty range.
    if (silhouettes) frame.firstSilhouetteBatch = frame.batches.size();
    for (Bucket& b : buckets_) {
      const size_t n = b.casters.size() + b.others.size();
      if (n == 0 || b.silhouette != silhouettes) continue;
      // The start is read before the instances are appended, casters first. With 10 instances
      // present, 3 casters and 2 others give first 10, count 5 and shadowCount 3, so the shadow
      // casters are 10 to 12.
      DrawBatch batch{b.mesh,
                      b.submesh,
                      b.material,
                      static_cast<uint32_t>(frame.instances.size()),
                      static_cast<uint32_t>(n),
                      static_cast<uint32_t>(b.casters.size()),
                      b.silhouette};
      frame.instances.insert(frame.instances.end(), b.casters.begin(), b.casters.end());
      frame.instances.insert(frame.instances.end(), b.others.begin(), b.others.end());
      frame.batches.push_back(batch);
    }
  }
  stats_.renderers = RendererCount();
  stats_.visibleRenderers = static_cast<int>(visible_.size());
  stats_.instances = static_cast<int>(frame.instances.size());
  stats_.batches = static_cast<int>(frame.batches.size());
}

TextureId RenderSystem::CreateTexture(int width, int height, int channels, const uint8_t* pixels) {
  textures_.emplace_back();
  // Ids are the position plus one, so the first texture is 1 and 0 stays free for none. Rejected
  // sizes still use up an id, whose texture has no pixels.
  const auto id = static_cast<TextureId>(textures_.size());
  UpdateTexture(id, width, height, channels, pixels);
  return id;
}

void RenderSystem::UpdateTexture(TextureId id, int width, int height, int channels, const uint8_t* pixels) {
  if (id == 0 || id > textures_.size() || width <= 0 || height <= 0 || (channels != 1 && channels != 4)) return;
  TextureData& t = textures_[id - 1];
  t.width = width;
  t.height = height;
  t.channels = channels;
  // Widened before multiplying, so large sizes do not overflow int.
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels);
  if (pixels) {
    t.pixels.assign(pixels, pixels + bytes);
  } else {
    // Without pixels the texture starts with every byte at 255: opaque white for four channels.
    t.pixels.assign(bytes, 255);
  }
  ++t.version;
}

// The pointer leads into the texture list, so do not keep it across CreateTexture, which may move
// the entries.
const RenderSystem::TextureData* RenderSystem::GetTexture(TextureId id) const {
  return id == 0 || id > textures_.size() ? nullptr : &textures_[id - 1];
}

// Results are cached by the material's texture name, failures included as 0, so a bad image is
// read and logged once rather than every frame.
TextureId RenderSystem::MaterialTexture(const Material& m) {
  if (m.texture.empty()) return 0;
  auto it = materialTextures_.find(m.texture);
  if (it != materialTextures_.end()) return it->second;
  const std::string display = Resources::DisplayName(m.texture, ".png");
  TextureId id = 0;
  std::string error;
  DecodedImage image;
  auto* res = world_.Get<Resources>();
  const std::string file = res ? res->ResolveFile(m.texture, ".png", error) : std::string();
  std::vector<uint8_t> bytes;
  if (file.empty()) {
    error = display + ": " + (error.empty() ? "no resource loader" : error);
  } else if (std::string reason; !ReadWholeFile(file, bytes, reason)) {
    error = display + ": " + reason;
  } else if (DecodePng(bytes, display, image, error)) {
    // GL wants the bottom row first.
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> flipped(image.rgba.size());
    // With a height of 4, row 0 of the copy takes row 3 of the image.
    for (int y = 0; y < image.height; ++y)
      std::memcpy(&flipped[static_cast<size_t>(y) * row], &image.rgba[static_cast<size_t>(image.height - 1 - y) * row],
                  row);
    id = CreateTexture(image.width, image.height, 4, flipped.data());
    // Success must leave no text behind, since any text is logged below.
    error.clear();
  }
  if (!error.empty()) world_.GetLog().Error(error);
  materialTextures_[m.texture] = id;
  return id;
}

bool RenderSystem::AttachGpu(std::string& error) {
  // Replaces any earlier backend, and on failure leaves none, so RunPhase skips drawing.
  backend_ = CreateGlBackend(world_, error);
  return backend_ != nullptr;
}

void RenderSystem::DetachGpu() { backend_.reset(); }

bool RenderSystem::ReloadShader(const std::string& shaderFile, std::string& error) {
  return !backend_ || backend_->ReloadShader(shaderFile, error);
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  return backend_ && backend_->ReadPixels(rgba, width, height);
}

void RenderSystem::RunPhase(FramePhase phase, float) {
  if (phase != FramePhase::Render) return;
  if (backend_ && drawing_) {
    const auto t0 = std::chrono::steady_clock::now();
    Camera* cam = MainCamera();
    if (cam) {
      // Unscaled time keeps the fades running at their own pace when game time is slowed or
      // paused.
      BuildFrame(*cam, frame_, world_.GetTime().UnscaledDeltaTime());
      // Wrapped while still a double, since a growing float loses fine steps: 7325 seconds become
      // 125.
      frame_.seconds = static_cast<float>(std::fmod(world_.GetTime().UnscaledTimeSinceStart(), 3600.0));
    } else {
      // Without a camera the frame is emptied, so the last one's batches are not drawn again, but
      // it still goes to the backend along with the overlay.
      frame_.camera = nullptr;
      frame_.instances.clear();
      frame_.batches.clear();
      frame_.firstSilhouetteBatch = 0;
    }
    stats_.cullMilliseconds = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
    backend_->Draw(*this, frame_, Quads(), Billboards());
    stats_.drawCalls = backend_->DrawCalls();
    stats_.triangles = backend_->Triangles();
    // Measured from the same start as the culling time, so it includes it; do not add the two.
    stats_.submitMilliseconds = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  // Runs even when nothing is drawn, or overlay contents would pile up in headless runs.
  Clear();
}

}  // namespace Platform
