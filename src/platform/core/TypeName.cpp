#include "platform/core/TypeName.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <cxxabi.h>
#endif

namespace Platform {

namespace {

// The names the game's types have: classes in namespaces, nested classes, templates over such types,
// built-in types and integers. Anything else (pointers, functions, local classes) gives up.
class TypeNameReader {
 public:
  explicit TypeNameReader(const char* text) : at_(text) {}

  std::optional<std::string> Read() {
    std::optional<std::string> name = Type();
    if (!name || *at_ != '\0') return std::nullopt;
    return name;
  }

 private:
  std::optional<std::string> Type() {
    if (const char* builtin = Builtin(*at_)) {
      ++at_;
      return builtin;
    }
    std::optional<std::string> name;
    if (*at_ == 'N') {
      ++at_;
      name = Nested();
    } else if (*at_ == 'S' && at_[1] != 't') {
      // A substitution is not a new candidate; its template's instance is.
      name = Substitution();
      if (!name || *at_ != 'I') return name;
      name = Templated(*name);
    } else {
      std::string prefix;
      if (Accept("St")) prefix = "std::";
      name = Source();
      if (!name) return std::nullopt;
      name = prefix + *name;
      if (*at_ == 'I') {
        subs_.push_back(*name);
        name = Templated(*name);
      }
    }
    if (name) subs_.push_back(*name);
    return name;
  }

  // N <prefix>... E: each prefix is a substitution candidate when it is extended (std:: and a
  // substitution are not); the caller adds the whole name.
  std::optional<std::string> Nested() {
    std::string name;
    bool first = true, candidate = false;
    while (*at_ != 'E') {
      if (*at_ == '\0') return std::nullopt;
      if (candidate) subs_.push_back(name);
      candidate = true;
      std::optional<std::string> part;
      if (first && Accept("St")) {
        part = "std";
        candidate = false;
      } else if (first && *at_ == 'S') {
        part = Substitution();
        candidate = false;
      } else if (!first && *at_ == 'I') {
        part = Templated(name);
        if (!part) return std::nullopt;
        name = *part;
        continue;
      } else {
        part = Source();
      }
      if (!part) return std::nullopt;
      name = first ? *part : name + "::" + *part;
      first = false;
    }
    ++at_;
    if (first) return std::nullopt;
    return name;
  }

  // I <argument>... E after a template's name.
  std::optional<std::string> Templated(const std::string& templ) {
    ++at_;
    std::string out = templ + "<";
    bool firstArg = true;
    while (*at_ != 'E') {
      if (*at_ == '\0') return std::nullopt;
      std::optional<std::string> arg = *at_ == 'L' ? Literal() : Type();
      if (!arg) return std::nullopt;
      out += (firstArg ? "" : ", ") + *arg;
      firstArg = false;
    }
    ++at_;
    if (out.back() == '>') out += ' ';
    return out + ">";
  }

  // L i <number> E: an int argument; other literals give up.
  std::optional<std::string> Literal() {
    if (at_[1] != 'i') return std::nullopt;
    at_ += 2;
    std::string value;
    if (*at_ == 'n') {
      value = "-";
      ++at_;
    }
    while (*at_ >= '0' && *at_ <= '9') value += *at_++;
    if (*at_ != 'E' || value.empty() || value == "-") return std::nullopt;
    ++at_;
    return value;
  }

  // S_ is the first candidate, S<base 36>_ the ones after it.
  std::optional<std::string> Substitution() {
    ++at_;
    size_t index = 0;
    if (*at_ != '_') {
      size_t n = 0;
      for (; (*at_ >= '0' && *at_ <= '9') || (*at_ >= 'A' && *at_ <= 'Z'); ++at_)
        n = n * 36 + static_cast<size_t>(*at_ <= '9' ? *at_ - '0' : *at_ - 'A' + 10);
      if (*at_ != '_') return std::nullopt;
      index = n + 1;
    }
    ++at_;
    if (index >= subs_.size()) return std::nullopt;
    return subs_[index];
  }

  // <length> <identifier>
  std::optional<std::string> Source() {
    size_t length = 0;
    if (*at_ < '1' || *at_ > '9') return std::nullopt;
    while (*at_ >= '0' && *at_ <= '9') {
      length = length * 10 + static_cast<size_t>(*at_++ - '0');
      if (length > 4096) return std::nullopt;
    }
    if (std::strlen(at_) < length) return std::nullopt;
    std::string id(at_, length);
    at_ += length;
    if (id.rfind("_GLOBAL__N", 0) == 0) return "(anonymous namespace)";
    return id;
  }

  bool Accept(const char* s) {
    const size_t n = std::strlen(s);
    if (std::strncmp(at_, s, n) != 0) return false;
    at_ += n;
    return true;
  }

  static const char* Builtin(char c) {
    switch (c) {
      case 'v': return "void";
      case 'b': return "bool";
      case 'c': return "char";
      case 'a': return "signed char";
      case 'h': return "unsigned char";
      case 's': return "short";
      case 't': return "unsigned short";
      case 'i': return "int";
      case 'j': return "unsigned int";
      case 'l': return "long";
      case 'm': return "unsigned long";
      case 'x': return "long long";
      case 'y': return "unsigned long long";
      case 'f': return "float";
      case 'd': return "double";
      default: return nullptr;
    }
  }

  const char* at_;
  std::vector<std::string> subs_;
};

}  // namespace

namespace Detail {
std::optional<std::string> ReadTypeName(const char* mangled) { return TypeNameReader(mangled).Read(); }
}  // namespace Detail

std::string TypeNameOf(const std::type_info& type) {
#ifdef __EMSCRIPTEN__
  // The browser's download leaves the general demangler out: the game's own types read the same.
  return Detail::ReadTypeName(type.name()).value_or(type.name());
#else
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
#endif
}

}  // namespace Platform
