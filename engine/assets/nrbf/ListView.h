#pragma once
#include <span>
#include <string>

#include "engine/assets/nrbf/Graph.h"
#include "engine/core/Result.h"

namespace engine::nrbf {

/// The live elements of a generic list object (members "_items", an array, and "_size"): the first
/// `_size` items of `_items`, which may be longer. Fails saying what is missing or out of range.
Result<std::span<const Value>> ListItems(const Graph& graph, const ClassObject& list);

/// The declared name of a generic list of `element` ("System.Collections.Generic.List`1[[<element>]]").
std::string ListClassName(const std::string& element);

}  // namespace engine::nrbf
