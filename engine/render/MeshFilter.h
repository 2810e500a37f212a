#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Primitives.h"

namespace engine {

/// A mesh set by code: copied along when its object is copied, but never written in data files
/// (they name a primitive instead), so reading one is an error that says so.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
  static Status Read(std::shared_ptr<Mesh>& out, const Json& j, ReadContext&);
  static Json Write(const std::shared_ptr<Mesh>&);
};

/// The mesh a MeshRenderer on the same object draws: a primitive named in data, or one set by code.
class MeshFilter : public Component {
  ENGINE_COMPONENT(MeshFilter, Component)
 public:
  /// The mesh set by code, else the primitive's shared mesh (null for none).
  std::shared_ptr<Mesh> sharedMesh() const { return mesh_ ? mesh_ : Primitives::Get(primitive); }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  /// The same without sharing ownership (primitives live in a cache that keeps them): for per-frame use.
  const Mesh* drawnMesh() const { return mesh_ ? mesh_.get() : Primitives::Get(primitive).get(); }

  PrimitiveType primitive = PrimitiveType::None;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("primitive", &MeshFilter::primitive);
    f.Add("mesh", &MeshFilter::mesh_);
  }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
