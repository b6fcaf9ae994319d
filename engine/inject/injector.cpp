/*
 * Looks up bound instances by type and id, falling back from an injector to its parent, and logs a
 * warning when a logged lookup finds nothing.
 */
#include "engine/inject/injector.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/log/log.h"

namespace engine {

std::string DemangledTypeName(const std::type_info& t) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter; if demangling
  // fails, the raw type name is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(t.name());
}

void* Injector::Find(const std::type_info& t, std::string_view id) const {
  auto it = bindings_.find({std::type_index(t), std::string(id)});
  if (it != bindings_.end()) return it->second;
  return parent_ ? parent_->Find(t, id) : nullptr;
}

void* Injector::ResolveRaw(const std::type_info& t, std::string_view id) const {
  void* p = Find(t, id);
  if (!p) {
    Log::Warningf("[ Injector ] no binding for {}{}{} asked by {}", DemangledTypeName(t), id.empty() ? "" : " id ", id,
                  asker_ ? asker_() : std::string("(unknown)"));
  }
  return p;
}

}  // namespace engine
