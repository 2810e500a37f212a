#pragma once
// Fur-layout authoring: walks a model's strand nodes and produces the fur records of its layout file.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "game/boot/tables/FurInfoCfg.h"

namespace Table {

using MeshTest = std::function<bool(const engine::GameObject&)>;

/// True when the node has a component whose type name ends with "MeshRenderer" or "MeshFilter".
bool CarriesMesh(const engine::GameObject& node);

struct AuthoredFurLayout {
  std::vector<FurInfo> furs;
  std::vector<std::string> log;  // the parent node of every strand, in walk order
};

/// The fur records of every active mesh-carrying node at or below `tool` (depth first, parents before
/// children) whose name is at least 6 characters long and starts with "Visual". A strand under a
/// "bei_" or "qita_" node is in group mode: posed locally under that group node, whose own 'p' record
/// is put at the front the first time it is met (so group records come first, latest found first).
/// Other strands are posed in their grandparent's space. Fails naming the strand when it lacks the
/// nodes its record needs.
engine::Result<AuthoredFurLayout> AuthorFurLayout(const engine::GameObject& tool,
                                                  const MeshTest& carriesMesh = CarriesMesh);

/// Writes the layout as "<folder>/<name>.bytes", replacing any existing file only once the new one is
/// complete, and returns the line
/// "<path>,fur:<record count>".
engine::Result<std::string> WriteFurLayout(const std::vector<FurInfo>& furs,
                                           const std::filesystem::path& folder, const std::string& name);

}  // namespace Table
