/*
 * Finds and adds graph nodes by object id, and compares values. Nodes sit in one vector in the
 * order they were added; the dense tables and the map hold positions in it, not pointers, so they
 * stay valid as it grows. A pointer from Find must not be kept across an add, which may move the
 * nodes.
 */
#include "engine/assets/nrbf/Graph.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine::nrbf {

bool Value::operator==(const Value& other) const {
  if (kind_ != other.kind_) return false;
  switch (kind_) {
    case Kind::Null:
      return true;
    case Kind::Reference:
      return ref_ == other.ref_;
    case Kind::Primitive:
      break;
  }
  if (type_ != other.type_) return false;
  switch (type_) {
    case PrimitiveType::Single:
      // Bit for bit: NaNs with the same payload are equal, 0 and -0 are not.
      return std::memcmp(&float_, &other.float_, sizeof float_) == 0;
    default:
      // Integers, Doubles and Decimal indexes fill the union's eight bytes, so one integer compare
      // covers them. A Single writes four, hence its own case.
      return unsigned_ == other.unsigned_;
  }
}

const Value* ClassObject::Member(std::string_view name) const {
  int i = layout ? layout->Find(name) : -1;
  if (i < 0 || static_cast<std::size_t>(i) >= values.size()) return nullptr;
  return &values[static_cast<std::size_t>(i)];
}

// Ids already taken through AddWithId are skipped: with 1 and 2 in use, the first Insert gives 3.
std::int32_t Graph::Insert(decltype(Node::body) body) {
  while (Find(nextId_)) ++nextId_;
  Node node;
  node.id = nextId_++;
  node.body = std::move(body);
  std::int32_t id = node.id;
  AddWithId(std::move(node));
  return id;
}

std::size_t* Graph::DenseSlot(std::int32_t id, bool grow) {
  // Id 0 belongs to neither table and the smallest int32 cannot be negated, so both go to the map.
  if (id == 0 || id == std::numeric_limits<std::int32_t>::min()) return nullptr;
  std::vector<std::size_t>& dense = id > 0 ? positive_ : negative_;
  auto at = static_cast<std::size_t>(id > 0 ? id : -id);
  if (at < dense.size()) return &dense[at];
  // Grow only while ids stay near the node count, so a hostile id cannot make a huge vector.
  if (!grow || at > 2 * nodes_.size() + 4096) return nullptr;
  dense.resize(std::max(at + 1, dense.size() * 2), 0);
  return &dense[at];
}

std::int32_t Graph::Add(ClassObject object) { return Insert(std::move(object)); }
std::int32_t Graph::Add(ArrayObject array) { return Insert(std::move(array)); }
std::int32_t Graph::Add(StringObject string) { return Insert(std::move(string)); }

bool Graph::AddWithId(Node node) {
  if (Find(node.id)) return false;
  if (std::size_t* slot = DenseSlot(node.id, true)) {
    *slot = nodes_.size() + 1;
  } else {
    index_.emplace(node.id, nodes_.size());
  }
  nodes_.push_back(std::move(node));
  return true;
}

const std::string& Graph::DecimalText(const Value& v) const {
  static const std::string kNone;
  auto i = static_cast<std::size_t>(v.decimalIndex());
  return i < decimals.size() ? decimals[i] : kNone;
}

const Node* Graph::Find(std::int32_t id) const { return const_cast<Graph*>(this)->Find(id); }

Node* Graph::Find(std::int32_t id) {
  // An empty slot does not settle it: an id put in the map early may later fall inside a grown
  // table, so the map is asked too.
  if (std::size_t* slot = DenseSlot(id, false); slot && *slot) return &nodes_[*slot - 1];
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &nodes_[it->second];
}

}  // namespace engine::nrbf
