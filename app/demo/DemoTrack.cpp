/*
 * Lays out the track along +Z as child boxes, one step per segment, leaving out the parts whose
 * material is not set.
 */
#include "app/demo/DemoTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace demo {

ENGINE_DEFINE_COMPONENT(DemoTrack)

namespace {
// The size is applied as local scale, so it equals the box's dimensions only for a primitive one
// unit wide.
void AddBox(engine::GameObject& parent, const std::string& name, engine::Vec3 pos, engine::Vec3 size,
            const engine::AssetRef<engine::Material>& mat) {
  engine::GameObject* go = parent.world().CreateGameObject(name, &parent.transform());
  go->transform().SetLocalPosition(pos);
  go->transform().SetLocalScale(size);
  go->AddComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Box;
  go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat.shared());
}
}  // namespace

void DemoTrack::Awake() {
  for (int i = 0; i < segments; ++i) {
    // The segment's middle: with a length of 4, the first two sit at 2 and 6.
    float z = (static_cast<float>(i) + 0.5f) * segmentLength;
    // Also keeps the modulo below from dividing by zero.
    if (!tiles.empty()) {
      AddBox(gameObject(), "tile" + std::to_string(i), {0, -0.25f, z}, {width, 0.5f, segmentLength * 0.98f},
             tiles[static_cast<std::size_t>(i) % tiles.size()]);
    }
    if (rail) {
      // Half the rail's 0.3 width is added, so its inner side meets the track's edge.
      AddBox(gameObject(), "railL" + std::to_string(i), {-width * 0.5f - 0.15f, 0.15f, z},
             {0.3f, 0.3f, segmentLength}, rail);
      AddBox(gameObject(), "railR" + std::to_string(i), {width * 0.5f + 0.15f, 0.15f, z},
             {0.3f, 0.3f, segmentLength}, rail);
    }
    // Every second segment gets a pair, so 50 segments give 25 pairs.
    if (post && i % 2 == 0) {
      for (float side : {-1.0f, 1.0f}) {
        AddBox(gameObject(), "post" + std::to_string(i), {side * (width * 0.5f + 1.2f), 1.0f, z},
               {0.5f, 2.0f, 0.5f}, post);
      }
    }
  }
}

}  // namespace demo
