/*
 * Reads a serialized generic list as a view of its backing array, cut to the stored size. The span
 * points into the graph's own items, so it is valid only while that array node stays in place and
 * unchanged.
 */
#include "engine/assets/nrbf/ListView.h"

namespace engine::nrbf {

Result<std::span<const Value>> ListItems(const Graph& graph, const ClassObject& list) {
  using R = Result<std::span<const Value>>;
  const Value* items = list.Member("_items");
  const Value* size = list.Member("_size");
  if (!items || !size) return R::Fail("list has no '_items' or '_size' member");
  if (!size->isPrimitive() || size->type() != PrimitiveType::Int32)
    return R::Fail("list '_size' is not an Int32");
  std::int64_t count = size->asSigned();
  if (count < 0) return R::Fail("list '_size' is negative (" + std::to_string(count) + ")");
  // A list without a backing array is accepted only when its size is 0.
  if (items->isNull()) {
    if (count == 0) return std::span<const Value>();
    return R::Fail("list '_items' is null but '_size' is " + std::to_string(count));
  }
  const Node* node = items->isReference() ? graph.Find(items->ref()) : nullptr;
  const ArrayObject* array = node ? node->asArray() : nullptr;
  if (!array || array->lengths.size() != 1) return R::Fail("list '_items' is not a one-dimensional array");
  // Spare capacity is fine, a short array is not: size 3 with 4 items gives the first 3, while
  // size 5 fails. The sign check above makes this cast exact.
  if (static_cast<std::size_t>(count) > array->items.size()) {
    return R::Fail("list '_size' " + std::to_string(count) + " exceeds its " +
                   std::to_string(array->items.size()) + " items");
  }
  return std::span<const Value>(array->items.data(), static_cast<std::size_t>(count));
}

std::string ListClassName(const std::string& element) {
  return "System.Collections.Generic.List`1[[" + element + "]]";
}

}  // namespace engine::nrbf
