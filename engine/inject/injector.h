// Binds single instances by type, optionally under a string id, and hands them
// to components in their OnInject before any onCreate.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

std::string DemangledTypeName(const std::type_info& t);

class Injector {
 public:
  explicit Injector(const Injector* parent = nullptr) : parent_(parent) {}

  template <class T>
  void Bind(T* instance) {
    bindings_[{std::type_index(typeid(T)), std::string()}] = const_cast<void*>(static_cast<const void*>(instance));
  }
  template <class T>
  void Bind(std::string_view id, T* instance) {
    bindings_[{std::type_index(typeid(T)), std::string(id)}] = const_cast<void*>(static_cast<const void*>(instance));
  }
  template <class T>
  bool HasBinding(std::string_view id = {}) const {
    return Find(typeid(T), id) != nullptr;
  }
  // Logs a missing binding with the type and the asking component.
  template <class T>
  T* Resolve() const {
    return static_cast<T*>(ResolveRaw(typeid(T), {}));
  }
  template <class T>
  T* Resolve(std::string_view id) const {
    return static_cast<T*>(ResolveRaw(typeid(T), id));
  }
  // A lookup that is allowed to fail silently.
  template <class T>
  T* TryResolve(std::string_view id = {}) const {
    return static_cast<T*>(Find(typeid(T), id));
  }

  // Who is being injected right now, for the log line of a missing binding:
  // described only when one is missing (a scene injects thousands of
  // components, nearly all of them finding everything). Empty: unknown.
  void SetAsker(std::function<std::string()> describe) { asker_ = std::move(describe); }
  void Clear() { bindings_.clear(); }

 private:
  void* Find(const std::type_info& t, std::string_view id) const;
  void* ResolveRaw(const std::type_info& t, std::string_view id) const;

  const Injector* parent_;
  std::map<std::pair<std::type_index, std::string>, void*> bindings_;
  std::function<std::string()> asker_;
};

}  // namespace engine
