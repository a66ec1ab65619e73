/*
 * Turns the canvas hierarchy into screen quads and pointer targets once per frame, then feeds the
 * mouse to buttons and sliders. RunPhase sorts the root canvases and walks each with Visit, which
 * passes a Frame, opacity and group flags down to the children. The walk fills hits_ in drawing
 * order, so Raycast and HandlePointer search it backwards to find what is on top. Without an
 * overlay sink the layout and the pointer handling still run, and just the drawing is left out.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/draw/Overlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalStack.h"

namespace Platform {

// A negative scale mirrors the rectangle and swaps its edges, so they are sorted again: x from 0
// to 50 with scale -1 and offset 100 maps to 100 and 50, and comes out as 50 to 100.
Rect2D UiSystem::Frame::ToScreen() const {
  const float ax = offset.x + scale.x * rect.XMin(), bx = offset.x + scale.x * rect.XMax();
  const float ay = offset.y + scale.y * rect.YMin(), by = offset.y + scale.y * rect.YMax();
  return Rect2D::MinMax({std::min(ax, bx), std::min(ay, by)}, {std::max(ax, bx), std::max(ay, by)});
}

UiSystem::Frame UiSystem::CanvasFrame(const SceneObject& canvasObject, Vector2 screenSize) {
  float factor = 1.0f;
  if (auto* scaler = canvasObject.GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled())
    factor = scaler->ScaleFactorFor(screenSize);
  // Written as a negation so that NaN is caught along with zero and negative factors; the factor
  // is a divisor below and again in Visit.
  if (!(factor > 0.0f)) factor = 1.0f;
  Frame f;
  // The canvas measures the screen in its own units: 1920 x 1080 pixels at factor 1.5 give a
  // rectangle of 1280 x 720.
  f.rect = {0.0f, 0.0f, screenSize.x / factor, screenSize.y / factor};
  f.scale = {factor, factor};
  return f;
}

UiSystem::Frame UiSystem::ChildFrame(const Frame& parent, const SceneObject& child) {
  Frame f;
  Vector2 pivot{0.5f, 0.5f};
  if (auto* rt = child.GetComponent<RectTransform>()) {
    f.rect = rt->ComputeRect(parent.rect);
    pivot = rt->GetPivot();
  } else {
    // An object without a RectTransform takes over its parent's whole rectangle and scales about
    // the middle.
    f.rect = parent.rect;
  }
  const Vector3& ls = child.GetTransform().LocalScale();
  const Vector2 s{ls.x, ls.y};
  const Vector2 pp{f.rect.x + f.rect.width * pivot.x, f.rect.y + f.rect.height * pivot.y};
  // Scaling about the pivot: p -> pp + s * (p - pp), then the parent's map.
  f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  // Keeps the pivot in place on screen. With parent scale 2, parent offset 0, pivot at 100 and
  // local scale 0.5, the scale becomes 1 and the offset 100, so the pivot still lands on pixel
  // 200.
  f.offset = {parent.offset.x + parent.scale.x * pp.x * (1.0f - s.x),
              parent.offset.y + parent.scale.y * pp.y * (1.0f - s.y)};
  return f;
}

Vector2 UiSystem::ScreenSize() const {
  if (auto* sink = world_.Get<OverlaySink>()) return sink->ScreenSize();
  return fallbackScreenSize_;
}

// Climbs to the top instead of stopping at the first canvas, so the outermost one wins and a
// nested canvas counts as part of it. The object itself is included.
const SceneObject* UiSystem::RootCanvasObject(const SceneObject& obj) {
  const SceneObject* root = nullptr;
  for (const Transform* t = &obj.GetTransform(); t; t = t->GetParent())
    if (t->GetSceneObject().GetComponent<Canvas>()) root = &t->GetSceneObject();
  return root;
}

float UiSystem::ScaleFactorOf(const SceneObject& obj) const {
  const SceneObject* root = RootCanvasObject(obj);
  return root ? CanvasFrame(*root, ScreenSize()).scale.x : 1.0f;
}

Rect2D UiSystem::ScreenRectOf(const SceneObject& obj) const {
  const SceneObject* root = RootCanvasObject(obj);
  if (!root) return {};
  std::vector<const SceneObject*> chain;
  // Collected from the object upwards, then applied in reverse, because a child's frame needs its
  // parent's first. For the root itself the chain stays empty and the canvas frame is the answer.
  for (const SceneObject* o = &obj; o != root; o = &o->GetTransform().GetParent()->GetSceneObject()) chain.push_back(o);
  Frame f = CanvasFrame(*root, ScreenSize());
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = ChildFrame(f, **it);
  return f.ToScreen();
}

// Later hits are drawn over earlier ones, hence the backward search. Objects that no longer exist
// are passed over, while elements that are not interactable are still returned.
SceneObject* UiSystem::Raycast(Vector2 pixel) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
    if (it->rect.Contains(pixel))
      if (SceneObject* o = it->object.Get()) return o;
  return nullptr;
}

void UiSystem::Add(Canvas& canvas) {
  // A canvas stores its own position in canvases_, with a negative index meaning it is not listed;
  // this makes a repeated Add or Remove harmless.
  if (canvas.uiIndex_ >= 0) return;
  canvas.uiIndex_ = static_cast<int32_t>(canvases_.size());
  canvases_.push_back(&canvas);
}

void UiSystem::Remove(Canvas& canvas) {
  if (canvas.uiIndex_ < 0) return;
  const size_t i = static_cast<size_t>(canvas.uiIndex_);
  // The last canvas fills the gap, so removal needs no search or shifting. Its index is updated
  // before the removed canvas gets -1; the other way round, removing the last entry would leave it
  // with a valid index.
  canvases_[i] = canvases_.back();
  canvases_[i]->uiIndex_ = static_cast<int32_t>(i);
  canvases_.pop_back();
  canvas.uiIndex_ = -1;
}

void UiSystem::AppendImage(const Image& /*image*/, const Rect2D& screen, float radius, Color color, int sortingOrder,
                           OverlaySink& sink) {
  // The disc is built once per sink and again when another sink is passed, as the texture id
  // belongs to the sink that created it.
  if (&sink != discSink_) {
    constexpr int kSize = 64;
    std::vector<uint8_t> pixels(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - kSize / 2.0f, dy = static_cast<float>(y) + 0.5f - kSize / 2.0f;
        // Gives the rim a soft edge one pixel wide: a pixel centre 31.5 from the middle is fully
        // covered, one at 32 half, one at 32.5 not at all. Just the alpha is written, so the
        // colour stays white and the quad's colour tints it.
        const float cover = std::clamp(kSize / 2.0f - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
        pixels[static_cast<size_t>(y * kSize + x) * 4 + 3] = static_cast<uint8_t>(std::lround(cover * 255.0f));
      }
    discTexture_ = sink.CreateTexture(kSize, kSize, 4, pixels.data());
    discSink_ = &sink;
  }
  // Limited to half the shorter side so that opposite corners cannot overlap. A 100 x 40 image
  // with radius 30 gets 20, which leaves its middle row without height, and those parts are
  // skipped below.
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(screen.width, screen.height));
  // Columns and rows of the nine parts, and where each edge samples the disc (its middle is solid).
  const float xs[4] = {screen.XMin(), screen.XMin() + radius, screen.XMax() - radius, screen.XMax()};
  const float ys[4] = {screen.YMin(), screen.YMin() + radius, screen.YMax() - radius, screen.YMax()};
  const float uv[4] = {0.0f, 0.5f, 0.5f, 1.0f};
  const int parts = radius > 0.0f ? 3 : 1;
  for (int j = 0; j < parts; ++j)
    for (int i = 0; i < parts; ++i) {
      OverlayQuad q;
      if (parts == 1) {
        q.x0 = xs[0], q.x1 = xs[3], q.y0 = ys[0], q.y1 = ys[3];
        q.u0 = q.u1 = q.v0 = q.v1 = 0.5f;
      } else {
        q.x0 = xs[i], q.x1 = xs[i + 1], q.y0 = ys[j], q.y1 = ys[j + 1];
        if (q.x1 <= q.x0 || q.y1 <= q.y0) continue;
        q.u0 = uv[i], q.u1 = uv[i + 1], q.v0 = uv[j], q.v1 = uv[j + 1];
      }
      q.color = color;
      q.texture = discTexture_;
      q.sortingOrder = sortingOrder;
      sink.Quads().push_back(q);
    }
}

void UiSystem::RunPhase(FramePhase phase, float /*dt*/) {
  if (phase != FramePhase::AfterLate) return;
  OverlaySink* sink = world_.Get<OverlaySink>();
  const Vector2 screen = sink ? sink->ScreenSize() : fallbackScreenSize_;
  ordered_.clear();
  // Nested canvases are left out here because Visit reaches them through their root; listing them
  // too would draw them twice. They share the root's sorting order.
  for (Canvas* c : canvases_)
    if (RootCanvasObject(c->GetSceneObject()) == &c->GetSceneObject()) ordered_.push_back(c);
  // Insertion sort: stable, and no scratch buffer. Ties keep the order in which canvases were enabled.
  for (size_t i = 1; i < ordered_.size(); ++i)
    for (size_t j = i; j > 0 && ordered_[j - 1]->sortingOrder_ > ordered_[j]->sortingOrder_; --j)
      std::swap(ordered_[j - 1], ordered_[j]);
  hits_.clear();
  for (Canvas* c : ordered_) {
    const Frame f = CanvasFrame(c->GetSceneObject(), screen);
    Visit(c->GetSceneObject(), nullptr, f, 1.0f, true, true, c->sortingOrder_, f.scale.x, sink);
  }
  // Comes after the walk, so a press is tested against the places the elements have in this frame.
  HandlePointer();
}

// Opacity and the flags are passed by value, so a CanvasGroup affects its own object and
// everything below it but not its siblings. Two nested groups at 0.5 leave 0.25.
void UiSystem::Visit(SceneObject& obj, const Frame* parent, Frame frame, float alpha, bool interactable, bool blocks,
                     int sortingOrder, float pixelsPerUnit, OverlaySink* sink) {
  if (!obj.ActiveInHierarchy()) return;
  Image* image = nullptr;
  Text* text = nullptr;
  VerticalStack* stack = nullptr;
  SafeAreaFit* fit = nullptr;
  bool pressable = false;
  for (const auto& comp : obj.Components()) {
    Component* c = comp.get();
    if (!c->IsAlive() || !c->IsEnabled()) continue;
    if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
      alpha *= g->GetAlpha();
      interactable = interactable && g->IsInteractable();
      blocks = blocks && g->GetBlocksRaycasts();
    } else if (auto* i = dynamic_cast<Image*>(c)) {
      image = i;
    } else if (auto* t = dynamic_cast<Text*>(c)) {
      text = t;
    } else if (dynamic_cast<Button*>(c) || dynamic_cast<Slider*>(c)) {
      pressable = true;
    } else if (auto* v = dynamic_cast<VerticalStack*>(c)) {
      stack = v;
    } else if (auto* f = dynamic_cast<SafeAreaFit*>(c)) {
      fit = f;
    }
  }
  // Rows first, since the fit needs the element's height. A canvas's own frame is the screen's.
  if ((stack || fit) && parent) {
    // Arranging can change the element's anchors, position or size, so the frame the caller
    // computed is out of date and is computed anew below, before drawing and before the children
    // are placed.
    if (stack) stack->Arrange();
    if (fit) {
      const Vector2 size = ScreenSize();
      // The safe rectangle starts at the bottom inset since y runs upwards: on 1280 x 720 with 40
      // at the top and 20 at the bottom it starts at y 20 and is 660 high.
      fit->Arrange(*parent, {safeInsets_.left, safeInsets_.bottom, size.x - safeInsets_.left - safeInsets_.right,
                             size.y - safeInsets_.bottom - safeInsets_.top});
    }
    frame = ChildFrame(*parent, obj);
  }
  const Rect2D screen = frame.ToScreen();
  if (image) {
    Color col = image->GetColor();
    col.a *= alpha;
    if (sink && col.a > 0.0f && screen.width > 0.0f && screen.height > 0.0f)
      AppendImage(*image, screen,
                  image->GetCornerRadius() * std::min(std::fabs(frame.scale.x), std::fabs(frame.scale.y)), col,
                  sortingOrder, *sink);
  }
  if (text && sink)
    text->AppendQuads(sink->Quads(), screen, pixelsPerUnit,
                      {frame.scale.x / pixelsPerUnit, frame.scale.y / pixelsPerUnit}, alpha, sortingOrder, sink);
  // Opacity plays no part here, so a fully transparent image can still take presses. Elements that
  // are not interactable are recorded too, so they keep covering what lies behind them.
  if (blocks && ((image && image->IsRaycastTarget()) || (text && text->IsRaycastTarget()) || pressable))
    hits_.push_back({screen, &obj, interactable});
  const Transform& t = obj.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    SceneObject& child = t.GetChild(i)->GetSceneObject();
    if (!child.ActiveInHierarchy()) continue;
    Visit(child, &frame, ChildFrame(frame, child), alpha, interactable, blocks, sortingOrder, pixelsPerUnit, sink);
  }
}

void UiSystem::HandlePointer() {
  const Input& in = world_.GetInput();
  const Vector3 p3 = in.MousePosition();
  const Vector2 p{p3.x, p3.y};
  if (in.GetMouseButtonDown(0)) {
    pressedButton_.Reset();
    pressedSlider_.Reset();
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
      if (!it->rect.Contains(p)) continue;
      SceneObject* hit = it->object.Get();
      if (!hit) continue;
      // The topmost element takes the press; the nearest button or slider at or above it handles it.
      for (Transform* t = &hit->GetTransform(); t && it->interactable; t = t->GetParent()) {
        SceneObject& o = t->GetSceneObject();
        if (auto* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled()) {
          if (b->IsInteractable()) pressedButton_ = b;
          break;
        }
        if (auto* s = o.GetComponent<Slider>(); s && s->IsActiveAndEnabled()) {
          if (s->IsInteractable()) pressedSlider_ = s;
          break;
        }
      }
      break;
    }
  }
  // Testing the down and up events as well covers a press and release within one frame, and
  // applies the final position before the release below clears the slider.
  if (Slider* s = pressedSlider_.Get();
      s && (in.GetMouseButton(0) || in.GetMouseButtonDown(0) || in.GetMouseButtonUp(0)))
    s->DragTo(p.x, p.y);
  if (in.GetMouseButtonUp(0)) {
    Button* b = pressedButton_.Get();
    // Cleared before Click, so whatever the click runs finds no press pending.
    pressedButton_.Reset();
    pressedSlider_.Reset();
    // The button may have moved or been disabled since the press, so its state and place are
    // checked again; releasing outside it cancels the click.
    if (b && b->IsActiveAndEnabled() && b->IsInteractable() && ScreenRectOf(b->GetSceneObject()).Contains(p))
      b->Click();
  }
}

}  // namespace Platform
