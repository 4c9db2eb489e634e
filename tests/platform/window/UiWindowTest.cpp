// The interface layer in a real window with OpenGL: the back ends start, a menu is drawn into pixels, and
// typed keys reach the console through SDL's events and ImGui's SDL back end.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window/UiLayer.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

constexpr int kW = 640, kH = 360;

class UiWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    // Desktop OpenGL 3.3 core, or OpenGL ES 3.0 in the run that asks for it (HC_TEST_GLES=1).
    const char* gles = std::getenv("HC_TEST_GLES");
    const bool es = gles && std::string(gles) == "1";
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("ui test", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    gl = SDL_GL_CreateContext(window);
    ASSERT_NE(gl, nullptr) << SDL_GetError();
    ASSERT_EQ(epoxy_is_desktop_gl(), !es);
    std::string error;
    ASSERT_TRUE(ui.init(window, gl, error)) << error;
  }
  void TearDown() override {
    ui.shutdown();
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  void frame() {
    glViewport(0, 0, kW, kH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.draw(kW, kH);
  }
  // Pixel at (x, y) from the top-left, RGB.
  std::array<int, 3> pixel(int x, int y) {
    unsigned char p[4] = {};
    glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }

  test::TestWorld w;
  UiLayer ui{w.engine()};
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
};

TEST_F(UiWindow, TheTitleMenuIsDrawnIntoPixels) {
  ASSERT_TRUE(w.load("Title"));
  frame();
  // The play button's face is blue; the corner of the screen shows the dark backdrop over black.
  auto button = pixel(kW / 2 - 60, kH / 2 - 5);
  auto corner = pixel(3, kH - 3);
  EXPECT_GT(button[2], 150) << button[0] << "," << button[1] << "," << button[2];
  EXPECT_GT(button[2], button[0] + 60);
  EXPECT_LT(corner[2], 100);
}

TEST_F(UiWindow, TypingIntoTheConsoleRunsTheLine) {
  std::vector<std::string> ran;
  ui.setConsoleExecutor([&](const std::string& line) {
    ran.push_back(line);
    return std::string("ok");
  });
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_GRAVE;
  e.key.keysym.sym = SDLK_BACKQUOTE;
  ASSERT_TRUE(ui.handleEvent(e));
  frame();
  frame();  // the text line takes the keyboard focus
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "scene");
  EXPECT_TRUE(ui.handleEvent(text));
  frame();
  SDL_Event enter{};
  enter.type = SDL_KEYDOWN;
  enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
  enter.key.keysym.sym = SDLK_RETURN;
  EXPECT_TRUE(ui.handleEvent(enter));
  frame();
  enter.type = SDL_KEYUP;
  ui.handleEvent(enter);
  frame();
  EXPECT_EQ(ran, std::vector<std::string>{"scene"});
}

// Typing as fast as a player does: several lines, each ended by a quick Return tap, all arriving between
// two frames; and the game stands still while the console is open, but a typed command runs at its speed.
TEST_F(UiWindow, QuickReturnTapsAndWhatFollowsThemAreKeptAndTheGamePausesMeanwhile) {
  ASSERT_TRUE(w.load("Main"));
  w.engine().setTimeScale(1.0f);
  std::vector<std::string> ran;
  std::vector<float> speeds;
  ui.setConsoleExecutor([&](const std::string& line) {
    ran.push_back(line);
    speeds.push_back(w.engine().timeScale());
    if (line == "pause") w.engine().setTimeScale(0.0f);
    return std::string("ok");
  });
  auto key = [&](Uint32 type, SDL_Scancode sc, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    EXPECT_TRUE(ui.handleEvent(e));
  };
  auto type = [&](const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    EXPECT_TRUE(ui.handleEvent(e));
  };
  key(SDL_KEYDOWN, SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE);
  EXPECT_EQ(w.engine().timeScale(), 0.0f) << "the console pauses the game";
  frame();
  frame();  // the text line takes the keyboard focus
  for (const char* line : {"scene", "speed", "pause"}) {
    type(line);
    key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
    key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN);
  }
  for (int i = 0; i < 20; ++i) frame();  // a third of a second
  EXPECT_EQ(ran, (std::vector<std::string>{"scene", "speed", "pause"}));
  EXPECT_EQ(speeds, (std::vector<float>{1.0f, 1.0f, 1.0f})) << "typed commands run at the game's own speed";
  EXPECT_EQ(w.engine().timeScale(), 0.0f);
  key(SDL_KEYDOWN, SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE);
  EXPECT_EQ(w.engine().timeScale(), 0.0f) << "closed, the game keeps the speed the last command left";

  w.engine().setTimeScale(1.0f);
  key(SDL_KEYDOWN, SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE);
  EXPECT_EQ(w.engine().timeScale(), 0.0f);
  key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  EXPECT_EQ(w.engine().timeScale(), 1.0f) << "closed, the game runs on";
}

}  // namespace
}  // namespace hc
