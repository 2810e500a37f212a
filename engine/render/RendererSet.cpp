/*
 * Keeps renderers in a dense array with back pointers, which the destructor clears so surviving
 * renderers do not call into a dead set.
 */
#include "engine/render/RendererSet.h"

#include "engine/render/Renderer.h"

namespace engine {

RendererSet::~RendererSet() {
  for (Renderer* r : items_) r->set_ = nullptr;
}

void RendererSet::Add(Renderer& r) {
  if (r.set_ == this) return;
  if (r.set_) r.set_->Remove(r);
  r.set_ = this;
  r.slot_ = items_.size();
  items_.push_back(&r);
}

void RendererSet::Remove(Renderer& r) {
  if (r.set_ != this) return;
  Renderer* last = items_.back();
  // If `r` is itself last, this rewrites its own slot before the pop.
  items_[r.slot_] = last;
  last->slot_ = r.slot_;
  items_.pop_back();
  r.set_ = nullptr;
}

bool RendererSet::Contains(const Renderer& r) const { return r.set_ == this; }

}  // namespace engine
