/*
 * Turns JSON prefab and scene files into GameObject trees in two passes. BuildObject first creates
 * objects and components recursively, checking keys and values as it goes, and queues each
 * component's fields; ApplyFields then works through the queue, so a field can refer to an object
 * that appears later in the file. The queue points into the parsed JSON, which therefore has to
 * stay alive and unchanged until ApplyFields returns. Prefabs are built in the world's template
 * scene and wrapped in a PrefabAsset, while scene files are built directly into the scene they are
 * given. The first error ends a build.
 */
#include "engine/assets/ContentLoader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/BytesAsset.h"
#include "engine/assets/Prefab.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// A component whose fields are applied once every object of the file exists.
struct PendingFields {
  Component* component;
  // Not owned: points at the "fields" object inside the parsed document held by the function that
  // started the build.
  const Json* fields;
  // Message prefix naming file, object and component, stored because the object path is no longer
  // at hand when the fields are applied.
  std::string where;
};

// Builds the object trees of one file.
class TreeBuilder {
 public:
  TreeBuilder(World& world, AssetCatalogue& catalogue, Scene& scene, std::string file)
      : world_(world), catalogue_(catalogue), scene_(scene), file_(std::move(file)) {}

  // `path` is the parent's path, empty for a root, and `parent` is null for a root. On failure the
  // objects already made stay in place; a caller that wants them gone calls DiscardAll.
  Result<GameObject*> BuildObject(const Json& node, Transform* parent, const std::string& path,
                                  int depth = 1) {
    // Tested before anything is created or recursed into: with a limit of 256, an object at depth
    // 256 is built and its child at 257 is refused.
    if (depth > kMaxObjectDepth) {
      return Fail(Shortened(path), "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    }
    // Everything below relies on this: `node` is const, and a const JSON object must not be
    // indexed with a missing key, so each lookup also sits behind contains().
    if (!node.is_object())
      return Fail(path, "an object entry must be a JSON object, got " + detail::JsonKind(node));
    std::string name = "GameObject";
    const bool named = node.contains("name");
    if (named) {
      if (!node["name"].is_string()) return Fail(Join(path, name), "\"name\" must be a string");
      name = node["name"].get<std::string>();
    }
    // The template is loaded and measured before the object is created, so a bad address or too
    // tall a prefab fails without leaving a half-made copy.
    GameObject* tmpl = nullptr;
    if (node.contains("prefab")) {
      if (!node["prefab"].is_string()) return Fail(Join(path, name), "\"prefab\" must be a string address");
      auto loaded = LoadTemplate(node["prefab"].get<std::string>());
      if (!loaded) return Fail(Join(path, name), loaded.error());
      tmpl = loaded.value();
      if (!named) name = tmpl->name();  // messages and paths use the name the object will have
      // The template's root takes this object's own level, hence the minus one. At depth 250 a
      // template 7 levels high ends at 249 + 7 = 256 and fits; one of 8 levels reaches 257 and is
      // refused.
      if (depth - 1 + Height(*tmpl) > kMaxObjectDepth) {
        return Fail(Shortened(Join(path, name)), "prefab '" + node["prefab"].get<std::string>() +
                                                     "' placed here nests objects deeper than " +
                                                     std::to_string(kMaxObjectDepth) + " levels");
      }
    }
    const std::string here = Join(path, name);
    static const std::set<std::string> kKeys = {"name",       "tag",      "layer", "active",
                                                "position",   "rotation", "euler", "scale",
                                                "components", "children", "prefab"};
    // A misspelt key is an error rather than being silently ignored, and it is caught before the
    // object exists.
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (!kKeys.count(it.key())) return Fail(here, "unknown key '" + it.key() + "'");
    }

    GameObject* go = nullptr;
    if (tmpl) {
      if (parent) {
        go = world_.Instantiate(*tmpl, parent);
      } else {
        // Straight into the scene being built, where nothing wakes until it is complete.
        go = world_.InstantiateIn(*tmpl, scene_);
      }
      go->SetName(name);
    } else {
      go = parent ? world_.CreateGameObject(name, parent) : world_.CreateGameObjectIn(scene_, name);
    }
    // Recorded before the checks below, which can still fail, so DiscardAll can find the object.
    // Children are not listed, since they go with their root.
    if (!parent) madeRoots_.push_back(go);

    if (node.contains("tag")) {
      if (!node["tag"].is_string()) return Fail(here, "\"tag\" must be a string");
      go->SetTag(node["tag"].get<std::string>());
    }
    if (node.contains("layer")) {
      // A value that is neither a string nor an integer becomes -1 and fails the range check, so
      // 2.0 is refused although 2 is accepted. 4294967297 stays out of range here, where a 32-bit
      // read would turn it into 1.
      const Json& l = node["layer"];
      // Read wide: a narrowing read would wrap a huge number into the valid range.
      long long layer = l.is_string()           ? Layers::NameToLayer(l.get<std::string>())
                        : l.is_number_integer() ? l.get<long long>()
                                                : -1;
      if (layer < 0 || layer >= Layers::kCount) return Fail(here, "unknown layer " + l.dump());
      go->SetLayer(static_cast<int>(layer));
    }
    if (node.contains("active")) {
      if (!node["active"].is_boolean()) return Fail(here, "\"active\" must be true or false");
      go->SetActive(node["active"].get<bool>());
    }
    // A context with no callbacks is enough, as pose values name no objects or assets. A pose key
    // that is absent leaves the object's current value alone, which is how a placed prefab keeps
    // its template's pose.
    ReadContext none;
    Transform& t = go->transform();
    if (node.contains("position")) {
      Vec3 p;
      if (auto s = FieldCodec<Vec3>::Read(p, node["position"], none); !s)
        return Fail(here, "position: " + s.error());
      t.SetLocalPosition(p);
    }
    if (node.contains("rotation") && node.contains("euler")) {
      return Fail(here, "give either \"rotation\" or \"euler\", not both");
    }
    if (node.contains("rotation") || node.contains("euler")) {
      Quat q;
      // The short form "euler": [0, 90, 0] is wrapped as {"euler": [0, 90, 0]}, so both spellings
      // go through the same Quat reader.
      Json r = node.contains("euler") ? Json{{"euler", node["euler"]}} : node["rotation"];
      if (auto s = FieldCodec<Quat>::Read(q, r, none); !s) return Fail(here, "rotation: " + s.error());
      t.SetLocalRotation(q);
    }
    if (node.contains("scale")) {
      Vec3 sc;
      if (auto s = FieldCodec<Vec3>::Read(sc, node["scale"], none); !s)
        return Fail(here, "scale: " + s.error());
      // A zero part flattens the object and everything under it out of the world for good.
      if (sc.x == 0 || sc.y == 0 || sc.z == 0)
        return Fail(here, "scale: " + node["scale"].dump() + " has a zero part");
      t.SetLocalScale(sc);
    }

    if (node.contains("components")) {
      const Json& comps = node["components"];
      if (!comps.is_array()) return Fail(here, "\"components\" must be a list");
      for (std::size_t i = 0; i < comps.size(); ++i) {
        if (auto s = BuildComponent(*go, comps[i], here, i); !s) return Result<GameObject*>::Fail(s.error());
      }
    }
    if (node.contains("children")) {
      const Json& children = node["children"];
      if (!children.is_array()) return Fail(here, "\"children\" must be a list");
      for (const Json& child : children) {
        // `here` becomes the child's parent path, so an error deep in the tree reports the whole
        // chain of names.
        auto c = BuildObject(child, &go->transform(), here, depth + 1);
        if (!c) return c;
      }
    }
    return go;
  }

  /// Applies every component's fields; `findObject` resolves paths of this file.
  Status ApplyFields(const std::function<GameObject*(const std::string&)>& findObject) {
    // The callbacks capture this builder and the caller's finder, and the context lives only for
    // this call. Loading an asset or template here can start another file's load, which uses a
    // TreeBuilder of its own.
    ReadContext ctx;
    ctx.findObject = findObject;
    ctx.loadAsset = [this](const std::string& address) { return catalogue_.LoadSync(address); };
    ctx.loadTemplate = [this](const std::string& address) { return LoadTemplate(address); };
    for (auto& p : pending_) {
      const TypeInfo& info = p.component->GetTypeInfo();
      // nlohmann::json keeps object keys sorted, so fields are applied in name order, not in the
      // order written in the file. Fields the file leaves out are not touched.
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        const FieldInfo* f = info.table.FindField(it.key());
        if (!f) return Status::Fail(p.where + ": unknown field '" + it.key() + "'");
        if (auto s = f->read(info.self(p.component), it.value(), ctx); !s) {
          return Status::Fail(p.where + ": field '" + it.key() + "': " + s.error());
        }
      }
    }
    return {};
  }

  /// Frees everything built so far (after an error; nothing built ever woke).
  void DiscardAll() {
    // ApplyFields must not be called after this, because pending_ still points at components of
    // the destroyed objects.
    for (GameObject* r : madeRoots_) world_.DestroyImmediate(r);
    madeRoots_.clear();
  }

  // The result is a plain pointer that does not keep the prefab loaded, so callers use it at once
  // and do not store it.
  Result<GameObject*> LoadTemplate(const std::string& address) {
    auto prefab = catalogue_.LoadAs<PrefabAsset>(address);
    if (!prefab) return Result<GameObject*>::Fail(prefab.error());
    if (!prefab.value()->root())
      return Result<GameObject*>::Fail("prefab '" + address + "' is no longer loaded");
    return prefab.value()->root();
  }

 private:
  static std::string Join(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "/" + name;
  }

  // A deep path keeps its first and last names, so the message stays one readable line.
  static std::string Shortened(const std::string& path) {
    // Finds the third slash from the front and the second from the back: "A/B/C/D/E/F/G" becomes
    // "A/B/C/.../F/G". With five names or fewer the two cuts meet or cross, and the path is
    // returned whole.
    std::size_t head = 0;
    for (int i = 0; i < 3 && head != std::string::npos; ++i) head = path.find('/', head + (i > 0));
    std::size_t tail = path.size();
    for (int i = 0; i < 2 && tail != std::string::npos && tail > 0; ++i) tail = path.rfind('/', tail - 1);
    if (head == std::string::npos || tail == std::string::npos || tail <= head) return path;
    return path.substr(0, head) + "/..." + path.substr(tail);
  }

  // Levels of a template's tree, counted without recursion.
  static int Height(const GameObject& root) {
    // A root without children has height 1, matching the depth count in BuildObject.
    int height = 0;
    std::vector<std::pair<const Transform*, int>> stack{{&root.transform(), 1}};
    while (!stack.empty()) {
      auto [t, level] = stack.back();
      stack.pop_back();
      height = std::max(height, level);
      for (const Transform* c : t->children()) stack.push_back({c, level + 1});
    }
    return height;
  }

  Result<GameObject*> Fail(const std::string& path, const std::string& what) {
    return Result<GameObject*>::Fail(file_ + ": object '" + path + "': " + what);
  }

  // Type and key checks come before AddComponent, so a refused type adds nothing. Field values are
  // only queued here; their names and contents are checked in ApplyFields.
  Status BuildComponent(GameObject& go, const Json& c, const std::string& here, std::size_t index) {
    std::string where = file_ + ": object '" + here + "': component #" + std::to_string(index);
    if (!c.is_object()) return Status::Fail(where + ": must be a JSON object");
    for (auto it = c.begin(); it != c.end(); ++it) {
      if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
        return Status::Fail(where + ": unknown key '" + it.key() + "'");
      }
    }
    if (!c.contains("type") || !c["type"].is_string()) return Status::Fail(where + ": missing \"type\"");
    std::string type = c["type"].get<std::string>();
    where = file_ + ": object '" + here + "': component '" + type + "'";
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) return Status::Fail(where + ": unknown component type");
    if (!info->create) return Status::Fail(where + ": this component type cannot be added from data");
    if (type == "Transform") return Status::Fail(where + ": every object has its transform already");
    Component* comp = go.AddComponent(info->create());
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) return Status::Fail(where + ": \"enabled\" must be true or false");
      comp->SetEnabled(c["enabled"].get<bool>());
    }
    if (c.contains("fields")) {
      if (!c["fields"].is_object()) return Status::Fail(where + ": \"fields\" must be an object");
      // Takes the address of the element in the caller's document, not of a copy.
      pending_.push_back({comp, &c["fields"], where});
    }
    return {};
  }

  World& world_;
  AssetCatalogue& catalogue_;
  Scene& scene_;
  std::string file_;
  std::vector<PendingFields> pending_;
  std::vector<GameObject*> madeRoots_;
};

// For "Runner/Body/Head" it looks for roots named "Runner" and searches each for "Body/Head". When
// roots share a name, a longer path tries them in turn, while a bare name gives the first.
GameObject* FindFromRoots(const std::vector<GameObject*>& roots, const std::string& path) {
  auto slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (GameObject* r : roots) {
    if (r->name() != first) continue;
    if (slash == std::string::npos) return r;
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

// A prefab that contains itself is refused by the catalogue before this runs again.
Result<std::shared_ptr<Asset>> LoadPrefab(World& world, const LoadRequest& req) {
  // Has to outlive the ApplyFields call below, since the builder's queue points into it.
  auto json = ParseJsonAsset(req.catalogue, req.address);
  if (!json) return Result<std::shared_ptr<Asset>>::Fail(json.error());
  TreeBuilder builder(world, req.catalogue, world.templateScene(), req.address);
  auto root = builder.BuildObject(json.value(), nullptr, "");
  if (!root) {
    builder.DiscardAll();
    return Result<std::shared_ptr<Asset>>::Fail(root.error());
  }
  GameObject* rootObject = root.value();
  // Paths are relative to the root and leave out its name: "Body/Head" here, where a scene would
  // need "Runner/Body/Head".
  auto find = [rootObject](const std::string& path) -> GameObject* {
    if (path == "." || path.empty()) return rootObject;
    Transform* t = rootObject->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  };
  if (auto s = builder.ApplyFields(find); !s) {
    builder.DiscardAll();
    return Result<std::shared_ptr<Asset>>::Fail(s.error());
  }
  return std::shared_ptr<Asset>(std::make_shared<PrefabAsset>(rootObject));
}

}  // namespace

Result<Json> ParseJsonAsset(AssetCatalogue& catalogue, const std::string& address) {
  auto bytes = catalogue.ReadBytes(address);
  if (!bytes) return Result<Json>::Fail(bytes.error());
  std::string_view text(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size());
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The parser's byte position counts from 1, so 5 means offset 4; a position of 0 is kept at 0
    // instead of wrapping round.
    return Result<Json>::Fail(address + ": not valid JSON at " +
                              DescribeOffset(text, e.byte > 0 ? e.byte - 1 : 0));
  }
}

std::string DescribeOffset(std::string_view text, std::size_t offset) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

Status BuildSceneFromFile(World& world, AssetCatalogue& catalogue, Scene& scene, const std::string& address) {
  auto json = ParseJsonAsset(catalogue, address);
  if (!json) return Status::Fail(json.error());
  const Json& j = json.value();
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
    return Status::Fail(address + ": a scene file must be an object with an \"objects\" list");
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "objects") return Status::Fail(address + ": unknown key '" + it.key() + "'");
  }
  TreeBuilder builder(world, catalogue, scene, address);
  std::vector<GameObject*> roots;
  for (const Json& node : j["objects"]) {
    auto r = builder.BuildObject(node, nullptr, "");
    if (!r) return Status::Fail(r.error());
    roots.push_back(r.value());
  }
  // Runs only after all roots are built, so a component in the first root can refer to an object
  // under the last.
  return builder.ApplyFields([&roots](const std::string& path) { return FindFromRoots(roots, path); });
}

void InstallContentLoaders(World& world, AssetCatalogue& catalogue) {
  world.services().Provide(catalogue);
  // The loader holds a reference to `world`, so the world must still exist whenever this catalogue
  // loads a prefab.
  catalogue.RegisterLoader(".prefab", [&world](const LoadRequest& req) { return LoadPrefab(world, req); });
  world.SetSceneBuilder([&catalogue](World& w, Scene& scene, const std::string& address) {
    return BuildSceneFromFile(w, catalogue, scene, address);
  });
}

}  // namespace engine
