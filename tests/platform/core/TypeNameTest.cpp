#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/core/TypeName.h"
#include "platform/core/World.h"

namespace TypeNameCases {
struct Plain {};
namespace Inner {
struct Deep {
  struct Nested {};
};
}  // namespace Inner
template <class A, class B>
struct Pair {};
template <int N>
struct Count {};
}  // namespace TypeNameCases

namespace {
struct Hidden {};
}  // namespace

struct Global {};
template <class T>
struct Box {};

namespace {

using namespace TypeNameCases;

std::string Demangled(const std::type_info& type) {
  int status = 0;
  char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && text ? text : "";
  std::free(text);
  return name;
}

// The browser reads type names without the general demangler: what it reads must be what the desktop's
// demangler writes, since names of objects and their hashes come from them.
TEST(TypeName, TheBrowsersReaderWritesWhatTheDemanglerWrites) {
  const std::type_info* read[] = {&typeid(int),
                                  &typeid(Global),
                                  &typeid(Plain),
                                  &typeid(Inner::Deep::Nested),
                                  &typeid(Hidden),
                                  &typeid(Box<Global>),
                                  &typeid(Box<unsigned long long>),
                                  &typeid(Pair<Plain, Inner::Deep>),
                                  &typeid(Pair<Inner::Deep::Nested, Inner::Deep::Nested>),
                                  &typeid(Pair<Pair<Plain, Plain>, Count<-3>>),
                                  &typeid(Pair<Count<3>, Count<3>>),
                                  &typeid(Box<Box<Hidden>>),
                                  &typeid(Platform::World)};
  for (const std::type_info* t : read) {
    SCOPED_TRACE(t->name());
    EXPECT_EQ(Platform::Detail::ReadTypeName(t->name()).value_or("(nothing)"), Demangled(*t));
  }
  // Other names it gives up on (TypeNameOf then keeps the compiler's name), but it never misreads them.
  struct Local {};
  const std::type_info* others[] = {&typeid(int*),  &typeid(void (*)(int)),     &typeid(std::string),
                                    &typeid(Local), &typeid(Box<const Plain*>), &typeid(Count<3>[2])};
  for (const std::type_info* t : others) {
    SCOPED_TRACE(t->name());
    const auto name = Platform::Detail::ReadTypeName(t->name());
    if (name) {
      EXPECT_EQ(*name, Demangled(*t));
    }
  }
  for (const char* broken : {"", "N", "N4GameE3", "N4Game", "9Short", "S_", "NS_3FooE", "3FooILi", "3FooI"})
    EXPECT_FALSE(Platform::Detail::ReadTypeName(broken)) << broken;
}

}  // namespace
