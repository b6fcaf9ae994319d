// Event lists carrying one value, for components that let the scene or other
// code react without a typed dependency (the rifle rewards use them).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Orvo {

template <class T>
class ValueEvent {
 public:
  void AddListener(std::function<void(T)> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Walks a copy, so a listener may add or remove listeners.
  void Invoke(T value) const {
    const auto snapshot = listeners_;
    for (const auto& l : snapshot)
      if (l) l(value);
  }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::function<void(T)>> listeners_;
};

using BoolEvent = ValueEvent<bool>;
using IntEvent = ValueEvent<int>;

}  // namespace Orvo
