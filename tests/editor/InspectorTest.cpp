/*
 * Checks how the editor's inspector turns registered field types into controls and how edits made
 * through it reach a component. Two tests walk the type registry of a fully set up world and
 * collect the names of fields that lack a control or a range, so a failure reports how many there
 * are and the first. The others open the small level, find a component by its path and send values
 * through the editor's SetField. They then read the component's own field to see what was stored.
 * EditorWorld gives each of those tests a fresh world, so edits don't carry over between them.
 */
#include "editor/Inspector.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include "editor/EditorFixture.h"
#include "platform/physics/Collider.h"
#include "scatter/ObjectScatter.h"

using namespace EditorTest;

TEST(Inspector, EveryFieldOfEveryRegisteredTypeHasAControl) {
  EditorWorld w;  // every module of the game registered, as the executable does
  const auto* types = w.world.Get<Platform::TypeRegistry>();
  ASSERT_GT(types->All().size(), 50u);
  const std::vector<std::string> missing = Editor::FieldsWithoutWidget(*types);
  // The streamed text is evaluated only when the expectation fails, so front() isn't called on an
  // empty list.
  EXPECT_TRUE(missing.empty()) << missing.size() << " without a control, the first: " << missing.front();
}

TEST(Inspector, ControlsFollowTheKindAndACheckedKindShowsItsStoredForm) {
  struct Case {
    const Platform::FieldKind& kind;
    Editor::Widget widget;
  };
  const Case cases[] = {
      {Platform::FieldKindOf<bool>(), Editor::Widget::Checkbox},
      {Platform::FieldKindOf<int>(), Editor::Widget::Integer},
      {Platform::FieldKindOf<float>(), Editor::Widget::Number},
      {Platform::FieldKindOf<Platform::Color>(), Editor::Widget::Colour},
      {Platform::FieldKindOf<Platform::LayerMask>(), Editor::Widget::LayerMask},
      {Platform::FieldKindOf<Platform::AnimationCurve>(), Editor::Widget::Curve},
      {Platform::FieldKindOf<ObjectScatter::SpreadMode>(), Editor::Widget::Choice},
      {Platform::FieldKindOf<std::vector<Platform::Vector2>>(), Editor::Widget::List},
      {Platform::FieldKindOf<Platform::Ref<Platform::TemplateAsset>>(), Editor::Widget::AssetRef},
      {Platform::FieldKindOf<Platform::Ref<ObjectScatter::ObjectScatterPath>>(), Editor::Widget::ObjectRef},
      {Platform::FieldKindOf<ObjectScatter::MinMaxVector3>(), Editor::Widget::Group},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Editor::WidgetFor(c.kind), c.widget) << Editor::WidgetName(c.widget) << " expected";
}

TEST(Inspector, AValueIsKeptInsideTheRangeItsTypeDeclares) {
  EditorWorld w;
  w.Open(kSmall);
  const auto* types = w.world.Get<Platform::TypeRegistry>();
  auto* scatter = w.Find("Small/Dressing")->GetComponent<ObjectScatter::ObjectScatter>();
  auto* path = w.Find("Small/Dressing")->GetComponent<ObjectScatter::ObjectScatterPath>();
  auto* box = w.Find("Small/Ground")->GetComponent<Platform::BoxCollider>();
  // Goes through the rows the inspector would show, so the value takes the same way in as an edit
  // by hand. The name has to match a row exactly, since a name without a row sets nothing.
  auto set = [&](Platform::Component& c, const std::string& field, const Editor::FieldValue& v) {
    for (const Editor::FieldRow& row : Editor::RowsOf(*types->TypeOf(c)))
      if (row.field->Name() == field) w.editor->SetField(c, row, v);
  };
  // A number between two ends; a count held at its least value, with no upper end to overflow; each
  // component of a colour; a vector stored through a check.
  set(*scatter, "slope", {std::make_shared<float>(120.0f)});
  // The declared range ends at 90, so 120 is stored as 90 rather than refused.
  EXPECT_EQ(scatter->slope, 90.0f);
  set(*scatter, "intensity", {std::make_shared<int32_t>(-3)});
  EXPECT_EQ(scatter->intensity, 0);
  set(*path, "gizmosColor", {std::make_shared<Platform::Color>(1.5f, -0.5f, 0.5f, 1.0f)});
  // Each component is clamped by itself: 1.5 becomes 1 and -0.5 becomes 0, while 0.5 and 1 pass
  // unchanged.
  EXPECT_EQ(path->gizmosColor, Platform::Color(1.0f, 0.0f, 0.5f, 1.0f));
  set(*box, "size", {std::make_shared<Platform::Vector3>(-1.0f, 2.0f, 3.0f)});
  // A size the file reader refuses (not above 0) is never written.
  EXPECT_EQ(box->Size(), Platform::Vector3(0.001f, 2.0f, 3.0f));
  // The largest int, 2147483647, has no exact float and rounds up to 2147483648, which no longer
  // fits an int. A clamp that took the value through float and back would spoil it, so the largest
  // value has to come out as it went in.
  int big = std::numeric_limits<int>::max();
  Editor::ClampToRange(Platform::FieldKindOf<int>(), &big, {0, std::numeric_limits<float>::max()});
  EXPECT_EQ(big, std::numeric_limits<int>::max());
}

TEST(Inspector, EveryNumberNamedAsAFractionAVolumeACountOrADurationDeclaresItsRange) {
  EditorWorld w;
  const std::regex named("chance|alpha|volume|radius|seconds|count|duration|distance|strength", std::regex::icase);
  std::vector<std::string> missing;
  int seen = 0;
  for (const Platform::TypeInfo* info : w.world.Get<Platform::TypeRegistry>()->All()) {
    std::vector<std::pair<const Platform::FieldInfo*, const Platform::TypeInfo*>> fields;
    info->AllFields(fields);
    for (const auto& [f, owner] : fields) {
      // Unwraps checks and lists down to the innermost kind, so a list of checked floats is judged
      // as a float. The test on element ends the walk at a wrapper that has no inner kind.
      const Platform::FieldKind* k = &f->Kind();
      while ((k->shape == Platform::FieldShape::Checked || k->shape == Platform::FieldShape::List) && k->element)
        k = k->element;
      const bool number = k->shape == Platform::FieldShape::Float || k->shape == Platform::FieldShape::Int;
      // A field counts only under the type that declares it. Otherwise an inherited field would be
      // reported again for each derived type.
      if (owner != info || !number || !std::regex_search(f->Name(), named)) continue;
      ++seen;
      if (!f->Range()) missing.push_back(info->Name() + "." + f->Name());
    }
  }
  // Guards the pattern itself: if renamed fields stopped matching it, the list of missing ranges
  // would be empty and prove nothing.
  EXPECT_GT(seen, 20);
  EXPECT_TRUE(missing.empty()) << missing.size() << " without a range, the first: " << missing.front();
}

TEST(Inspector, AFieldEditIsOneStepThatUndoes) {
  EditorWorld w;
  w.Open(kSmall);
  auto* scatter = w.Find("Small/Dressing")->GetComponent<ObjectScatter::ObjectScatter>();
  const auto* info = w.world.Get<Platform::TypeRegistry>()->TypeOf(*scatter);
  for (const Editor::FieldRow& row : Editor::RowsOf(*info)) {
    if (row.field->Name() != "intensity") continue;
    w.editor->SetField(*scatter, row, Editor::FieldValue{std::make_shared<int32_t>(4)});
    EXPECT_EQ(scatter->intensity, 4);
    EXPECT_TRUE(w.editor->IsDirty());
    w.editor->Undo();
    // The file holds 9 for this field. One undo has to bring back that value and also the clean
    // state, as the document is then equal to what was opened.
    EXPECT_EQ(scatter->intensity, 9);
    EXPECT_FALSE(w.editor->IsDirty());
  }
}
