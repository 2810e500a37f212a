/*
 * Manages a renderer's material slots and its place in the world's draw set, and turns a mesh with
 * its materials into draw items. Enabling joins the render system's set, and disabling or
 * destruction leaves it through the stored pointer, without looking up the system again.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Renderer)
ENGINE_DEFINE_COMPONENT(MeshRenderer)
ENGINE_DEFINE_COMPONENT(MeshFilter)

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front().shared();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) materials_.resize(1);
  materials_[0] = AssetRef<Material>(std::move(material));
  // The slot holds a shared material again, so the next material() call must copy it afresh.
  if (!instanced_.empty()) instanced_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_.clear();
  for (auto& m : materials) materials_.emplace_back(std::move(m));
  instanced_.clear();
}

std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty()) return nullptr;
  instanced_.resize(materials_.size(), false);
  // Copies once: later calls return the same copy, so edits add up. An empty slot stays unmarked
  // and is copied once it has a material.
  if (!instanced_[0] && materials_[0]) {
    materials_[0] = AssetRef<Material>(materials_[0]->Clone());
    instanced_[0] = true;
  }
  return materials_[0].shared();
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  instanced_.resize(materials_.size(), false);
  std::vector<std::shared_ptr<Material>> out;
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    if (!instanced_[i] && materials_[i]) {
      materials_[i] = AssetRef<Material>(materials_[i]->Clone());
      instanced_[i] = true;
    }
    out.push_back(materials_[i].shared());
  }
  return out;
}

Renderer::~Renderer() {
  if (set_) set_->Remove(*this);
}

void Renderer::OnEnable() {
  if (auto* system = gameObject().world().GetSystem<RenderSystem>()) system->renderers().Add(*this);
}

void Renderer::OnDisable() {
  if (set_) set_->Remove(*this);
}

const MeshFilter* MeshRenderer::Filter() const {
  // Most objects hold the filter right after the transform: compare types before any cast.
  const auto& components = gameObject().components();
  // Index 0 is the transform, so only slots 1 and 2 are tried; a filter further back is found by
  // the lookup below.
  for (std::size_t i = 1; i < components.size() && i < 3; ++i) {
    const Component* c = components[i].get();
    if (&c->GetTypeInfo() == &TypeOf<MeshFilter>() && !c->isDestroying())
      return static_cast<const MeshFilter*>(c);
  }
  return GetComponent<MeshFilter>();
}

void MeshRenderer::CollectDrawItems(std::vector<DrawItem>& out) const {
  if (materials_.empty()) return;
  const MeshFilter* filter = Filter();
  const Mesh* mesh = filter ? filter->drawnMesh() : nullptr;
  if (!mesh || mesh->indices.empty()) return;
  const Mat4& model = transform().localToWorldMatrix();
  for (int i = 0; i < mesh->subMeshCount(); ++i) {
    // With two materials and four sub-meshes the slots used are 0, 1, 1, 1. An empty slot skips
    // its sub-mesh.
    const Material* mat = materials_[std::min<std::size_t>(i, materials_.size() - 1)].get();
    if (!mat) continue;
    DrawItem& item = out.emplace_back();
    item.mesh = mesh;
    item.subMesh = i;
    item.material = mat;
    item.model = model;
  }
}

}  // namespace engine
