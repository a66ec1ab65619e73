#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Platform::PhysicsDetail {

/// A growable array whose elements never move: blocks of N. Growing a city of colliders then never
/// copies (and touches again) the ones already there, and pointers to elements stay valid.
template <class T, size_t N = 128>
class BlockVector {
  static_assert((N & (N - 1)) == 0, "a power of two, for cheap indexing");

 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return blocks_[i / N][i % N]; }
  const T& operator[](size_t i) const { return blocks_[i / N][i % N]; }
  T& back() { return (*this)[size_ - 1]; }
  T& emplace_back() {
    if (size_ == blocks_.size() * N) blocks_.push_back(std::make_unique<T[]>(N));
    return (*this)[size_++];
  }
  void push_back(T&& value) { emplace_back() = std::move(value); }
  /// Drops the last element; its slot is reset to a fresh value so that what it owned is released now.
  void pop_back() { (*this)[--size_] = T{}; }
  template <class V, class E>
  class Iterator {
   public:
    Iterator(V* v, size_t i) : v_(v), i_(i) {}
    E& operator*() const { return (*v_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return i_ != o.i_; }

   private:
    V* v_;
    size_t i_;
  };
  Iterator<BlockVector, T> begin() { return {this, 0}; }
  Iterator<BlockVector, T> end() { return {this, size_}; }
  Iterator<const BlockVector, const T> begin() const { return {this, 0}; }
  Iterator<const BlockVector, const T> end() const { return {this, size_}; }
  void clear() {
    blocks_.clear();
    size_ = 0;
  }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  size_t size_ = 0;
};

}  // namespace Platform::PhysicsDetail
