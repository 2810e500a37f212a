#pragma once
// Prefabs (.prefab) and scenes (.scene) are JSON object trees checked against the component registry:
//   {"name": "Runner", "tag": "Player", "layer": "Player", "active": true,
//    "position": [0, 1, 0], "rotation": {"euler": [0, 90, 0]}, "scale": [1, 1, 1],
//    "components": [{"type": "Spinner", "enabled": true, "fields": {"speed": 2, "target": "Body/Head"}}],
//    "children": [ ...objects... ]}
// An object may instead be {"prefab": "groups/g_corner_l.prefab", ...} to place a copy of another prefab
// (name, tag, layer, active and pose override it; its own children and components are added).
// A scene file is {"objects": [ ...root objects... ]}. Object references are paths from the file's
// root ("." is a prefab's root; in a scene the first name is a root object's); templates are
// {"asset": "address.prefab"}. Errors name the file, the object path and the field. Objects nest at most
// kMaxObjectDepth levels, placed prefabs included, so no walk over a tree can exhaust the stack.
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Result.h"

namespace engine {

class World;
class Scene;

/// The deepest an object may sit in a scene or prefab (a root is at depth 1).
constexpr int kMaxObjectDepth = 256;

/// Registers the ".prefab" loader with the catalogue, makes the world load scenes through it and lends
/// it to the world as its current catalogue.
/// The catalogue must outlive the world's use of it.
void InstallContentLoaders(World& world, AssetCatalogue& catalogue);

/// Builds the objects of a scene file into `scene` (objects stay inactive until the scene is live).
Status BuildSceneFromFile(World& world, AssetCatalogue& catalogue, Scene& scene, const std::string& address);

/// Reads and parses a JSON file of the catalogue; a syntax error names the address, line and column.
Result<nlohmann::json> ParseJsonAsset(AssetCatalogue& catalogue, const std::string& address);

/// Line and column (1-based) of a byte offset in `text`, for messages.
std::string DescribeOffset(std::string_view text, std::size_t offset);

}  // namespace engine
