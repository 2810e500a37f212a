#pragma once
#include <cstdint>
#include <vector>

#include "engine/assets/nrbf/Graph.h"
#include "engine/core/Result.h"

namespace engine::nrbf {

/// Encodes a graph as one binary object stream in the shape the platform's serializer writes: the
/// root first, then referenced objects in the order they were first met; strings inline where first
/// used and referenced after; value-type objects inline where first used; a class layout declared once and
/// referred back to after; null runs as one record; libraries declared before their first use.
/// Object ids are renumbered. Fails naming the node when the graph is inconsistent (a missing
/// reference, a primitive member holding a non-primitive, an element count that does not match).
Result<std::vector<std::uint8_t>> WriteStream(const Graph& graph);

}  // namespace engine::nrbf
