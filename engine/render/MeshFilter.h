#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Primitives.h"

namespace engine {

/// The mesh a MeshRenderer on the same object draws: a primitive named in data, or one set by code.
class MeshFilter : public Component {
  ENGINE_COMPONENT(MeshFilter, Component)
 public:
  /// The mesh set by code, else the primitive's shared mesh (null for none).
  std::shared_ptr<Mesh> sharedMesh() const { return mesh_ ? mesh_ : Primitives::Get(primitive); }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  PrimitiveType primitive = PrimitiveType::None;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("primitive", &MeshFilter::primitive);
  }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
