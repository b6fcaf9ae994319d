// The SDK's callback lists (OnHalcyxInitialized, the ad manager's before and
// after callbacks). Every add, remove and call happens on the main thread:
// service threads reach the SDK only through the dispatcher, so the lists
// need no lock. A call walks a snapshot, so a callback may add or remove
// callbacks (itself included) while the list runs.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Pellam {

template <class... Args>
class Callbacks {
 public:
  using Fn = std::function<void(Args...)>;
  // A handle for Remove.
  uint64_t Add(Fn fn) {
    entries_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void Remove(uint64_t id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->id == id) {
        entries_.erase(it);
        return;
      }
  }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot)
      if (e.fn) e.fn(args...);
  }
  // Fires once and clears: callbacks added while it runs wait for the next time.
  void InvokeAndClear(Args... args) {
    std::vector<Entry> snapshot = std::move(entries_);
    entries_.clear();
    for (const Entry& e : snapshot)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    uint64_t id;
    Fn fn;
  };
  std::vector<Entry> entries_;
  uint64_t lastId_ = 0;
};

}  // namespace Pellam
