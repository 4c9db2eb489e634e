// The content loader: what a good file builds, and one clear error line (file, object path, field) for
// each kind of bad file, with the running scene left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/ContentLoader.h"
#include "platform/ui/Widgets.h"
#include "tests/support/TestWorld.h"

using namespace hc;
namespace fs = std::filesystem;

namespace {

class Content : public ::testing::Test {
 protected:
  Content() {
    dir = fs::temp_directory_path() / ("hc-content-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    loader = std::make_unique<ContentLoader>(dir, w.log());
    w.engine().setContent(loader.get());
    write("scenes/Home.json", R"({"objects": [{"name": "Home"}]})");
    w.load("Home");
  }
  ~Content() override {
    w.engine().setContent(nullptr);
    fs::remove_all(dir);
  }
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  std::string lastError() {
    auto t = w.log().texts();
    return t.empty() ? "" : t.back();
  }

  test::TestWorld w;
  fs::path dir;
  std::unique_ptr<ContentLoader> loader;
};

}  // namespace

TEST_F(Content, BuildsObjectsComponentsAndReferencesByPath) {
  write("scenes/Good.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Go", "position": [1, 2, 3], "components": [
        {"type": "Button", "interactable": false, "onClick": [{"target": "Canvas/Label", "op": "Slider.SetValue", "arg": 1}]}]},
      {"name": "Label", "active": false, "tag": "Hud", "components": [{"type": "Text", "text": "hi"}, {"type": "Slider"}]}]}]})");
  ASSERT_TRUE(w.load("Good"));
  Object* go = w.scene().find("Canvas/Go");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->transform().position(), glm::vec3(1, 2, 3));
  Button* b = go->get<Button>();
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->interactable);
  ASSERT_EQ(b->onClick.size(), 1u);
  Object* label = b->onClick[0].target.get();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->name(), "Label");
  EXPECT_FALSE(label->activeInHierarchy());
  EXPECT_EQ(label->tag(), "Hud");
}

TEST_F(Content, TemplateCopiesGetTheirOwnInternalReferences) {
  write("templates/Sign.json", R"({"name": "Sign", "components": [{"type": "Canvas"}], "children": [
      {"name": "Push", "components": [{"type": "Button", "onClick": [{"target": "Sign/Text", "op": "Slider.SetValue", "arg": 1}]}]},
      {"name": "Text", "components": [{"type": "Slider"}]}]})");
  Object* a = w.engine().spawn("Sign", {0, 0, 0});
  Object* b = w.engine().spawn("Sign", {5, 0, 0});
  ASSERT_TRUE(a && b);
  Object* ta = a->transform().find("Push")->get<Button>()->onClick[0].target.get();
  Object* tb = b->transform().find("Push")->get<Button>()->onClick[0].target.get();
  EXPECT_EQ(ta, a->transform().find("Text"));
  EXPECT_EQ(tb, b->transform().find("Text"));
  EXPECT_EQ(b->transform().position().x, 5);
}

TEST_F(Content, BadFilesGiveOneClearErrorAndKeepTheCurrentScene) {
  struct Case {
    const char* file;
    const char* says;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "scenes/Bad.json: A: unknown component \"Nope\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Text", "txet": "x"}]}]})",
       "scenes/Bad.json: A: component Text: unknown field \"txet\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSize": "big"}]}]})",
       "scenes/Bad.json: A: component Text: field fontSize: expected an integer, got a text"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Button", "onClick": [{"target": "A/C", "op": "X"}]}]}]}]})",
       "scenes/Bad.json: A/B: component Button: field onClick: item 0: target: no object \"A/C\" in this file"},
      {R"({"objects": [{"template": "Missing"}]})", "scenes/Bad.json: <template>: unknown template \"Missing\""},
      {R"({"objects": [{"name": "A", "colour": 3}]})", "scenes/Bad.json: A: unknown key \"colour\""},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "scenes/Bad.json: A: position: expected 3 numbers"},
      {R"({"objects": [{"name": "A",}]})", "scenes/Bad.json: not valid JSON"},
      {R"({"things": []})", "scenes/Bad.json: unknown key \"things\""},
  };
  for (const Case& c : cases) {
    write("scenes/Bad.json", c.file);
    EXPECT_FALSE(w.load("Bad")) << c.file;
    std::string lines;
    for (const auto& t : w.log().texts()) lines += t + "\n";
    EXPECT_NE(lines.find(c.says), std::string::npos) << "wanted: " << c.says << "\ngot:\n" << lines;
    EXPECT_EQ(w.scene().name(), "Home") << "a bad scene leaves the current one running";
    EXPECT_NE(w.scene().find("Home"), nullptr);
  }
  EXPECT_FALSE(w.load("../scenes/Home")) << "scene names never walk out of the content folder";
  EXPECT_FALSE(w.load("Nowhere"));
  EXPECT_NE(lastError().find("Nowhere"), std::string::npos);
}

TEST_F(Content, ABadTemplateCopyLeavesNothingBehind) {
  write("templates/Broken.json",
        R"({"name": "Broken", "children": [{"name": "Part", "components": [{"type": "Text", "text": 5}]}]})");
  size_t before = w.scene().objectCount();
  EXPECT_EQ(w.engine().spawn("Broken", {0, 0, 0}), nullptr);
  w.step();
  EXPECT_EQ(w.scene().objectCount(), before);
  EXPECT_NE(lastError().find("templates/Broken.json: Broken/Part: component Text: field text: expected a text"),
            std::string::npos)
      << lastError();
}

TEST(GameContent, EverySceneAndTemplateOfTheGameLoads) {
  test::TestWorld w;
  ContentLoader& c = w.content();
  ASSERT_FALSE(c.sceneNames().empty());
  for (const std::string& name : c.sceneNames()) {
    auto scene = c.buildScene(w.engine(), name);
    EXPECT_NE(scene, nullptr) << name << ": " << (w.log().texts().empty() ? "" : w.log().texts().back());
  }
  for (const std::string& name : c.templateNames()) {
    EXPECT_NE(w.engine().spawn(name, {0, 0, 0}), nullptr)
        << name << ": " << (w.log().texts().empty() ? "" : w.log().texts().back());
  }
}
