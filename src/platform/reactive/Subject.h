#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/reactive/Disposable.h"

namespace Platform {

template <class T>
class Observable;

namespace Detail {

/// Observer list shared by subjects and properties. Dispatch runs over the observers present when the
/// notification began, in subscription order; nested notifications run to completion inside the callback.
/// Removal during dispatch only marks the entry, and entries live behind pointers, so a callback that
/// subscribes or unsubscribes never moves or frees the function that is running.
template <class T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
 public:
  using Callback = std::function<void(const T&)>;

  Disposable Add(Callback cb) {
    auto entry = std::make_unique<Entry>(Entry{std::move(cb), true});
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    std::weak_ptr<ObserverList> weak = this->shared_from_this();
    return Disposable([weak, raw] {
      if (auto self = weak.lock()) self->Remove(raw);
    });
  }

  void Notify(const T& value) {
    ++depth_;
    const size_t n = entries_.size();
    struct Guard {
      ObserverList* list;
      ~Guard() {
        if (--list->depth_ == 0 && list->dirty_) list->Compact();
      }
    } guard{this};
    for (size_t i = 0; i < n; ++i) {
      Entry* e = entries_[i].get();
      if (e->alive) e->callback(value);
    }
  }

  size_t Count() const {
    size_t c = 0;
    for (auto& e : entries_) c += e->alive ? 1 : 0;
    return c;
  }
  void Clear() {
    for (auto& e : entries_) e->alive = false;
    dirty_ = true;
    if (depth_ == 0) Compact();
  }

 private:
  struct Entry {
    Callback callback;
    bool alive;
  };
  void Remove(Entry* raw) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].get() == raw) {
        if (depth_ > 0) {
          raw->alive = false;
          dirty_ = true;
        } else {
          entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
      }
    }
  }
  void Compact() {
    dirty_ = false;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
  }
  std::vector<std::unique_ptr<Entry>> entries_;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace Detail

/// A stream that delivers each pushed value to its current subscribers, with no replay.
template <class T>
class Subject {
 public:
  Subject() : list_(std::make_shared<Detail::ObserverList<T>>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  Disposable Subscribe(std::function<void(const T&)> onNext) { return list_->Add(std::move(onNext)); }
  void OnNext(const T& value) { list_->Notify(value); }
  size_t ObserverCount() const { return list_->Count(); }
  Observable<T> AsObservable();

 private:
  std::shared_ptr<Detail::ObserverList<T>> list_;
};

namespace Detail {

/// What a reactive property and a behaviour subject share: a current value, observers that each get
/// the current value when they subscribe, and a notification of every stored value.
template <class T>
class ValueSubject {
 public:
  explicit ValueSubject(T initial = T{}) : value_(std::move(initial)), list_(std::make_shared<ObserverList<T>>()) {}
  ValueSubject(const ValueSubject&) = delete;
  ValueSubject& operator=(const ValueSubject&) = delete;

  const T& Value() const { return value_; }
  Disposable Subscribe(std::function<void(const T&)> onNext) {
    auto d = list_->Add(onNext);
    const T copy = value_;
    onNext(copy);
    return d;
  }
  size_t ObserverCount() const { return list_->Count(); }
  Observable<T> AsObservable();

 protected:
  /// Stores v and notifies every observer of it.
  void Publish(const T& v) {
    value_ = v;
    const T copy = value_;  // the outer notification keeps the value it started with
    list_->Notify(copy);
  }

 private:
  T value_;
  std::shared_ptr<ObserverList<T>> list_;
};

}  // namespace Detail

/// A value that notifies changes; a new subscriber receives the current value at once.
template <class T>
class ReactiveProperty : public Detail::ValueSubject<T> {
 public:
  using Detail::ValueSubject<T>::ValueSubject;

  /// Stores and notifies, unless the value equals the current one.
  void SetValue(const T& v) {
    if (this->Value() == v) return;
    this->Publish(v);
  }
  void SetValueAndForceNotify(const T& v) { this->Publish(v); }
};

/// Like a subject, but remembers the last value and replays it to each new subscriber.
template <class T>
class BehaviorSubject : public Detail::ValueSubject<T> {
 public:
  using Detail::ValueSubject<T>::ValueSubject;

  void OnNext(const T& v) { this->Publish(v); }
};

}  // namespace Platform

#include "platform/reactive/Observable.h"
