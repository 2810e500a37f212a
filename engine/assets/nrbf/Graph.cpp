#include "engine/assets/nrbf/Graph.h"

#include <bit>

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
      return std::bit_cast<std::uint32_t>(float_) == std::bit_cast<std::uint32_t>(other.float_);
    default:
      return unsigned_ == other.unsigned_;
  }
}

const Value* ClassObject::Member(std::string_view name) const {
  int i = layout ? layout->Find(name) : -1;
  if (i < 0 || static_cast<std::size_t>(i) >= values.size()) return nullptr;
  return &values[static_cast<std::size_t>(i)];
}

std::int32_t Graph::Insert(decltype(Node::body) body) {
  while (index_.count(nextId_)) ++nextId_;
  Node node;
  node.id = nextId_++;
  node.body = std::move(body);
  std::int32_t id = node.id;
  AddWithId(std::move(node));
  return id;
}

std::int32_t Graph::Add(ClassObject object) { return Insert(std::move(object)); }
std::int32_t Graph::Add(ArrayObject array) { return Insert(std::move(array)); }
std::int32_t Graph::Add(StringObject string) { return Insert(std::move(string)); }

bool Graph::AddWithId(Node node) {
  if (!index_.emplace(node.id, nodes_.size()).second) return false;
  nodes_.push_back(std::move(node));
  return true;
}

const std::string& Graph::DecimalText(const Value& v) const {
  static const std::string kNone;
  auto i = static_cast<std::size_t>(v.decimalIndex());
  return i < decimals.size() ? decimals[i] : kNone;
}

const Node* Graph::Find(std::int32_t id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &nodes_[it->second];
}

Node* Graph::Find(std::int32_t id) {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &nodes_[it->second];
}

}  // namespace engine::nrbf
