#pragma once
// A fresh engine with the whole game registered and an empty live scene, for tests:
//   TestWorld w;
//   auto& o = w.object("Thing");          // asleep: add components, set fields, then
//   auto* c = o.add<Foo>(); c->speed = 2;  w.wake(o);
//   w.step(60);                            // one second of frames
#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc::test {

// The project's content folder (set by the build for tests).
std::filesystem::path contentDir();

class TestWorld {
 public:
  explicit TestWorld(EngineConfig config = quietConfig());
  ~TestWorld();

  Engine& engine() { return *engine_; }
  Scene& scene() { return *engine_->scene(); }
  Log& log() { return engine_->log(); }
  ContentLoader& content() { return *content_; }

  // A new object, asleep until wake() (so fields can be set before awake and start run).
  Object& object(const std::string& name, Object* parent = nullptr);
  void wake(Object& o) { scene().wake(o); }
  // Runs n frames of 1/60 s of real time.
  void step(int n = 1);
  // Loads a scene from the content folder and runs its first frame; false when it did not load.
  bool load(const std::string& scene);

  static EngineConfig quietConfig();

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<ContentLoader> content_;
};

}  // namespace hc::test
