#include "editor/Inspector.h"

#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "scatter/ObjectScatter.h"

using namespace EditorTest;

TEST(Inspector, EveryFieldOfEveryRegisteredTypeHasAControl) {
  EditorWorld w;  // every module of the game registered, as the executable does
  const auto* types = w.world.Get<Platform::TypeRegistry>();
  ASSERT_GT(types->All().size(), 50u);
  const std::vector<std::string> missing = Editor::FieldsWithoutWidget(*types);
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

TEST(Inspector, ANumberIsKeptInsideTheRangeItsTypeDeclares) {
  EditorWorld w;
  w.Open(kSmall);
  auto* scatter = w.Find("Small/Dressing")->GetComponent<ObjectScatter::ObjectScatter>();
  const auto* info = w.world.Get<Platform::TypeRegistry>()->TypeOf(*scatter);
  for (const Editor::FieldRow& row : Editor::RowsOf(*info))
    if (row.field->Name() == "slope")
      w.editor->SetField(*scatter, row, Editor::FieldValue{std::make_shared<float>(120.0f)});
  EXPECT_EQ(scatter->slope, 90.0f);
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
    EXPECT_EQ(scatter->intensity, 9);
    EXPECT_FALSE(w.editor->IsDirty());
  }
}
