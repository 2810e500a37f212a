/*
 * Runs each frame in two steps: OnRender draws the cameras one after another through a single
 * SceneRenderer, refilling the same draw list for each, and OnEndOfFrame writes a requested
 * capture and then swaps. The SceneRenderer is built on first use and belongs to one context
 * generation. A failed Init is remembered, so it is logged once and tried again only after the
 * context changes.
 */
#include "engine/render/RenderSystem.h"

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

RenderSystem::RenderSystem(World& world) : world_(world) {
  for (Renderer* r : world.FindObjectsOfType<Renderer>()) renderers_.Add(*r);
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::OnRender() {
  if (!Graphics::Available()) return;
  if (rendererContext_ != Graphics::ContextGeneration()) {
    renderer_.reset();  // built in a context that is gone (its destructor leaves the stale names alone)
    initFailed_ = false;
    rendererContext_ = Graphics::ContextGeneration();
  }
  if (initFailed_) return;
  if (!renderer_) {
    renderer_ = std::make_unique<SceneRenderer>();
    if (auto s = renderer_->Init(); !s) {
      Log::Error("renderer: " + s.error());
      renderer_.reset();
      initFailed_ = true;
      return;
    }
  }
  Graphics::CollectGarbage();
  stats_ = {};
  Graphics::ClearBars();
  auto cameras = Camera::allCameras();
  if (cameras.empty()) {
    // glClear skips the depth buffer while depth writes are masked off.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    Graphics::ClearPlayArea(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* camera : cameras) {
    list_.Build(DrawList::ViewerOf(*camera), world_);
    renderer_->Draw(*camera, list_, stats_);
  }
}

void RenderSystem::CaptureFrame(int frame, std::string path, std::function<void(const Status&)> done) {
  captureFrame_ = frame;
  capturePath_ = std::move(path);
  captureDone_ = std::move(done);
}

void RenderSystem::OnEndOfFrame() {
  Window* window = Window::Current();
  // A frame number already passed is captured at the next end of frame.
  if (captureDone_ && world_.time().frameCount >= captureFrame_) {
    Status s = window ? WritePng(capturePath_, window->drawableSize().x, window->drawableSize().y,
                                 window->ReadPixels())
                      : Status::Fail("no window to capture '" + capturePath_ + "' from");
    // Cleared before the call, so a callback that requests another capture keeps its new request.
    auto done = std::move(captureDone_);
    captureDone_ = nullptr;
    done(s);
  }
  if (!window) return;
  if (finish_) glFinish();
  window->Swap();
}

}  // namespace engine
