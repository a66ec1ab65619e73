#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/serialize/TypeRegistry.h"

namespace Editor {

/// The control an inspector shows for a field, chosen from the field's kind.
enum class Widget {
  None,  // no control: a kind the inspector does not know
  Checkbox,
  Integer,
  Number,
  Text,
  Vector2,
  Vector3,
  Vector4,
  Angles,  // a rotation, shown as Euler degrees
  Colour,
  LayerMask,
  Curve,
  Choice,     // an enum: one of its names
  List,       // a list of the element's control
  AssetRef,   // an asset or template, by resource path
  ObjectRef,  // an object (or a component of one) of the same file, by path
  EventList,  // a response: targets and methods
  Group,      // a struct: its own fields
};

/// The control for kind (a checked kind shows its stored form).
Widget WidgetFor(const Platform::FieldKind& kind);
const char* WidgetName(Widget w);

/// Every field kind reachable from the registry's types (through lists, checks and structs) that has no
/// control, as "<Type>.<field>: <reason>"; empty when the inspector covers them all.
std::vector<std::string> FieldsWithoutWidget(const Platform::TypeRegistry& types);

/// One field of a component as the inspector lists it.
struct FieldRow {
  const Platform::FieldInfo* field = nullptr;
  const Platform::TypeInfo* owner = nullptr;  // the declaring type (fields are cast to it)
  Widget widget = Widget::None;
};

/// The rows of a component's registered type, in declaration order (base first).
std::vector<FieldRow> RowsOf(const Platform::TypeInfo& info);

/// A value of a field held apart from its object (to undo an edit, or as the edit itself).
struct FieldValue {
  std::shared_ptr<void> value;
  explicit operator bool() const { return value != nullptr; }
};
/// Brings a value of kind inside range: a number, each component of a vector or a colour, each element of
/// a list, the stored form of a checked kind. Other kinds are left as they are.
void ClampToRange(const Platform::FieldKind& kind, void* value, const Platform::FieldInfo::EditRange& range);
/// A bound of a range as an int, without overflowing.
int IntBound(float bound);

FieldValue ReadValue(const FieldRow& row, Platform::Object& obj);
void WriteValue(const FieldRow& row, Platform::Object& obj, const FieldValue& value);

}  // namespace Editor
