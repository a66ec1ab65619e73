#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

/// Handle of a subscription or scheduled action. Copies share one state; Dispose runs the release once.
/// Dropping the handle does not dispose: tie it to an owner (CompositeDisposable, SceneObject) instead.
class Disposable {
 public:
  Disposable() = default;
  explicit Disposable(std::function<void()> release) : state_(std::make_shared<State>(State{std::move(release)})) {}
  void Dispose() const {
    if (state_ && state_->release) {
      auto release = std::move(state_->release);
      state_->release = nullptr;
      release();
    }
  }
  bool IsDisposed() const { return !state_ || !state_->release; }
  explicit operator bool() const { return static_cast<bool>(state_); }

 private:
  struct State {
    std::function<void()> release;
  };
  std::shared_ptr<State> state_;
};

/// Owns several disposables and disposes them together (also on destruction).
class CompositeDisposable {
 public:
  CompositeDisposable() = default;
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;
  ~CompositeDisposable() { Dispose(); }
  void Add(Disposable d) {
    if (disposed_) d.Dispose();
    else items_.push_back(std::move(d));
  }
  void Dispose() {
    disposed_ = true;
    auto items = std::move(items_);
    items_.clear();
    for (auto& d : items) d.Dispose();
  }
  void Clear() {
    auto items = std::move(items_);
    items_.clear();
    for (auto& d : items) d.Dispose();
  }
  bool IsDisposed() const { return disposed_; }
  size_t Count() const { return items_.size(); }

 private:
  std::vector<Disposable> items_;
  bool disposed_ = false;
};

}  // namespace Platform
