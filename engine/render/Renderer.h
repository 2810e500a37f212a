#pragma once
#include <memory>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererSet.h"

namespace engine {

class MeshFilter;

/// One thing to draw: a sub-mesh with a material and a model matrix, plus what sprites add.
struct DrawItem {
  const Mesh* mesh = nullptr;
  int subMesh = 0;
  const Material* material = nullptr;
  Mat4 model{1.0f};
  Vec4 uvRect{0, 0, 1, 1};           // sprites: the part of the texture the mesh's 0..1 coordinates map to
  Color tint{1, 1, 1, 1};            // sprites: multiplied with the material colour
  const Texture* texture = nullptr;  // sprites: drawn instead of the material's "_MainTex"
  bool sprite = false;
  /// Turned to face each viewer when the draw list is built (particles): `model` then holds only the
  /// position and a uniform size.
  bool billboard = false;
};

/// Base of everything drawn by a camera. Enabled renderers on active objects are drawn.
class Renderer : public Component {
  ENGINE_COMPONENT(Renderer, Component)
 public:
  /// Appends what this renderer draws this frame.
  virtual void CollectDrawItems(std::vector<DrawItem>& out) const = 0;

  /// Slot 0's shared material (null when none).
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<AssetRef<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  /// Slot 0's material for this renderer alone: the first call replaces the shared material of the
  /// slot by a copy that later edits change without touching other renderers.
  std::shared_ptr<Material> material();
  /// Every slot as per-renderer copies (see material()).
  std::vector<std::shared_ptr<Material>> materials();

  ~Renderer() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("materials", &Renderer::materials_);
  }

 protected:
  std::vector<AssetRef<Material>> materials_;
  std::vector<bool> instanced_;  // slot already holds this renderer's own copy

 private:
  friend class RendererSet;
  RendererSet* set_ = nullptr;  // the render system's set it is drawn from while enabled
  std::size_t slot_ = 0;
};

/// Draws the MeshFilter's mesh on the same object, one material slot per sub-mesh (the last
/// material repeats for extra sub-meshes).
class MeshRenderer : public Renderer {
  ENGINE_COMPONENT(MeshRenderer, Renderer)
 public:
  void CollectDrawItems(std::vector<DrawItem>& out) const override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
  }

 private:
  const MeshFilter* Filter() const;
};

}  // namespace engine
