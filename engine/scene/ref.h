// Weak handles to scene objects and components.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// Base of everything a Ref can point at: carries a life token that expires
// when the object is destroyed, and a stable id for deterministic ordering.
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  uint64_t instanceId() const { return instanceId_; }
  const std::weak_ptr<const void>& lifeToken() const { return weakLife_; }

 private:
  std::shared_ptr<const void> life_;
  std::weak_ptr<const void> weakLife_;
  uint64_t instanceId_;
};

// Reads as empty once its object has been destroyed. Keep raw pointers only
// within one call; keep Refs across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit, like a pointer
  Ref(T* p) : ptr_(p), life_(p ? static_cast<const Object*>(p)->lifeToken() : std::weak_ptr<const void>{}) {}  // NOLINT
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

  T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace engine
