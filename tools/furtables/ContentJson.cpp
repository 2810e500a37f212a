/*
 * Loads content files as JSON and turns a missing or malformed one into a line of the problem list
 * its caller owns, so a check can go on without exceptions. Walk visits a tree node by node, and
 * Component and Fields pick out what a visitor needs from each.
 */
#include "tools/furtables/ContentJson.h"

#include <fstream>

namespace furtables {

using nlohmann::json;

// The pointer refers into `node`, so it is valid only while that JSON lives unchanged.
const json* Component(const json& node, const std::string& type) {
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (const json& c : *it) {
    if (c.is_object() && c.value("type", std::string()) == type) return &c;
  }
  return nullptr;
}

json Fields(const json* component) {
  return component ? component->value("fields", json::object()) : json::object();
}

std::optional<json> ContentFiles::Load(const std::string& address, const std::string& what) {
  std::ifstream in(root_ / address);
  if (!in) {
    problems_.push_back(what + " '" + address + "' not found");
    return std::nullopt;
  }
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    problems_.push_back(what + " '" + address + "' is not valid JSON");
    return std::nullopt;
  }
  return j;
}

void ContentFiles::Problem(const std::string& address, const std::string& text) {
  problems_.push_back(address + ": " + text);
}

void ContentFiles::Walk(const json& node, const std::function<void(const json&)>& visit, bool placed,
                        int depth) const {
  // Prefabs nest a bounded number of levels; a deeper (or looping) placement is the prefab check's.
  if (!node.is_object() || depth > 64) return;
  visit(node);
  // With `placed`, the prefab's tree is visited before the node's own children; an unopened or
  // malformed file parses to a discarded value and is skipped.
  if (auto p = node.find("prefab"); placed && p != node.end() && p->is_string()) {
    std::ifstream in(root_ / p->get<std::string>());
    json prefab = json::parse(in, nullptr, false);
    if (!prefab.is_discarded()) Walk(prefab, visit, placed, depth + 1);
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const json& child : *it) Walk(child, visit, placed, depth + 1);
  }
}

}  // namespace furtables
