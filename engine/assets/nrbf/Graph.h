#pragma once
// A decoded object graph: nodes (class objects, arrays, strings) keyed by object id, and a root.
// Members and elements refer to other nodes by id, so shared instances stay shared.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/assets/nrbf/Types.h"
#include "engine/assets/nrbf/Value.h"

namespace engine::nrbf {

struct ClassObject {
  std::shared_ptr<const ClassLayout> layout;
  std::vector<Value> values;  // one per member, in layout order
  bool valueType = false;     // written inline where it is used (structs)

  /// The value of the member named `name`, or null when the class has no such member.
  const Value* Member(std::string_view name) const;
};

struct ArrayObject {
  ArrayShape shape = ArrayShape::Single;
  std::vector<std::int32_t> lengths{0};
  std::vector<std::int32_t> lowerBounds;  // offset shapes only
  MemberType element;
  std::vector<Value> items;  // row-major
};

struct StringObject {
  std::string text;  // UTF-8
};

struct Node {
  std::int32_t id = 0;
  std::size_t offset = 0;  // where its record starts in the stream it was read from
  std::variant<ClassObject, ArrayObject, StringObject> body;

  const ClassObject* asClass() const { return std::get_if<ClassObject>(&body); }
  const ArrayObject* asArray() const { return std::get_if<ArrayObject>(&body); }
  const StringObject* asString() const { return std::get_if<StringObject>(&body); }
};

class Graph {
 public:
  /// Adds a node with a new id and returns that id.
  std::int32_t Add(ClassObject object);
  std::int32_t Add(ArrayObject array);
  std::int32_t Add(StringObject string);
  /// Adds a node with the given id; false if the id is taken.
  bool AddWithId(Node node);

  /// The node with this id, or null.
  const Node* Find(std::int32_t id) const;
  Node* Find(std::int32_t id);
  const Node* root() const { return Find(rootId); }
  const std::vector<Node>& nodes() const { return nodes_; }

  /// The text of a Decimal value, or "" for an index the graph does not have.
  const std::string& DecimalText(const Value& v) const;

  std::int32_t rootId = 0;
  std::vector<std::string> decimals;  // texts of the Decimal values

 private:
  std::int32_t Insert(decltype(Node::body) body);
  // Index of a node by id. Streams number objects densely from 1 (value types from -1), so small ids
  // live in two vectors (index + 1, 0 = none) and only scattered ones in the map.
  std::size_t* DenseSlot(std::int32_t id, bool grow);
  std::vector<Node> nodes_;
  std::vector<std::size_t> positive_, negative_;
  std::unordered_map<std::int32_t, std::size_t> index_;
  std::int32_t nextId_ = 1;
};

}  // namespace engine::nrbf
