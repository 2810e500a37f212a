/*
 * Keeps the table that turns object ids into pointers. Constructing an Object claims a slot,
 * reusing the most recently freed one first, and destroying it empties the slot and advances its
 * generation. Lookup needs both index and generation to match.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a zero index is always null
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
};

Table& GetTable() {
  static Table table;
  return table;
}

}  // namespace

ObjectId HandleTable::Register(Object* object) {
  auto& t = GetTable();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = object;
  ++t.live;
  return ObjectId{index, t.slots[index].generation};
}

void HandleTable::Unregister(ObjectId id) {
  auto& t = GetTable();
  assert(Lookup(id) != nullptr);
  Slot& slot = t.slots[id.index];
  slot.object = nullptr;
  // Zero is skipped on wrap-around because it marks a null id. If slot 3 is freed at generation 1,
  // it becomes 2, so the old id {3, 1} no longer matches.
  if (++slot.generation == 0) slot.generation = 1;
  t.freeList.push_back(id.index);
  --t.live;
}

Object* HandleTable::Lookup(ObjectId id) {
  auto& t = GetTable();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t HandleTable::LiveCount() { return GetTable().live; }

Object::Object() : id_(HandleTable::Register(this)) {}

// Runs after derived destructors, so handles still resolve during them.
Object::~Object() { HandleTable::Unregister(id_); }

}  // namespace engine
