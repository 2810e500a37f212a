#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>

#include "engine/assets/nrbf/Graph.h"
#include "engine/core/Result.h"

namespace engine::nrbf {

/// The graph below the root as JSON: class objects as objects keyed by member name, generic lists as
/// arrays of their first `_size` items, other arrays as (nested) arrays, null as null, strings as
/// strings, a Char as a one-character string, Decimal as its text, floats as the shortest number that
/// reads back as the same float (NaN and infinities as "NaN", "Infinity", "-Infinity"). A shared
/// object appears wherever it is used; output beyond `maxValues` values fails instead of growing.
Result<nlohmann::ordered_json> GraphToJson(const Graph& graph, std::size_t maxValues = 50'000'000);

/// A float as a JSON value that reads back as exactly that float.
nlohmann::ordered_json FloatToJson(float f);

}  // namespace engine::nrbf
