#pragma once
// Handles to scene objects and components. A handle names a slot in the engine's table of live things
// together with the slot's generation; once the target is destroyed the generation moves on and every
// handle to it reads as none. Components keep handles, never raw pointers, to anything they do not own.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace hc {

class Object;
class Component;

struct SlotId {
  uint32_t index = 0;
  uint32_t gen = 0;
  bool operator==(const SlotId&) const = default;
};

class LiveTable {
 public:
  SlotId add(void* ptr) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    slots_[index].ptr = ptr;
    return {index, slots_[index].gen};
  }
  void remove(SlotId id) {
    if (id.index >= slots_.size() || slots_[id.index].gen != id.gen) return;
    slots_[id.index].ptr = nullptr;
    ++slots_[id.index].gen;
    free_.push_back(id.index);
  }
  void* get(SlotId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.gen == id.gen ? s.ptr : nullptr;
  }

 private:
  struct Slot {
    void* ptr = nullptr;
    uint32_t gen = 1;  // a default SlotId (gen 0) never matches
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const LiveTable* table, SlotId id) : table_(table), id_(id) {}
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Handle(const Handle<U>& other)
      : table_(other.table()), id_(other.id()) {}

  T* get() const {
    if (!table_) return nullptr;
    void* p = table_->get(id_);
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, Object>)
      return static_cast<Object*>(p);
    else
      return static_cast<T*>(static_cast<Component*>(p));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return id_ == o.id_ && (table_ == o.table_ || id_.gen == 0); }

  const LiveTable* table() const { return table_; }
  SlotId id() const { return id_; }

 private:
  const LiveTable* table_ = nullptr;
  SlotId id_{};
};

using ObjectHandle = Handle<Object>;

}  // namespace hc
