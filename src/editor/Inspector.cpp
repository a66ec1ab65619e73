/*
 * Picks a control for each field from its kind and moves field values between a component and the
 * inspector. RowsOf pairs a type's fields with their controls; ReadValue and WriteValue then use a
 * row to copy a value out of an object or back in. ClampToRange works on a bare value by kind, so
 * it needs no object. FieldsWithoutWidget walks a whole registry with the same WidgetFor, so its
 * report agrees with the rows.
 */
#include "editor/Inspector.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

namespace Editor {

using Platform::FieldKind;
using Platform::FieldShape;

Widget WidgetFor(const FieldKind& kind) {
  switch (kind.shape) {
    case FieldShape::Bool: return Widget::Checkbox;
    case FieldShape::Int:
    case FieldShape::UInt32: return Widget::Integer;
    case FieldShape::Float: return Widget::Number;
    case FieldShape::String: return Widget::Text;
    case FieldShape::Vector2: return Widget::Vector2;
    case FieldShape::Vector3: return Widget::Vector3;
    case FieldShape::Vector4: return Widget::Vector4;
    case FieldShape::Quaternion: return Widget::Angles;
    case FieldShape::Color: return Widget::Colour;
    case FieldShape::LayerMask: return Widget::LayerMask;
    case FieldShape::Curve: return Widget::Curve;
    case FieldShape::Enum: return Widget::Choice;
    case FieldShape::List:
      // A list is only as editable as its element, decided recursively: a list of lists of an
      // unsupported kind also yields None.
      return kind.element && WidgetFor(*kind.element) != Widget::None ? Widget::List : Widget::None;
    case FieldShape::AssetRef: return Widget::AssetRef;
    case FieldShape::ObjectRef: return Widget::ObjectRef;
    case FieldShape::Response: return Widget::EventList;
    case FieldShape::Struct: return Widget::Group;
    case FieldShape::Checked: return kind.element && kind.view ? WidgetFor(*kind.element) : Widget::None;
  }
  // A shape without a case above ends here, and Check reports it.
  return Widget::None;
}

const char* WidgetName(Widget w) {
  // Indexed by the enum's value, so the names must keep the order of Widget; a new control needs
  // its name at the same place.
  static const char* names[] = {"none",    "checkbox", "integer", "number", "text",       "vector2",
                                "vector3", "vector4",  "angles",  "colour", "layer mask", "curve",
                                "choice",  "list",     "asset",   "object", "event list", "group"};
  return names[static_cast<int>(w)];
}

namespace {

// Appends a line to out for each problem found in kind or in the kinds nested in it. The path in
// where grows on the way down, so a struct field inside a list reads "Type.items[].name".
void Check(const Platform::TypeRegistry& types, const FieldKind& kind, const std::string& where,
           std::vector<std::string>& out, std::set<const FieldKind*>& seen) {
  // Kinds are remembered by address. This ends the recursion when a struct contains a list of
  // itself, and reports a shared kind only under the first path that reaches it.
  if (!seen.insert(&kind).second) return;
  if (WidgetFor(kind) == Widget::None) {
    out.push_back(where + ": no control for this kind");
    // Stopping here also protects the List and Checked cases below: without an element those kinds
    // have no control, so kind.element is set whenever they dereference it.
    return;
  }
  if (!kind.clone || !kind.copy) out.push_back(where + ": its values cannot be kept to undo an edit");
  switch (kind.shape) {
    case FieldShape::Enum:
      if (!types.FindEnum(*kind.type)) out.push_back(where + ": an enum that is not registered (no names to choose)");
      break;
    case FieldShape::Struct: {
      const Platform::TypeInfo* info = types.Find(*kind.type);
      if (!info) {
        out.push_back(where + ": a struct that is not registered");
        break;
      }
      std::vector<std::pair<const Platform::FieldInfo*, const Platform::TypeInfo*>> fields;
      info->AllFields(fields);
      for (auto& [f, owner] : fields) Check(types, f->Kind(), where + "." + f->Name(), out, seen);
      break;
    }
    case FieldShape::List:
    case FieldShape::Checked: Check(types, *kind.element, where + "[]", out, seen); break;
    default: break;
  }
}

}  // namespace

std::vector<std::string> FieldsWithoutWidget(const Platform::TypeRegistry& types) {
  std::vector<std::string> out;
  // Shared across the types, so a kind met again through another type is not reported twice.
  std::set<const FieldKind*> seen;
  for (const Platform::TypeInfo* info : types.All()) {
    std::vector<std::pair<const Platform::FieldInfo*, const Platform::TypeInfo*>> fields;
    info->AllFields(fields);
    for (auto& [f, owner] : fields) Check(types, f->Kind(), info->Name() + "." + f->Name(), out, seen);
  }
  return out;
}

std::vector<FieldRow> RowsOf(const Platform::TypeInfo& info) {
  std::vector<std::pair<const Platform::FieldInfo*, const Platform::TypeInfo*>> fields;
  info.AllFields(fields);
  std::vector<FieldRow> rows;
  // The owner is kept because ReadValue and WriteValue need it to turn an Object into the address
  // the field belongs to.
  for (auto& [f, owner] : fields) rows.push_back({f, owner, WidgetFor(f->Kind())});
  return rows;
}

int IntBound(float bound) {
  // As a float, 2147483647 rounds up to 2147483648, which an int cannot hold. Casting a float
  // outside int's range is undefined, so both ends are answered before the cast; in between, the
  // fraction is dropped (2.7 gives 2).
  if (bound >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (bound <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(bound);
}

void ClampToRange(const FieldKind& kind, void* value, const Platform::FieldInfo::EditRange& range) {
  // Steps through n consecutive floats from the first component, so the vector and colour types
  // must store their components side by side in order.
  auto floats = [&](float* v, int n) {
    for (int i = 0; i < n; ++i) v[i] = std::clamp(v[i], range.min, range.max);
  };
  switch (kind.shape) {
    case FieldShape::Float: floats(static_cast<float*>(value), 1); break;
    case FieldShape::Int: {
      auto* v = static_cast<int32_t*>(value);
      *v = std::clamp(*v, IntBound(range.min), IntBound(range.max));
      break;
    }
    case FieldShape::UInt32: {
      auto* v = static_cast<uint32_t*>(value);
      // Doubles hold every uint32_t exactly, which floats do not. With a range of -5 to 10, lo is
      // 0 and hi is 10, so 12 becomes 10. With -5 to -1, lo exceeds hi and the value stays as it
      // was, since std::clamp requires ordered bounds.
      const double lo = std::max(0.0, static_cast<double>(range.min));
      const double hi = std::min(4294967295.0, static_cast<double>(range.max));
      if (lo <= hi) *v = static_cast<uint32_t>(std::clamp(static_cast<double>(*v), lo, hi));
      break;
    }
    case FieldShape::Vector2: floats(&static_cast<Platform::Vector2*>(value)->x, 2); break;
    case FieldShape::Vector3: floats(&static_cast<Platform::Vector3*>(value)->x, 3); break;
    case FieldShape::Vector4: floats(&static_cast<Platform::Vector4*>(value)->x, 4); break;
    case FieldShape::Color: floats(&static_cast<Platform::Color*>(value)->r, 4); break;
    case FieldShape::List:
      for (size_t i = 0, n = kind.size(value); i < n; ++i) ClampToRange(*kind.element, kind.at(value, i), range);
      break;
    case FieldShape::Checked:
      if (kind.view) ClampToRange(*kind.element, kind.view(value), range);
      break;
    default: break;
  }
}

FieldValue ReadValue(const FieldRow& row, Platform::Object& obj) {
  FieldValue v;
  // A kind that cannot be cloned gives an empty FieldValue, which WriteValue ignores.
  if (!row.field->Kind().clone) return v;
  row.field->View(row.owner->FromObject(&obj), [&](const void* value) { v.value = row.field->Kind().clone(value); });
  return v;
}

// The value is untyped, so it must come from a field of the same kind as the row's. It is copied
// into the field, so the same FieldValue can be written again.
void WriteValue(const FieldRow& row, Platform::Object& obj, const FieldValue& value) {
  if (!value || !row.field->Kind().copy) return;
  row.field->Edit(row.owner->FromObject(&obj),
                  [&](void* target) { row.field->Kind().copy(target, value.value.get()); });
}

}  // namespace Editor
