/*
 * Lets a reflected mesh pointer appear in data only as null: null reads as no mesh, other values
 * fail, and writing gives null.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/FieldCodec.h"

namespace engine {

Status FieldCodec<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& out, const Json& j, ReadContext&) {
  if (j.is_null()) {
    out = nullptr;
    return {};
  }
  return Status::Fail("meshes are built by code; data files name a \"primitive\" instead");
}

Json FieldCodec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>&) { return nullptr; }

}  // namespace engine
