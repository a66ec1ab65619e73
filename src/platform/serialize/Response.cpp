#include "platform/serialize/Response.h"

#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void ResponseBase::InvokeWith(const Value& payload) const {
  // Index loops: a call may add listeners or calls to this very response.
  for (size_t i = 0; i < calls_.size(); ++i) {
    const ResponseCall& call = calls_[i];
    Object* target = call.target.Get();
    if (!target || !call.method) continue;
    call.method->invoke(target, call.hasFixedArgument ? call.fixedArgument : payload);
  }
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i](payload);
}

}  // namespace Platform
