#include "editor/Commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Editor::Command;
using Editor::CommandStack;

namespace {

Command Set(int& target, int from, int to, std::string key = {}) {
  return {"set", [&target, to] { target = to; }, [&target, from] { target = from; }, std::move(key)};
}

}  // namespace

TEST(CommandStack, ADragIsOneStepUndoneToItsStartAndRedoneToItsEnd) {
  CommandStack h;
  int x = 0;
  h.BeginMerge();
  h.Push(Set(x, 0, 1, "drag"));
  h.Push(Set(x, 1, 2, "drag"));
  h.Push(Set(x, 2, 3, "drag"));
  h.EndMerge();
  h.Push(Set(x, 3, 4, "drag"));  // after the drag ended: a step of its own
  EXPECT_EQ(h.Size(), 2u);
  ASSERT_TRUE(h.Undo());
  EXPECT_EQ(x, 3);
  ASSERT_TRUE(h.Undo());
  EXPECT_EQ(x, 0);
  EXPECT_FALSE(h.Undo());
  ASSERT_TRUE(h.Redo());
  EXPECT_EQ(x, 3);
}

TEST(CommandStack, DirtyFollowsTheSavedPlaceAndANewEditCutsTheRedo) {
  CommandStack h;
  int x = 0;
  EXPECT_FALSE(h.IsDirty());
  h.Push(Set(x, 0, 1));
  EXPECT_TRUE(h.IsDirty());
  h.MarkSaved();
  EXPECT_FALSE(h.IsDirty());
  h.Undo();
  EXPECT_TRUE(h.IsDirty());
  h.Redo();
  EXPECT_FALSE(h.IsDirty());
  // Back before the save, then another edit: the saved state is gone from the history for good.
  h.Undo();
  h.Push(Set(x, 0, 5));
  EXPECT_FALSE(h.CanRedo());
  h.Undo();
  EXPECT_EQ(x, 0);
  EXPECT_TRUE(h.IsDirty());
}

TEST(CommandStack, EditsOfDifferentKeysInOneMergeStayApart) {
  CommandStack h;
  int a = 0, b = 0;
  h.BeginMerge();
  h.Push(Set(a, 0, 1, "a"));
  h.Push(Set(b, 0, 1, "b"));
  h.EndMerge();
  EXPECT_EQ(h.Size(), 2u);
  h.Undo();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST(CommandStack, AnAmendJoinsTheLastStepAndIsUndoneFirst) {
  CommandStack h;
  std::vector<std::string> log;
  auto step = [&log](const std::string& name) {
    return Command{
        name, [&log, name] { log.push_back("do " + name); }, [&log, name] { log.push_back("undo " + name); }, {}};
  };
  h.Push(step("move"));
  h.Amend(step("refresh"));  // already done: not run again
  EXPECT_EQ(h.Size(), 1u);
  h.Undo();
  h.Redo();
  EXPECT_EQ(log, (std::vector<std::string>{"do move", "undo refresh", "undo move", "do move", "do refresh"}));
  // After an undo there is no last step to join: the amend is a step of its own.
  h.Undo();
  h.Amend(step("other"));
  EXPECT_EQ(h.Size(), 1u);
  EXPECT_EQ(h.UndoName(), "other");
}
