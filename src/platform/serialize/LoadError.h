#pragma once
#include <stdexcept>
#include <string>

namespace Platform {

/// A data file could not be read; the message is one line: "<file>: <json pointer>: <reason>".
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Platform
