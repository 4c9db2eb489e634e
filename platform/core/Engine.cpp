/*
 * Runs the game frame by frame and swaps its scenes. Real time moves in every frame, game time by
 * the scaled step, and fixed time by whole physics steps. A load requested during a frame waits in
 * pendingScene_ until the scene's phases are over, so it cannot free a scene whose hooks are still
 * running; setScene itself swaps at once.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace hc {

Engine::Engine(const EngineConfig& config) : log_(config.logToStderr), dataDir_(config.dataDir), random_(config.seed) {
  settings_ = std::make_unique<Settings>(dataDir_.empty() ? std::filesystem::path() : dataDir_ / "settings.json", log_);
}

// The scene goes first, while services and settings still exist for its shutdown to use; the last
// flush then stores what that shutdown changed.
Engine::~Engine() {
  if (scene_) scene_->shutdown();
  scene_.reset();
  frameHooks_.clear();
  services_.clear();
  settings_->flush();
}

void Engine::attachSystems(Scene& s) {
  for (auto& f : systemFactories_) f(s);
}

void Engine::loadScene(const std::string& name) {
  pendingScene_ = name;
  if (!inFrame_) applySceneChange();
}

void Engine::reloadScene() {
  if (scene_) loadScene(scene_->name());
}

void Engine::setScene(std::unique_ptr<Scene> s) {
  if (scene_) scene_->shutdown();
  scene_ = std::move(s);
  // A new scene's physics steps start with its first frame, not wherever the last scene's left off between
  // two steps: a scene plays the same whatever came before it.
  accumulator_ = 0.0;
  if (scene_ && !scene_->live()) scene_->goLive();
  ++scenesLoaded_;
}

Object* Engine::spawn(const std::string& templateName, glm::vec3 position, glm::quat rotation) {
  if (!scene_) return nullptr;
  if (!content_) {
    log_.error("Cannot spawn \"" + templateName + "\": no content is loaded");
    return nullptr;
  }
  return content_->instantiate(*scene_, templateName, position, rotation);
}

void Engine::applySceneChange() {
  if (!pendingScene_) return;
  std::string name = std::move(*pendingScene_);
  // Cleared before the build, so a load requested while this one runs is not wiped out by it.
  pendingScene_.reset();
  if (!content_) {
    log_.error("Cannot load scene \"" + name + "\": no content is loaded");
    return;
  }
  if (loadProgress_) loadProgress_(name, 0.0f);
  // The old scene stays in place until the new one is built, so a failed build leaves the game
  // where it was.
  std::unique_ptr<Scene> next = content_->buildScene(*this, name);
  if (!next) {
    log_.error("Scene \"" + name + "\" was not loaded" +
               (scene_ ? "; staying in \"" + scene_->name() + "\"" : std::string()));
    if (loadProgress_) loadProgress_(name, 1.0f);
    return;
  }
  settings_->flushIfDue(realTime_, 0.0);
  if (loadProgress_) loadProgress_(name, 0.7f);
  setScene(std::move(next));
  if (loadProgress_) loadProgress_(name, 1.0f);
}

void Engine::frame(float realDelta) {
  inFrame_ = true;
  input_.beginFrame();
  realDelta_ = realDelta;
  realTime_ += realDelta;
  if (held()) {
    heldFrame();
    return;
  }
  delta_ = realDelta * timeScale_;
  time_ += delta_;
  ++frames_;

  if (Scene* s = scene_.get()) {
    s->runStarts();

    accumulator_ += delta_;
    int steps = 0;
    // The tolerance keeps rounding from putting off a step that is due. With 0.05 s held, two
    // steps run and 0.01 stays; with 0.5 s, eight steps leave 0.34, which the cap below cuts to
    // 0.02.
    while (accumulator_ + 1e-9 >= kFixedStep && steps < kMaxStepsPerFrame) {
      inFixed_ = true;
      fixedTime_ += kFixedStep;
      s->runFixedUpdate();
      s->runSystemsFixed(kFixedStep);
      inFixed_ = false;
      accumulator_ -= kFixedStep;
      ++steps;
    }
    // A frame too slow to catch up drops the backlog rather than spiralling.
    if (steps == kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, static_cast<double>(kFixedStep));

    s->runUpdate();
    s->runSystemsFrame(delta_);
    s->runLateUpdate();
    s->runSystemsLate(delta_);
    s->runRoutines(time_);
    s->runInvokes(time_);
    recorded_.labels.clear();
    s->runGui(overlay_ ? *overlay_ : static_cast<Overlay&>(recorded_));
  }
  for (auto& hook : frameHooks_) hook(*this);
  // Fetched again, since a frame hook gets the engine and may have replaced the scene.
  if (Scene* s = scene_.get()) s->runDestroys(time_);
  applySceneChange();
  settings_->flushIfDue(realTime_);
  input_.endFrame();
  inFrame_ = false;
}

void Engine::heldFrame() {
  delta_ = 0.0f;
  for (auto& hook : frameHooks_) hook(*this);
  settings_->flushIfDue(realTime_);
  input_.endFrame();
  inFrame_ = false;
}

}  // namespace hc
