/*
 * Builds the desktop editor's interface anew each frame over the game view: the scatter paths and
 * their widths first, then the menu bar, the object tree and the property panel. The text of the
 * template path is the one thing kept here between frames; selection, document and history are
 * read from the editor each time. Property widgets work on a value read from a component, and a
 * change goes back through the editor's own methods. The widget is chosen at run time from the
 * field's kind, recursing into structs, lists and wrapped values. In the browser build Install is
 * empty.
 */
#include "editor/gui/EditorGui.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "editor/Editor.h"
#include "platform/app/DevOverlay.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "scatter/ObjectScatter.h"
#include "scatter/ObjectScatterPath.h"
#include "scatter/SeededRefresh.h"

#ifndef __EMSCRIPTEN__
#include <imgui.h>
#endif

namespace EditorGui {

#ifdef __EMSCRIPTEN__

// The browser build has no editor windows (nor the toolkit).
void Install(Platform::World&, Editor::Editor&) {}

#else

namespace {

using ObjectScatter::ObjectScatterPath;
using Platform::FieldKind;
using Platform::FieldShape;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;

ImU32 Colour(const Platform::Color& c, float alpha = 1.0f) {
  return IM_COL32(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255),
                  static_cast<int>(c.a * alpha * 255));
}

// Maps world points to toolkit coordinates for the current frame. height is the camera's height in
// pixels and serves to flip the y axis.
struct View {
  Platform::Camera* cam;
  float height;
  // The camera answers in pixels while the toolkit counts in its own units, hence the division by
  // the framebuffer scale. With height 1080, scale 2 and s.y 1000, y becomes (1080 - 1000) / 2 =
  // 40. A false result means the point is not in front of the camera; out is written all the same,
  // so callers must test the result before drawing with it.
  bool Project(const Vector3& w, ImVec2& out) const {
    const Vector3 s = cam->WorldToScreenPoint(w);
    // Screen points count from the bottom; the toolkit's from the top.
    out = ImVec2(s.x / ImGui::GetIO().DisplayFramebufferScale.x,
                 (height - s.y) / ImGui::GetIO().DisplayFramebufferScale.y);
    return s.z > 0;
  }
};

// Centres the text on at.x and ends it 6 units above at.y, so that it clears a point marker drawn
// at the same place. The dark box behind it keeps it readable over the scene.
void Label(ImDrawList* dl, ImVec2 at, const char* text, ImU32 colour) {
  const ImVec2 size = ImGui::CalcTextSize(text);
  const ImVec2 p(at.x - size.x * 0.5f, at.y - size.y - 6);
  dl->AddRectFilled(ImVec2(p.x - 3, p.y - 1), ImVec2(p.x + size.x + 3, p.y + size.y + 1), IM_COL32(0, 0, 0, 160), 3);
  dl->AddText(p, colour, text);
}

/// A horizontal arc of radius r around c from angle from (radians, x toward z) through sweep, outlined
/// and filled as a slice.
void Arc(ImDrawList* dl, const View& v, const Vector3& c, float r, float from, float sweep, ImU32 line, ImU32 fill) {
  constexpr int kSteps = 24;
  // Holds the centre in slot 0 and then the 25 points that bound 24 steps, 26 entries in all.
  ImVec2 slice[kSteps + 2];
  // An arc with its centre or a rim point behind the camera is dropped whole, because such a
  // projection would stretch the shape across the view.
  if (!v.Project(c, slice[0])) return;
  for (int i = 0; i <= kSteps; ++i) {
    const float a = from + sweep * static_cast<float>(i) / kSteps;
    if (!v.Project({c.x + r * std::cos(a), c.y, c.z + r * std::sin(a)}, slice[i + 1])) return;
  }
  // A whole circle is filled without its centre, which a slice needs to stay convex.
  const bool whole = std::fabs(sweep) > 6.28f;
  // The last rim point of a whole circle repeats the first, so 24 points are filled from slot 1; a
  // slice takes all 26 entries, centre included.
  dl->AddConvexPolyFilled(whole ? slice + 1 : slice, whole ? kSteps : kSteps + 2, fill);
  // The outline follows the rim alone. For a circle the repeated last point closes it, so no
  // closing flag is needed.
  dl->AddPolyline(slice + 1, kSteps + 1, line, 0, 1.0f);
}

/// What an Alongside path covers: a band of its width on either side of each segment, measured on the
/// ground as the scatter measures it, rounded at the joins and the ends.
void Band(ImDrawList* dl, const View& v, const ObjectScatterPath& path, ImU32 line, ImU32 fill) {
  std::vector<Vector3> w;
  for (const Vector2& p : path.points) {
    const Vector3 q = path.GetTransform().TransformPoint({p.x, 0, p.y});
    // A point that falls on the ground within 1e-4 of the last kept one is skipped, because a
    // segment of no length has no direction. Height is ignored here, so two points straight above
    // each other count as one.
    if (w.empty() || std::hypot(q.x - w.back().x, q.z - w.back().z) > 1e-4f) w.push_back(q);
  }
  const size_t n = w.size();
  const float r = path.width;
  // Written as a negated comparison so that a NaN width is refused along with zero and negative
  // ones.
  if (n == 0 || !(r > 0)) return;
  if (n == 1) {
    Arc(dl, v, w[0], r, 0, 6.2831853f, line, fill);  // a band around a single point
    return;
  }
  // Two points cannot enclose anything, so a loop needs at least three after the near duplicates
  // are gone. Four points give four segments when closed and three when open.
  const bool closes = path.loop && n > 2;
  const size_t segments = closes ? n : n - 1;
  // Per segment its direction on the ground and the offset to its left edge.
  std::vector<Vector2> dir(segments);
  for (size_t i = 0; i < segments; ++i) {
    const Vector3& a = w[i];
    // The modulo matters for the closing segment, which runs from the last point back to the
    // first.
    const Vector3& b = w[(i + 1) % n];
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    dir[i] = {(b.x - a.x) / len, (b.z - a.z) / len};
    // The direction keeps the world's z in its y member. Turning it a quarter gives the left side:
    // a segment along +x, direction (1, 0), has its left edge r further along +z.
    const Vector3 off{-dir[i].y * r, 0, dir[i].x * r};
    ImVec2 al, bl, br, ar;
    // A segment with a corner behind the camera is left out on its own; the others and the arcs
    // are still drawn.
    if (!v.Project(a + off, al) || !v.Project(b + off, bl) || !v.Project(b - off, br) || !v.Project(a - off, ar))
      continue;
    dl->AddQuadFilled(al, bl, br, ar, fill);
    dl->AddLine(al, bl, line, 1.0f);
    dl->AddLine(ar, br, line, 1.0f);
  }
  auto angle = [](const Vector2& d) { return std::atan2(d.y, d.x); };
  auto left = [](const Vector2& d) { return Vector2{-d.y, d.x}; };
  for (size_t i = 0; i < n; ++i) {
    const bool first = i == 0 && !closes, last = i == n - 1 && !closes;
    if (first) {
      // The starting cap is a half circle from the left edge round the back. For direction (1, 0)
      // it starts at 90 degrees, passes 180 and ends at 270, which is the right edge.
      Arc(dl, v, w[i], r, angle(left(dir[0])), 3.14159265f, line, fill);
      continue;
    }
    // For the first point of a closed path this wraps round to the closing segment; for the last
    // point of an open one it is the final segment.
    const Vector2 in = dir[(i + segments - 1) % segments];
    if (last) {
      // The ending cap starts at the right edge and goes round the front: for direction (1, 0),
      // from -90 degrees through 0 to 90.
      Arc(dl, v, w[i], r, angle({-left(in).x, -left(in).y}), 3.14159265f, line, fill);
      continue;
    }
    // A join: the gap between the two segments' edges opens on the outer side of the turn.
    const Vector2 out = dir[i % segments];
    // The cross product of the two directions is positive when the path turns toward its left.
    // Near zero the path runs straight on, the edges already meet and there is no gap to fill.
    const float turn = in.x * out.y - in.y * out.x;
    if (std::fabs(turn) < 1e-6f) continue;
    // The outer side is the right one for a left turn. From (1, 0) to (0, 1) turn is 1 and side is
    // -1, so the arc goes from (0, -1) to (1, 0), a quarter circle from -90 to 0 degrees.
    const float side = turn > 0 ? -1.0f : 1.0f;
    const Vector2 from{left(in).x * side, left(in).y * side}, to{left(out).x * side, left(out).y * side};
    // The difference of two angles can lie outside half a turn and would then sweep the long way
    // round. From 170 to -170 degrees it is -340, which the loops below bring to 20.
    float sweep = angle(to) - angle(from);
    while (sweep > 3.14159265f) sweep -= 6.2831853f;
    while (sweep < -3.14159265f) sweep += 6.2831853f;
    Arc(dl, v, w[i], r, angle(from), sweep, line, fill);
  }
}

// Draws one path in layers: lines and lengths, then the width, then point labels and handles, so
// that the handles stay on top. selectedPoint counts only when selected is true, and modifier just
// makes the width's fill stronger.
void DrawPath(ImDrawList* dl, const View& v, const ObjectScatterPath& path, bool selected, int selectedPoint,
              bool modifier) {
  const size_t n = path.points.size();
  if (n == 0) return;
  std::vector<ImVec2> s(n);
  std::vector<char> ok(n);
  std::vector<Vector3> w(n);
  for (size_t i = 0; i < n; ++i) {
    w[i] = path.GetTransform().TransformPoint({path.points[i].x, 0, path.points[i].y});
    // Each point is projected once and its visibility remembered, as lines, labels and handles all
    // need it.
    ok[i] = v.Project(w[i], s[i]);
  }
  const ImU32 colour = Colour(path.gizmosColor);
  // Uses the same rule as the band: a loop of two points is drawn as a single segment, not there
  // and back.
  const size_t segments = n < 2 ? 0 : (path.loop && n > 2 ? n : n - 1);
  char text[64];
  if (path.debugDrawLines)
    for (size_t i = 0; i < segments; ++i) {
      const size_t j = (i + 1) % n;
      if (!ok[i] || !ok[j]) continue;
      dl->AddLine(s[i], s[j], colour, selected ? 3.0f : 2.0f);
      if (path.debugDrawDistanceBetweenLabels) {
        // The length is measured in world space and includes height, unlike the band, which works
        // on the ground.
        std::snprintf(text, sizeof text, "%.2f", (w[j] - w[i]).Magnitude());
        // Label ends its text 6 units above the given point, so the 14 added here puts the lower
        // edge 8 units below the middle of the line.
        Label(dl, ImVec2((s[i].x + s[j].x) * 0.5f, (s[i].y + s[j].y) * 0.5f + 14), text, IM_COL32(255, 255, 255, 255));
      }
    }
  // The width as the distribution reads it: a band along the segments, or a ring around each point.
  const ImU32 fill = Colour(path.gizmosColor, modifier ? 0.16f : 0.08f);
  if (path.distribution == ObjectScatter::DistributionMode::Alongside)
    Band(dl, v, path, Colour(path.gizmosColor, 0.6f), fill);
  else if (path.distribution == ObjectScatter::DistributionMode::AroundPoints)
    for (size_t i = 0; i < n; ++i) Arc(dl, v, w[i], path.width, 0, 6.2831853f, Colour(path.gizmosColor, 0.6f), fill);
  for (size_t i = 0; i < n; ++i) {
    if (!ok[i]) continue;
    if (path.debugDrawPositionLabels) {
      std::snprintf(text, sizeof text, "%zu (%.1f, %.1f)", i, path.points[i].x, path.points[i].y);
      Label(dl, s[i], text, colour);
    }
    if (selected) {
      const bool current = static_cast<int>(i) == selectedPoint;
      // The handle of the selected point is larger and white, the others take the path's colour;
      // the dark ring keeps both visible on a bright ground.
      dl->AddCircleFilled(s[i], current ? 7.0f : 5.0f, current ? IM_COL32(255, 255, 255, 255) : colour);
      dl->AddCircle(s[i], current ? 7.0f : 5.0f, IM_COL32(0, 0, 0, 255), 12, 1.5f);
    }
  }
}

void DrawPaths(Editor::Editor& ed) {
  Platform::Camera* cam = ed.GetCamera();
  if (!cam) return;
  View v{cam, cam->PixelHeight()};
  // The background list is painted behind the toolkit's windows, so paths do not cover the panels.
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  std::vector<ObjectScatterPath*> paths;
  std::vector<ObjectScatter::ObjectScatter*> scatters;
  for (SceneObject* r : ed.GetDocument().Roots()) {
    r->GetComponentsInChildren(paths, true);
    r->GetComponentsInChildren(scatters, true);
  }
  // Gathered from every scatter under the roots before drawing starts, because a path does not
  // itself tell whether some scatter uses it as a modifier. Empty references are left out.
  std::vector<const ObjectScatterPath*> modifiers;
  for (auto* s : scatters)
    for (const auto& m : s->modifierPaths)
      if (m) modifiers.push_back(m.Get());
  ObjectScatterPath* selected = ed.SelectedPath();
  for (ObjectScatterPath* p : paths) {
    // A path is skipped when both flags are off, so one whose own object is switched on is still
    // drawn under an inactive parent.
    if (!p->GetSceneObject().ActiveInHierarchy() && !p->GetSceneObject().ActiveSelf()) continue;
    const bool modifier = std::find(modifiers.begin(), modifiers.end(), p) != modifiers.end();
    DrawPath(dl, v, *p, p == selected, ed.SelectedPoint(), modifier);
  }
}

// Values --------------------------------------------------------------------------------------------

using Range = Platform::FieldInfo::EditRange;

// Declared ahead because EditStruct and EditValue call each other for nested fields. A null range
// means no limits.
bool EditValue(Editor::Editor& ed, const FieldKind& kind, void* value, const char* label, const Range* range);

// Reports a change, and writes s, when Enter is pressed. Until then the toolkit keeps the typed
// text itself, so refilling buf from s on each frame does not disturb typing.
bool EditText(const char* label, std::string& s) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%s", s.c_str());
  if (!ImGui::InputText(label, buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue)) return false;
  s = buf;
  return true;
}

// Draws a nested struct as a foldable node with one widget per field found in the type registry. A
// folded node or an unregistered type draws no fields and reports no change.
bool EditStruct(Editor::Editor& ed, const FieldKind& kind, void* value, const char* label) {
  const auto* types = ed.GetDocument().GetWorld().Get<Platform::TypeRegistry>();
  const Platform::TypeInfo* info = types ? types->Find(*kind.type) : nullptr;
  if (!info || !ImGui::TreeNode(label)) return false;
  bool changed = false;
  std::vector<std::pair<const Platform::FieldInfo*, const Platform::TypeInfo*> > fields;
  info->AllFields(fields);
  for (const auto& entry : fields) {
    const Platform::FieldInfo* f = entry.first;  // not a structured binding: clang 14 cannot capture one
    const Range* range = f->Range() ? &*f->Range() : nullptr;
    // Edit lends the address of the field inside value, so the nested widget writes straight into
    // the struct. The results are joined with |=, which still draws the remaining fields after one
    // has changed.
    f->Edit(value, [&](void* inner) { changed |= EditValue(ed, f->Kind(), inner, f->Name().c_str(), range); });
  }
  ImGui::TreePop();
  return changed;
}

/// Numbers and vectors inside their range: a slider between two natural ends, else a drag held above its
/// least value. Typed values are held to the range too.
bool EditFloats(const char* label, float* v, int n, const Range* range) {
  if (!range) return ImGui::DragScalarN(label, ImGuiDataType_Float, v, n, 0.05f);
  if (range->Bounded() && n == 1)
    return ImGui::SliderFloat(label, v, range->min, range->max, "%.3f", ImGuiSliderFlags_AlwaysClamp);
  // Vectors come here even when both ends are natural; the one least and greatest value then holds
  // for each component.
  return ImGui::DragScalarN(label, ImGuiDataType_Float, v, n, 0.05f, &range->min, &range->max, "%.3f",
                            ImGuiSliderFlags_AlwaysClamp);
}

bool EditInt(const char* label, int* v, const Range* range) {
  if (!range) return ImGui::DragInt(label, v);
  // Ranges are stored as floats, so both ends go through IntBound before the integer widgets take
  // them.
  const int lo = Editor::IntBound(range->min), hi = Editor::IntBound(range->max);
  if (range->Bounded()) return ImGui::SliderInt(label, v, lo, hi, "%d", ImGuiSliderFlags_AlwaysClamp);
  return ImGui::DragInt(label, v, 1.0f, lo, hi, "%d", ImGuiSliderFlags_AlwaysClamp);
}

// Draws the widget for one value and returns true when the value was changed in place; storing it
// is the caller's task. value must really point to the type that kind.shape names, as the casts
// are unchecked.
bool EditValue(Editor::Editor& ed, const FieldKind& kind, void* value, const char* label, const Range* range) {
  switch (kind.shape) {
    case FieldShape::Bool: return ImGui::Checkbox(label, static_cast<bool*>(value));
    case FieldShape::Int: return EditInt(label, static_cast<int*>(value), range);
    case FieldShape::UInt32: return ImGui::DragScalar(label, ImGuiDataType_U32, value);
    case FieldShape::Float: return EditFloats(label, static_cast<float*>(value), 1, range);
    case FieldShape::String: return EditText(label, *static_cast<std::string*>(value));
    case FieldShape::Vector2: return EditFloats(label, &static_cast<Vector2*>(value)->x, 2, range);
    case FieldShape::Vector3: return EditFloats(label, &static_cast<Vector3*>(value)->x, 3, range);
    case FieldShape::Vector4: return EditFloats(label, &static_cast<Platform::Vector4*>(value)->x, 4, range);
    case FieldShape::Quaternion: {
      auto* q = static_cast<Platform::Quaternion*>(value);
      // Edited as Euler angles and written back just on a change, so that looking at a rotation
      // does not pass it through the conversion and alter it slightly.
      Vector3 e = q->EulerAngles();
      if (!ImGui::DragFloat3(label, &e.x, 0.5f)) return false;
      *q = Platform::Quaternion::Euler(e);
      return true;
    }
    case FieldShape::Color: return ImGui::ColorEdit4(label, &static_cast<Platform::Color*>(value)->r);
    case FieldShape::LayerMask:
      return ImGui::InputScalar(label, ImGuiDataType_U32, &static_cast<Platform::LayerMask*>(value)->value, nullptr,
                                nullptr, "%08X", ImGuiInputTextFlags_CharsHexadecimal);
    case FieldShape::Curve: {
      auto* curve = static_cast<Platform::AnimationCurve*>(value);
      if (!ImGui::TreeNode(label)) return false;
      // Works on a copy of the keys and gives the whole set back through SetKeys once a key has
      // changed. The two-number widget relies on a key's value lying directly after its time.
      std::vector<Platform::Keyframe> keys = curve->Keys();
      bool changed = false;
      for (size_t i = 0; i < keys.size(); ++i) {
        // All rows share one label, so the index is pushed to keep their widget identities apart.
        ImGui::PushID(static_cast<int>(i));
        changed |= ImGui::DragFloat2("time, value", &keys[i].time, 0.01f);
        ImGui::PopID();
      }
      if (changed) curve->SetKeys(keys);
      ImGui::TreePop();
      return changed;
    }
    case FieldShape::Enum: {
      const auto* types = ed.GetDocument().GetWorld().Get<Platform::TypeRegistry>();
      const auto* e = types ? types->FindEnum(*kind.type) : nullptr;
      if (!e) return false;
      const int current = kind.getInt(value);
      // A number that no entry names is shown as digits. If several names share the number, the
      // last one is shown.
      std::string shown = std::to_string(current);
      for (const auto& [n, v] : e->values)
        if (v == current) shown = n;
      bool changed = false;
      if (ImGui::BeginCombo(label, shown.c_str())) {
        for (const auto& [n, v] : e->values)
          if (ImGui::Selectable(n.c_str(), v == current)) {
            kind.setInt(value, v);
            changed = true;
          }
        ImGui::EndCombo();
      }
      return changed;
    }
    case FieldShape::List: {
      const size_t n = kind.size(value);
      char title[160];
      // The part after ### alone gives the node its identity, so going from "points (3)" to
      // "points (4)" does not fold the list.
      std::snprintf(title, sizeof title, "%s (%zu)###%s", label, n, label);
      if (!ImGui::TreeNode(title)) return false;
      bool changed = false;
      for (size_t i = 0; i < n; ++i) {
        ImGui::PushID(static_cast<int>(i));
        // The list's range is handed on and limits each element.
        changed |= EditValue(ed, *kind.element, kind.at(value, i), std::to_string(i).c_str(), range);
        ImGui::PopID();
      }
      if (ImGui::SmallButton("+")) {
        // The size changes after all elements have been drawn, so none of the addresses taken in
        // the loop is used after a resize. The new element goes to the end, and the other button
        // takes the last one away.
        kind.resize(value, n + 1);
        changed = true;
      }
      ImGui::SameLine();
      if (n > 0 && ImGui::SmallButton("-")) {
        kind.resize(value, n - 1);
        changed = true;
      }
      ImGui::TreePop();
      return changed;
    }
    case FieldShape::AssetRef: {
      Platform::Object* target = kind.target(value);
      auto* asset = dynamic_cast<Platform::Asset*>(target);
      std::string path = asset ? asset->Path() : std::string();
      // An asset is chosen by typing its path and pressing Enter; an empty path clears the
      // reference.
      if (!EditText(label, path)) return false;
      if (path.empty()) {
        kind.reset(value);
        return true;
      }
      std::string error;
      auto* res = ed.GetDocument().GetWorld().Get<Platform::Resources>();
      Platform::Asset* found = res ? res->TryLoadAsset(path, error) : nullptr;
      // If nothing loads or the field does not accept the asset, no change is reported and the
      // field shows its present target's path again.
      return found && kind.assign(value, found);
    }
    case FieldShape::ObjectRef: {
      Platform::Object* target = kind.target(value);
      const SceneObject* so = dynamic_cast<SceneObject*>(target);
      // The target may be an object or one of its components; for a component the owning object's
      // path is shown.
      if (!so)
        if (auto* c = dynamic_cast<Platform::Component*>(target)) so = &c->GetSceneObject();
      std::string path = so ? ObjectScatter::ObjectPathOf(*so) : std::string("(none)");
      ImGui::Text("%s: %s", label, path.c_str());
      // This row is for reading and for jumping to the target, so it reports no change even when
      // clicked.
      if (so && ImGui::IsItemClicked()) ed.Select(const_cast<SceneObject*>(so));
      return false;
    }
    case FieldShape::Response: ImGui::Text("%s: event list", label); return false;
    case FieldShape::Struct: return EditStruct(ed, kind, value, label);
    // The wrapper is edited through the inner value that view exposes, with the same label and
    // range.
    case FieldShape::Checked: return kind.view && EditValue(ed, *kind.element, kind.view(value), label, range);
  }
  return false;
}

// Windows -------------------------------------------------------------------------------------------

void HierarchyNode(Editor::Editor& ed, SceneObject& obj) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick;
  if (obj.GetTransform().ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (ed.Selected() == &obj) flags |= ImGuiTreeNodeFlags_Selected;
  // Large scatters keep their copies folded.
  const bool scatter = obj.GetComponent<ObjectScatter::ObjectScatter>() != nullptr;
  if (!obj.ActiveSelf()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
  // The object's address is the node's identity, so siblings with equal names stay apart and
  // renaming does not fold the node.
  const bool open = ImGui::TreeNodeEx(&obj, flags, "%s%s", obj.Name().c_str(), scatter ? "  [scatter]" : "");
  if (!obj.ActiveSelf()) ImGui::PopStyleColor();
  // A click that folds or unfolds the node leaves the selection alone.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) ed.Select(&obj);
  if (open) {
    const std::vector<Platform::Transform*> children = obj.GetTransform().Children();
    for (Platform::Transform* c : children) HierarchyNode(ed, c->GetSceneObject());
    ImGui::TreePop();
  }
}

void Hierarchy(Editor::Editor& ed) {
  ImGui::SetNextWindowPos(ImVec2(8, 30), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(300, 520), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.85f);
  ImGui::Begin("Hierarchy");
  SceneObject* sel = ed.Selected();
  if (sel) {
    if (ImGui::SmallButton("Up")) ed.MoveSibling(*sel, -1);
    ImGui::SameLine();
    if (ImGui::SmallButton("Down")) ed.MoveSibling(*sel, 1);
    ImGui::SameLine();
    if (ImGui::SmallButton("Duplicate")) ed.Duplicate(*sel);
    ImGui::SameLine();
    if (ImGui::SmallButton("Delete")) ed.Delete(*sel);
  }
  // Static so that the text outlives the frame. The button uses the text last confirmed with
  // Enter, because EditText does not store it earlier.
  static std::string templatePath = "Templates/Props/Bench";
  EditText("##template", templatePath);
  ImGui::SameLine();
  if (ImGui::SmallButton("Add instance")) {
    std::string error;
    // The current selection, null when there is none, goes along with the path; the editor decides
    // what to do with it.
    if (!ed.AddInstance(templatePath, sel, error)) ImGui::SetTooltip("%s", error.c_str());
  }
  ImGui::Separator();
  for (SceneObject* r : ed.GetDocument().Roots()) HierarchyNode(ed, *r);
  ImGui::End();
}

void ScatterButtons(Editor::Editor& ed, SceneObject& obj) {
  if (ImGui::Button("Refresh")) ed.Refresh(obj, false);
  ImGui::SameLine();
  if (ImGui::Button("Full restart")) ed.Refresh(obj, true);
  ImGui::SameLine();
  if (ImGui::Button("Clear")) ed.Clear(obj);
  ImGui::SameLine();
  ImGui::TextDisabled("last %.2f ms", ed.LastRefreshMilliseconds());
}

void PathButtons(Editor::Editor& ed, ObjectScatterPath& path) {
  ImGui::TextDisabled("click a segment: new point; drag a handle; X deletes it");
  if (ImGui::Button(path.loop ? "Open the path" : "Close the path")) ed.ToggleLoop(path);
  // A negative index means that no point is selected, and then there is nothing to delete.
  if (ed.SelectedPoint() >= 0) {
    ImGui::SameLine();
    if (ImGui::Button("Delete point")) ed.DeletePoint(path, ed.SelectedPoint());
  }
}

void Inspector(Editor::Editor& ed) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The panel is 380 wide, so 388 leaves a margin of 8 at the right edge when it is first opened.
  ImGui::SetNextWindowPos(ImVec2(display.x - 388, 30), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(380, 600), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.85f);
  ImGui::Begin("Inspector");
  SceneObject* obj = ed.Selected();
  if (!obj) {
    ImGui::TextDisabled("nothing selected");
    // End must match Begin on this early way out too, or the toolkit's window stack is left
    // unbalanced.
    ImGui::End();
    return;
  }
  std::string name = obj->Name();
  if (EditText("name", name)) ed.Rename(*obj, name);
  bool active = obj->ActiveSelf();
  if (ImGui::Checkbox("active", &active)) ed.SetActive(*obj, active);
  if (!obj->TemplateSource().empty()) ImGui::TextDisabled("instance of %s", obj->TemplateSource().c_str());
  Platform::Transform& t = obj->GetTransform();
  Vector3 p = t.LocalPosition(), e = t.LocalEulerAngles(), s = t.LocalScale();
  bool moved = ImGui::DragFloat3("position", &p.x, 0.05f);
  // IsItemActive speaks of the widget drawn last, so it has to be asked directly after each of the
  // three.
  const bool activeP = ImGui::IsItemActive();
  moved |= ImGui::DragFloat3("rotation", &e.x, 0.5f);
  const bool activeR = ImGui::IsItemActive();
  moved |= ImGui::DragFloat3("scale", &s.x, 0.01f);
  const bool activeS = ImGui::IsItemActive();
  // All three parts are sent together, with a flag telling whether a widget is still held, so the
  // editor can tell a drag in progress from a finished edit.
  if (moved) ed.SetLocalTransform(*obj, p, e, s, activeP || activeR || activeS);
  if (!activeP && !activeR && !activeS) ed.History().EndMerge();
  const auto* types = ed.GetDocument().GetWorld().Get<Platform::TypeRegistry>();
  for (const auto& c : obj->Components()) {
    if (!c || !c->IsAlive()) continue;
    const Platform::TypeInfo* info = types ? types->TypeOf(*c) : nullptr;
    if (!info) continue;
    // An object may carry two components of the same type, whose headers and fields would
    // otherwise share identities.
    ImGui::PushID(c.get());
    if (ImGui::CollapsingHeader(info->Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      if (dynamic_cast<ObjectScatter::ObjectScatter*>(c.get())) ScatterButtons(ed, *obj);
      if (auto* path = dynamic_cast<ObjectScatterPath*>(c.get())) PathButtons(ed, *path);
      for (const Editor::FieldRow& row : Editor::RowsOf(*info)) {
        Editor::FieldValue v = Editor::ReadValue(row, *c);
        if (!v) continue;
        const Range* range = row.field->Range() ? &*row.field->Range() : nullptr;
        if (EditValue(ed, row.field->Kind(), v.value.get(), row.field->Name().c_str(), range)) {
          // Merging is opened before SetField so that it already covers this change while the
          // widget is held.
          if (ImGui::IsItemActive()) ed.History().BeginMerge();
          ed.SetField(*c, row, v);
        }
        // Asked outside the change test, because the frame in which the widget is let go often
        // brings no new value.
        if (ImGui::IsItemDeactivated()) ed.History().EndMerge();
      }
    }
    ImGui::PopID();
  }
  ImGui::End();
}

// The key names beside the entries are text for the reader; the toolkit does not act on them. Undo
// and Redo are greyed out when the history has nothing to offer, and the reload entry appears just
// during a conflict.
void MenuBar(Editor::Editor& ed) {
  if (!ImGui::BeginMainMenuBar()) return;
  if (ImGui::MenuItem("Save", "Ctrl+S")) ed.Save();
  if (ImGui::MenuItem("Undo", "Ctrl+Z", false, ed.History().CanUndo())) ed.Undo();
  if (ImGui::MenuItem("Redo", "Ctrl+Y", false, ed.History().CanRedo())) ed.Redo();
  if (ImGui::MenuItem("Frame", "F")) ed.Frame();
  if (ImGui::MenuItem("Play", "P")) ed.RequestPlay();
  if (ed.HasConflict() && ImGui::MenuItem("Reload from disk (drops the edits)")) ed.Reload();
  ImGui::TextDisabled("|  %s  |  %s", ed.Title().c_str(), ed.Status().c_str());
  ImGui::EndMainMenuBar();
}

}  // namespace

// Registers one callback that draws everything in order. The tree comes before the inspector,
// which then reads the selection after any click in the tree. The input flags are passed on last,
// once the windows exist, so that the editor knows whether the interface wants the pointer or the
// keys. The callback holds references, not copies.
void Install(Platform::World& world, Editor::Editor& editor) {
  Platform::DevOverlay& overlay = Platform::DevOverlay::Get(world);
  overlay.SetGui([&overlay, &editor] {
    DrawPaths(editor);
    MenuBar(editor);
    Hierarchy(editor);
    Inspector(editor);
    editor.SetInputCaptured(overlay.GuiWantsPointer(), overlay.GuiWantsKeys());
  });
}

#endif

}  // namespace EditorGui
