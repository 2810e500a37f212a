#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/assets/nrbf/Graph.h"
#include "engine/core/Result.h"

namespace engine::nrbf {

/// Decodes one binary object stream (header, records, message end) into a graph. Every reference is
/// checked to name an object of the stream and the graph reachable from the root to have no cycle.
/// Bad input fails with "<fileName>: byte <offset>: <what was wrong>"; the reader never reads past
/// `bytes` and sizes what it allocates by the bytes that are left.
Result<Graph> ReadStream(std::span<const std::uint8_t> bytes, std::string_view fileName);

}  // namespace engine::nrbf
