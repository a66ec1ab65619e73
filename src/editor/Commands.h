#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Editor {

/// One undoable edit: what it does, what undoes it, and the name the history shows.
struct Command {
  std::string name;
  std::function<void()> apply;
  std::function<void()> revert;
  /// Edits with the same non-empty key made while a merge is open (a drag) become one step.
  std::string mergeKey;
};

/// The undo history. Push applies the command; Undo and Redo walk the history. Commands pushed
/// between BeginMerge and EndMerge with the same key collapse into one step: the first revert, the
/// last apply, so a drag is undone in one go.
class CommandStack {
 public:
  /// Applies the command (unless applied says it has been already) and records it.
  void Push(Command command, bool applied = false);
  /// Joins an edit already made into the last step, so that one undo takes back both; the edit is
  /// undone first. A step of its own when there is no last step to join (at the start, or after an undo).
  void Amend(Command command);
  bool Undo();
  bool Redo();
  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < history_.size(); }
  /// The name of what Undo / Redo would do ("" when nothing).
  std::string UndoName() const;
  std::string RedoName() const;
  void BeginMerge() { merging_ = true; }
  void EndMerge() {
    merging_ = false;
    mergeOpen_ = false;
  }
  /// The file matches the history's current place (after a save or a load).
  void MarkSaved() { saved_ = static_cast<long>(done_); }
  bool IsDirty() const { return saved_ != static_cast<long>(done_); }
  size_t Size() const { return history_.size(); }
  void Clear();

 private:
  std::vector<Command> history_;
  size_t done_ = 0;
  long saved_ = 0;  // -1: the saved state was cut from the history
  bool merging_ = false;
  bool mergeOpen_ = false;  // the last step may still take pushes of its key
};

}  // namespace Editor
