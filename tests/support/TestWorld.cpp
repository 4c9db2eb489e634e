/*
 * Builds an engine with the game's services, content and an empty scene, which tests then advance
 * by fixed frames or replace with a content scene.
 */
#include "tests/support/TestWorld.h"

#include <cstdlib>

#include "app/GameModules.h"

namespace hc::test {

std::filesystem::path contentDir() {
  if (const char* d = std::getenv("HC_CONTENT_DIR")) return d;
  return HC_DEFAULT_CONTENT_DIR;
}

EngineConfig TestWorld::quietConfig() {
  EngineConfig c;
  c.logToStderr = std::getenv("HC_TEST_LOG") != nullptr;
  return c;
}

TestWorld::TestWorld(EngineConfig config) {
  registerGame();
  engine_ = std::make_unique<Engine>(config);
  installServices(*engine_);
  content_ = std::make_unique<ContentLoader>(contentDir(), engine_->log());
  engine_->setContent(content_.get());
  engine_->setScene(std::make_unique<Scene>(*engine_, "Test"));
}

// Default destruction runs in reverse declaration order and would free content_ first, while the
// engine still exists with the raw pointer given to setContent.
TestWorld::~TestWorld() { engine_.reset(); }

Object& TestWorld::object(const std::string& name, Object* parent) { return scene().create(name, parent, false); }

void TestWorld::step(int n) {
  for (int i = 0; i < n; ++i) engine_->frame(1.0f / 60.0f);
}

bool TestWorld::load(const std::string& name) {
  // Success is judged by this counter: if loadScene leaves it unchanged, no frame runs.
  uint64_t before = engine_->scenesLoaded();
  engine_->loadScene(name);
  if (engine_->scenesLoaded() == before) return false;
  step();
  return true;
}

}  // namespace hc::test
