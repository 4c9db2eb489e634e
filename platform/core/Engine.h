#pragma once
// The engine: the run's services (log, stored settings, input, random, statics, time) and the current
// scene, with the frame loop that drives it. Nothing here is global: a test builds a fresh engine in a
// few lines, and every component reaches the services through its object's scene.
//
// Frame order (Engine::frame):
//   1. input: queued events become this frame's state
//   2. time: delta = real delta x game speed; game time advances
//   3. start() of components that became active and enabled since the last frame
//   4. physics steps: while the accumulator holds 0.02 s of game time (at most 8 a frame):
//      fixedUpdate() of every component, then each scene system's fixedStep (the physics world steps and
//      dispatches its contacts after the step)
//   5. update() of every component, then the systems' frame (navigation, animation, audio)
//   6. lateUpdate() of every component, then the systems' lateFrame (cameras)
//   7. timed routines whose wait is over, then scheduled operations that are due
//   8. onGui() overlays, then the engine's frame hooks (advertising SDK, audio), with or without a scene
//   9. destructions that are due, then a requested scene load or reload
//  10. stored settings flushed when dirty (at most once a second); input's per-frame flags cleared
//
// A held frame (Engine::setHeld: a full-screen advert covers the game, as on a phone) is a frame of real
// time only: input is taken in and dropped, the frame hooks run (the adverts' own clock, the audio, which
// mutes) and the settings flush, but no game time passes and nothing of the scene runs (1, 2 and 8's
// hooks, 10 only; no starts, steps, hooks, routines, scheduled calls, overlays, destructions or loads).
// When the last hold lets go, the game goes on from the frame it stood at, at the speed it had.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Statics.h"

namespace hc {

class Scene;
class Object;

// The overlay as headless runs see it: the labels drawn in the last frame.
class RecordedOverlay : public Overlay {
 public:
  struct Label {
    float x, y, w, h;
    std::string text;
  };
  void label(float x, float y, float w, float h, std::string_view text) override {
    labels.push_back({x, y, w, h, std::string(text)});
  }
  std::vector<Label> labels;
};

// Where scenes and templates come from (the content loader implements it).
class ContentSource {
 public:
  virtual ~ContentSource() = default;
  // Builds the scene, not yet live; null (after logging what was wrong) when it cannot be loaded.
  virtual std::unique_ptr<Scene> buildScene(Engine& engine, const std::string& name) = 0;
  // Copies a template into a live scene and wakes it; null (after logging) when it cannot.
  virtual Object* instantiate(Scene& scene, const std::string& templateName, glm::vec3 position,
                              glm::quat rotation) = 0;
  virtual bool hasScene(const std::string& name) const = 0;
  virtual bool hasTemplate(const std::string& name) const = 0;
};

struct EngineConfig {
  uint64_t seed = 1;
  std::filesystem::path dataDir;  // empty: settings live in memory only
  bool logToStderr = true;
};

class Engine {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr int kMaxStepsPerFrame = 8;

  explicit Engine(const EngineConfig& config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- services
  Log& log() { return log_; }
  Settings& settings() { return *settings_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  StaticsStore& statics() { return statics_; }
  template <class S>
  S& statics() {
    return statics_.get<S>();
  }
  LiveTable& live() { return live_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Platform services installed by the front end (screenshot capture, audio device, advertising, ...).
  // The engine owns services made with makeService; setService lends one the caller keeps alive.
  // Services outlive the scene: they are released after it has shut down.
  template <class T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T, class... A>
  T& makeService(A&&... args) {
    auto p = std::make_shared<T>(std::forward<A>(args)...);
    T& ref = *p;
    services_[std::type_index(typeid(T))] = std::move(p);
    return ref;
  }
  template <class T>
  void setService(T* s) {
    services_[std::type_index(typeid(T))] = std::shared_ptr<void>(s, [](void*) {});
  }

  // Per-scene systems: each factory runs for every scene built from now on.
  void addSceneSystemFactory(std::function<void(Scene&)> f) { systemFactories_.push_back(std::move(f)); }
  void attachSystems(Scene& s);
  // Hooks called every frame after the scene's frame (advertising SDK ticks, audio mixing, ...).
  void addFrameHook(std::function<void(Engine&)> f) { frameHooks_.push_back(std::move(f)); }

  // --- holding the game still (see the frame order above); each reason holds until it lets go
  enum class Hold : uint8_t { Advert = 1 };
  void setHeld(Hold why, bool on) {
    const auto bit = static_cast<uint8_t>(why);
    holds_ = on ? static_cast<uint8_t>(holds_ | bit) : static_cast<uint8_t>(holds_ & ~bit);
  }
  bool held() const { return holds_ != 0; }
  // --- the app's life (AppLife.cpp): what a phone's system says, or a desktop window minimised or losing
  // its focus. Background: every component of the scene with an operation "OnApplicationPause" gets true
  // (the game pauses), the listeners let go of what they hold, and the stored settings are written at once
  // (a phone may end a backgrounded app without a word). Foreground: the components get false. LowMemory:
  // the listeners drop what can be rebuilt. Going where the app already is does nothing.
  enum class AppEvent { Background, Foreground, LowMemory };
  void appEvent(AppEvent e);
  bool inBackground() const { return background_; }
  // A listener stays until removed by the number it was given.
  int addAppListener(std::function<void(AppEvent)> f) {
    appListeners_.push_back({++lastListener_, std::move(f)});
    return lastListener_;
  }
  void removeAppListener(int id) {
    std::erase_if(appListeners_, [id](const auto& l) { return l.first == id; });
  }

  // --- time
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  // This frame's time step scaled by the game speed; inside a physics step, the fixed step.
  float deltaTime() const { return inFixed_ ? kFixedStep : delta_; }
  float unscaledDeltaTime() const { return realDelta_; }
  double time() const { return time_; }          // game time since the run started
  double realTime() const { return realTime_; }  // real time since the run started
  double fixedTime() const { return fixedTime_; }
  uint64_t frameCount() const { return frames_; }  // frames the game ran (held ones do not count)
  bool inFixedStep() const { return inFixed_; }

  // --- scenes
  void setContent(ContentSource* c) { content_ = c; }
  ContentSource* content() const { return content_; }
  Scene* scene() const { return scene_.get(); }
  // Requests a load of the named scene at the end of this frame (at once when no frame is running).
  void loadScene(const std::string& name);
  void reloadScene();
  // Replaces the current scene now with one built elsewhere (tests).
  void setScene(std::unique_ptr<Scene> s);
  bool sceneLoadPending() const { return pendingScene_.has_value(); }
  // Told of each step of a scene load as it happens (a window shows it): `done` 0 before the scene is
  // built, 0.7 before it goes live (its navigation is baked then), 1 once it is live.
  using LoadProgress = std::function<void(const std::string& scene, float done)>;
  void setLoadProgress(LoadProgress f) { loadProgress_ = std::move(f); }
  uint64_t scenesLoaded() const { return scenesLoaded_; }
  Object* spawn(const std::string& templateName, glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0));

  // --- the run
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Runs one frame of `realDelta` seconds of real time.
  void frame(float realDelta = 1.0f / 60.0f);
  // Where onGui draws: the window's overlay, or by default a recording one.
  void setOverlay(Overlay* o) { overlay_ = o; }
  Overlay* overlay() const { return overlay_; }
  const RecordedOverlay& recordedOverlay() const { return recorded_; }

 private:
  void applySceneChange();
  void heldFrame();

  LiveTable live_;
  Log log_;
  std::filesystem::path dataDir_;
  std::unique_ptr<Settings> settings_;
  Input input_;
  Random random_;
  StaticsStore statics_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::function<void(Scene&)>> systemFactories_;
  std::vector<std::function<void(Engine&)>> frameHooks_;
  std::vector<std::pair<int, std::function<void(AppEvent)>>> appListeners_;
  int lastListener_ = 0;
  bool background_ = false;
  ContentSource* content_ = nullptr;
  std::unique_ptr<Scene> scene_;
  std::optional<std::string> pendingScene_;
  uint64_t scenesLoaded_ = 0;
  LoadProgress loadProgress_;
  bool inFrame_ = false;
  bool inFixed_ = false;
  bool quitRequested_ = false;
  uint8_t holds_ = 0;
  float timeScale_ = 1.0f;
  float delta_ = 0.0f, realDelta_ = 0.0f;
  double time_ = 0.0, realTime_ = 0.0, fixedTime_ = 0.0, accumulator_ = 0.0;
  uint64_t frames_ = 0;
  Overlay* overlay_ = nullptr;
  RecordedOverlay recorded_;
};

template <class S, class F>
void StaticsRegistry::add(std::string name, F S::*member) {
  for (const auto& d : items_)
    if (d.name == name) return;
  StaticDesc d;
  d.name = std::move(name);
  d.get = [member](Engine& e, RefResolver& r) { return FieldCodec<F>::toText(e.statics<S>().*member, r); };
  d.set = [member](Engine& e, std::string_view text, RefResolver& r) {
    return FieldCodec<F>::fromText(e.statics<S>().*member, text, r);
  };
  items_.push_back(std::move(d));
}

}  // namespace hc
