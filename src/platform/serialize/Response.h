#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/serialize/Value.h"

namespace Platform {

struct MethodInfo;

/// One configured call of a response: a target object or asset, a method, and a fixed argument or the
/// event's payload.
struct ResponseCall {
  Ref<Object> target;
  const MethodInfo* method = nullptr;
  bool hasFixedArgument = false;
  Value fixedArgument;
};

/// An editor-configured event list. Calls run in order; a call whose target was destroyed is skipped.
class ResponseBase {
 public:
  std::vector<ResponseCall>& Calls() { return calls_; }
  const std::vector<ResponseCall>& Calls() const { return calls_; }
  /// A listener added in code; runs after the configured calls.
  void AddListener(std::function<void(const Value&)> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t CallCount() const { return calls_.size() + listeners_.size(); }
  ValueKind PayloadKind() const { return payloadKind_; }

 protected:
  explicit ResponseBase(ValueKind payloadKind) : payloadKind_(payloadKind) {}
  void InvokeWith(const Value& payload) const;

 private:
  std::vector<ResponseCall> calls_;
  std::vector<std::function<void(const Value&)>> listeners_;
  ValueKind payloadKind_;
};

template <class... Args>
class Response;

/// A response without payload.
template <>
class Response<> : public ResponseBase {
 public:
  Response() : ResponseBase(ValueKind::None) {}
  void Invoke() const { InvokeWith(Value{}); }
};

/// A response that passes one payload (bool, int, float, string or scene object).
template <class A>
class Response<A> : public ResponseBase {
 public:
  Response() : ResponseBase(KindOf<A>()) {}
  void Invoke(const A& payload) const { InvokeWith(ToValue(payload)); }
};

}  // namespace Platform
