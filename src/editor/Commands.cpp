/*
 * Keeps edits in a vector split by done_: steps below it are in force, those from it on are undone
 * and wait for Redo. Pushing cuts the undone tail, and saved_ holds the value done_ had when the
 * file last matched, or -1 once that place is gone.
 */
#include "editor/Commands.h"

namespace Editor {

void CommandStack::Push(Command command, bool applied) {
  if (command.apply && !applied) command.apply();
  // Only apply is replaced, so the last step still reverts to the state before the drag. A step
  // that ends at the saved place is left alone, which keeps that state reachable by Undo.
  if (merging_ && mergeOpen_ && done_ == history_.size() && done_ > 0 && !command.mergeKey.empty() &&
      history_.back().mergeKey == command.mergeKey && saved_ != static_cast<long>(done_)) {
    history_.back().apply = std::move(command.apply);
    return;
  }
  if (done_ < history_.size()) {
    history_.resize(done_);
    // With 5 steps, 2 of them done and saved_ at 4, the cut leaves no way back to 4.
    if (saved_ > static_cast<long>(done_)) saved_ = -1;
  }
  history_.push_back(std::move(command));
  done_ = history_.size();
  mergeOpen_ = merging_;
}

void CommandStack::Amend(Command command) {
  if (done_ == 0 || done_ != history_.size()) {
    Push(std::move(command), true);
    return;
  }
  Command& last = history_.back();
  last.apply = [first = std::move(last.apply), then = std::move(command.apply)] {
    if (first) first();
    if (then) then();
  };
  last.revert = [first = std::move(command.revert), then = std::move(last.revert)] {
    if (first) first();
    if (then) then();
  };
  // The step saved no longer matches the file.
  if (saved_ == static_cast<long>(done_)) saved_ = -1;
}

bool CommandStack::Undo() {
  if (!CanUndo()) return false;
  mergeOpen_ = false;
  --done_;
  if (history_[done_].revert) history_[done_].revert();
  return true;
}

bool CommandStack::Redo() {
  if (!CanRedo()) return false;
  mergeOpen_ = false;
  if (history_[done_].apply) history_[done_].apply();
  ++done_;
  return true;
}

std::string CommandStack::UndoName() const { return CanUndo() ? history_[done_ - 1].name : std::string(); }
std::string CommandStack::RedoName() const { return CanRedo() ? history_[done_].name : std::string(); }

void CommandStack::Clear() {
  history_.clear();
  done_ = 0;
  saved_ = 0;
  merging_ = mergeOpen_ = false;
}

}  // namespace Editor
