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

// Each test gets a folder of its own with a loader on it, and a running scene called Home. Home is
// what the failure tests look for afterwards: a load that goes wrong must leave it as the current
// scene.
class Content : public ::testing::Test {
 protected:
  // The order matters. The folders come first because an output stream makes a file but not its
  // folder, and the engine needs the loader before it can load Home by name.
  Content() {
    // The process id and the test's name together keep tests that run at the same time out of each
    // other's files.
    dir = fs::temp_directory_path() / ("hc-content-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    loader = std::make_unique<ContentLoader>(dir, w.log());
    // The engine gets a plain pointer; the fixture stays the owner.
    w.engine().setContent(loader.get());
    write("scenes/Home.json", R"({"objects": [{"name": "Home"}]})");
    w.load("Home");
  }
  // The engine must let go of the loader here. Members are destroyed in reverse order, so the
  // loader goes before the world, and the engine would otherwise end its life with a pointer to a
  // dead loader.
  ~Content() override {
    w.engine().setContent(nullptr);
    fs::remove_all(dir);
  }
  // Replaces what the file held. The stream is a temporary that closes at the end of the
  // statement, so the text is complete on disk before the next line loads it.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  // The newest log line of whatever kind, or an empty text when nothing was logged. Read it before
  // anything else can log.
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
  // Go refers to Canvas/Label, which stands after it in the file. A loader that resolved the
  // target while building Go would not find it, so references have to wait until the objects
  // exist.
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
  // The target is an inactive object. Scene look-ups by name skip those, so the reference has to
  // come from the file's own tree.
  Object* label = b->onClick[0].target.get();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->name(), "Label");
  EXPECT_FALSE(label->activeInHierarchy());
  EXPECT_EQ(label->tag(), "Hud");
}

// Both copies hold an object at the path Sign/Text. The path must be resolved inside the copy
// being made: a search through the whole scene could give the second button the first copy's Text.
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
  // The spawn position lands on the copy's root.
  EXPECT_EQ(b->transform().position().x, 5);
}

TEST_F(Content, BadFilesGiveOneClearErrorAndKeepTheCurrentScene) {
  // Deeper than any scene needs: one clear error, not a build that runs out of stack.
  std::string deep = R"({"objects": [)";
  // Each round opens one object and its children list, 20000 levels in all. The second loop closes
  // the same pairs, so the text is valid JSON and only its depth is at fault.
  for (int i = 0; i < 20000; ++i) deep += R"({"name": "L", "children": [)";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  deep += "]}";
  // Each row is a file and a part of the error it must give. The two huge numbers fail at
  // different stages: 1e400 does not fit a double, so the parser refuses the file, while 1e39
  // parses but exceeds the largest float, about 3.4e38, and is caught at the field with its object
  // and component named.
  struct Case {
    std::string file;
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
      {deep, "objects nested deeper than 64 levels"},
      {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "scenes/Bad.json: not valid JSON"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Slider", "maxValue": 1e39}]}]})",
       "scenes/Bad.json: A: component Slider: field maxValue: the number 1e+39 is beyond the float range"},
      {R"({"objects": [{"template": "Sign", "set": [{"path": 3, "component": "Slider"}]}]})",
       "scenes/Bad.json: Sign: set: path: expected a text"},
  };
  // The last row needs a template that exists; without it the error would be about an unknown
  // template and the check of the path in "set" would not be reached.
  write("templates/Sign.json",
        R"({"name": "Sign", "children": [{"name": "Text", "components": [{"type": "Slider"}]}]})");
  for (const Case& c : cases) {
    write("scenes/Bad.json", c.file);
    // Only the first 200 characters are shown, since the deep file runs to hundreds of thousands.
    EXPECT_FALSE(w.load("Bad")) << c.file.substr(0, 200);
    std::string lines;
    // All log lines are searched, so the wanted error need not be the last one logged.
    for (const auto& t : w.log().texts()) lines += t + "\n";
    EXPECT_NE(lines.find(c.says), std::string::npos) << "wanted: " << c.says << "\ngot:\n" << lines.substr(0, 2000);
    // The new scene must be built in full before it takes the old one's place.
    EXPECT_EQ(w.scene().name(), "Home") << "a bad scene leaves the current one running";
    EXPECT_NE(w.scene().find("Home"), nullptr);
  }
  // From the scenes folder this name leads back to the Home.json that does exist, so the refusal
  // cannot come from a missing file.
  EXPECT_FALSE(w.load("../scenes/Home")) << "scene names never walk out of the content folder";
  EXPECT_FALSE(w.load("Nowhere"));
  EXPECT_NE(lastError().find("Nowhere"), std::string::npos);
}

// A copy that fails anywhere (a field, a child, a copy of a copy) is taken away whole and only once.
TEST_F(Content, ABadTemplateCopyLeavesNothingBehind) {
  write("templates/Sign.json",
        R"({"name": "Sign", "children": [{"name": "Text", "components": [{"type": "Slider"}]}]})");
  // The rows run in order and build on each other: Twice copies Wrapper, whose file the third row
  // wrote. BadChild makes a good copy of Sign before its second child fails, so finished parts
  // must be removed along with the broken one.
  struct Case {
    const char* name;
    const char* file;
    const char* says;
  } cases[] = {
      {"Broken", R"({"name": "Broken", "children": [{"name": "Part", "components": [{"type": "Text", "text": 5}]}]})",
       "templates/Broken.json: Broken/Part: component Text: field text: expected a text"},
      {"BadChild", R"({"name": "BadChild", "children": [{"template": "Sign"}, {"name": "Part", "colour": 1}]})",
       "templates/BadChild.json: BadChild/Part: unknown key \"colour\""},
      {"Wrapper", R"({"template": "Sign", "colour": 1})", "templates/Wrapper.json: Sign: unknown key \"colour\""},
      {"WrapperChild", R"({"template": "Sign", "set": [{"path": "Nope", "component": "Slider"}]})",
       "no object \"Nope\" in the copy"},
      {"Twice", R"({"name": "Twice", "children": [{"template": "Wrapper"}]})", "templates/Wrapper.json"},
  };
  for (const Case& c : cases) {
    write("templates/" + std::string(c.name) + ".json", c.file);
    size_t before = w.scene().objectCount();
    EXPECT_EQ(w.engine().spawn(c.name, {0, 0, 0}), nullptr) << c.name;
    // Destroyed objects leave the scene at the end of a frame, so the count is compared only after
    // one has run.
    w.step();
    EXPECT_EQ(w.scene().objectCount(), before) << c.name;
    // The error must still be the newest line after that frame, so taking the failed copy away may
    // not log anything.
    EXPECT_NE(lastError().find(c.says), std::string::npos) << c.name << ": " << lastError();
  }
  EXPECT_NE(w.engine().spawn("Sign", {0, 0, 0}), nullptr) << "a good copy still comes";
}

TEST(GameContent, EverySceneAndTemplateOfTheGameLoads) {
  test::TestWorld w;
  ContentLoader& c = w.content();
  // With no scenes found the loop below would check nothing and pass.
  ASSERT_FALSE(c.sceneNames().empty());
  for (const std::string& name : c.sceneNames()) {
    auto scene = c.buildScene(w.engine(), name);
    // The log is tested for being empty first, because back() on an empty list is undefined.
    EXPECT_NE(scene, nullptr) << name << ": " << (w.log().texts().empty() ? "" : w.log().texts().back());
  }
  for (const std::string& name : c.templateNames()) {
    EXPECT_NE(w.engine().spawn(name, {0, 0, 0}), nullptr)
        << name << ": " << (w.log().texts().empty() ? "" : w.log().texts().back());
  }
}
