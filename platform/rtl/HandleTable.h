#pragma once
// Handles are small integers below 2^31: a slot index in the low 20 bits and a generation in the
// bits above it, so a handle of a freed object does not name the object that reuses its slot.
// Zero is never a valid handle.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kx {

template <typename T> class HandleTable {
public:
  static constexpr std::uint32_t kIndexBits = 20;
  static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
  static constexpr std::uint32_t kGenerationLimit = 1u << 10; // keeps handles below 2^30

  // Adds an object and answers its handle number (never 0).
  std::uint32_t Add(std::shared_ptr<T> AObject) {
    std::lock_guard lock(FMutex);
    std::uint32_t index;
    if (!FFree.empty()) {
      index = FFree.back();
      FFree.pop_back();
    } else {
      index = static_cast<std::uint32_t>(FSlots.size());
      if (index > kIndexMask) return 0;
      FSlots.push_back({});
    }
    Slot& slot = FSlots[index];
    slot.Object = std::move(AObject);
    return Encode(index, slot.Generation);
  }

  // The object of a live handle, else null.
  std::shared_ptr<T> Find(std::uint32_t AHandle) const {
    std::lock_guard lock(FMutex);
    const Slot* slot = Lookup(AHandle);
    return slot ? slot->Object : nullptr;
  }

  // Removes a live handle and answers its object (null when the handle was not live).
  std::shared_ptr<T> Remove(std::uint32_t AHandle) {
    std::lock_guard lock(FMutex);
    Slot* slot = const_cast<Slot*>(Lookup(AHandle));
    if (!slot) return nullptr;
    std::shared_ptr<T> object = std::move(slot->Object);
    slot->Object.reset();
    slot->Generation = (slot->Generation + 1) % kGenerationLimit;
    FFree.push_back((AHandle & kIndexMask) - 1);
    return object;
  }

  // Calls AFunc(handle, object) for every live handle, in slot order, on a snapshot.
  template <typename F> void ForEach(F&& AFunc) const {
    std::vector<std::pair<std::uint32_t, std::shared_ptr<T>>> live;
    {
      std::lock_guard lock(FMutex);
      for (std::uint32_t i = 0; i < FSlots.size(); ++i)
        if (FSlots[i].Object) live.emplace_back(Encode(i, FSlots[i].Generation), FSlots[i].Object);
    }
    for (auto& [handle, object] : live) AFunc(handle, object);
  }

  std::size_t Count() const {
    std::lock_guard lock(FMutex);
    return FSlots.size() - FFree.size();
  }

private:
  struct Slot {
    std::shared_ptr<T> Object;
    std::uint32_t Generation = 0;
  };

  // Slot 0 with generation 0 would be handle 0; indexes are stored plus one to avoid it.
  static std::uint32_t Encode(std::uint32_t AIndex, std::uint32_t AGeneration) {
    return (AGeneration << kIndexBits) | (AIndex + 1);
  }
  const Slot* Lookup(std::uint32_t AHandle) const {
    std::uint32_t stored = AHandle & kIndexMask;
    if (stored == 0) return nullptr;
    std::uint32_t index = stored - 1;
    if (index >= FSlots.size()) return nullptr;
    const Slot& slot = FSlots[index];
    if (!slot.Object || slot.Generation != (AHandle >> kIndexBits)) return nullptr;
    return &slot;
  }

  mutable std::mutex FMutex;
  std::vector<Slot> FSlots;
  std::vector<std::uint32_t> FFree;
};

} // namespace kx
