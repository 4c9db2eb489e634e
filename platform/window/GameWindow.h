#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (an OpenGL ES 3.0 one where that is
// all there is, or when asked for), the renderer, the user interface layer and the screenshot service. One frame:
//   SDL events -> the user interface, else the engine's input; engine.frame(dt); the 3D scene; the user
//   interface; the frame statistics (F3); swap (synchronised to the display where it can be). The 3D view
//   follows the stored graphics settings (GraphicsSettings.h): anti-aliasing, shadow map, render scale.
//   While the game stands still (paused behind a panel, the console open) the 3D picture is drawn once and
//   kept, and drawn again only when what it shows changes.
// F11 toggles fullscreen, F3 the statistics; closing the window quits the game.
#include <SDL.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/FrameStats.h"
#include "platform/window/GlCapture.h"
#include "platform/window/GlRenderer.h"
#include "platform/window/SceneBuffer.h"
#include "platform/window/StatsOverlay.h"

namespace hc {

class Engine;
class UiLayer;

struct WindowOptions {
  int width = 1280, height = 720;  // the window's size in screen coordinates
  bool vsync = true;
  bool hidden = false;      // tests draw in a window nobody sees
  int drawEvery = 1;        // draw one frame in this many (a scripted run nobody watches)
  bool gles = false;        // an OpenGL ES 3.0 context only, as on a phone
  bool touchFirst = false;  // the mouse is a finger (SDL makes touches of it), as when testing for a phone
  std::string title = "Harbor City";
};

class GameWindow {
 public:
  explicit GameWindow(Engine& engine);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens the window and everything drawn in it, and installs the screenshot service. False, with the
  // reason, when there is no display or no usable OpenGL; nothing is left open then.
  bool open(const WindowOptions& options, std::string& error);
  void close();
  bool isOpen() const { return window_ != nullptr; }

  // Runs real-time frames until the game quits or the window is closed.
  void run();
  // One frame of `dt` seconds of real time, drawn. Called from inside a frame (a console command typed into
  // the user interface that steps the game), it runs the engine's frame alone.
  void frame(float dt);

  // A script drives the game (adverts then close by themselves instead of waiting for a player).
  void setScripted(bool on);
  // What the in-game console runs.
  void setConsoleExecutor(std::function<std::string(const std::string&)> run);

  // Draws the whole frame for one tile of a picture into the bound framebuffer (captures).
  void drawPicture(const RenderTarget& target);

  int drawableWidth() const { return drawW_; }
  int drawableHeight() const { return drawH_; }
  GlRenderer& renderer() { return renderer_; }
  GlCapture& screenshots() { return *capture_; }
  // The screenshot service the game uses: a supersized capture, which holds the window still for seconds,
  // says "Saving NAME..." on screen before it starts and "Saved NAME" after it.
  bool captureWithNotice(const std::filesystem::path& file, int supersize, std::string& error);
  StatsOverlay& stats() { return stats_; }
  bool hasUserInterface() const { return ui_ != nullptr; }
  UiLayer* userInterface() { return ui_.get(); }
  void setFullscreen(bool on);
  // Resizes the window (screen coordinates); the screen and the pictures follow from the next frame.
  void resize(int width, int height);
  // The mouse's left button comes as a finger (SDL's touches made of it) and not as itself.
  void setMouseAsFinger(bool on);

 private:
  void pollEvents();
  void appLife(const SDL_Event& e);
  void handleEvent(const SDL_Event& e);
  void showLoading(const std::string& scene, float done);
  // Draws and swaps; returns the moment the frame's work was done, before the swap waited.
  uint64_t drawFrame();
  void updateDrawableSize();

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlVideo_ = false;
  bool vsync_ = false;
  bool touchFirst_ = false;
  bool scripted_ = false;
  int appListener_ = 0;  // the engine's app-life listener while the window is open
  bool inFrame_ = false, inUiDraw_ = false;
  int drawEvery_ = 1;
  uint64_t frames_ = 0;
  int drawW_ = 0, drawH_ = 0, winW_ = 0, winH_ = 0;
  GlRenderer renderer_;
  SceneBuffer scene_;
  bool software_ = false;  // drawn on the processor (Mesa's llvmpipe): the automatic settings spare it
  StatsOverlay stats_;
  FrameStats frameStats_;   // the last frame's, as the console's `stats` reads it
  uint64_t keptScene_ = 0;  // the scene load whose picture the scene buffer may keep
  std::unique_ptr<GlCapture> capture_;
  struct NoticedScreenshots : Screenshots {
    GameWindow* window = nullptr;
    bool capture(const std::filesystem::path& file, int supersize, std::string& error) override {
      return window->captureWithNotice(file, supersize, error);
    }
  } noticed_;
  // Events that arrived while the window stood still (a long capture) and changed a key twice: the second
  // change of a key waits for the next frame, so a press and its release are both seen.
  std::deque<SDL_Event> pending_;
  std::unique_ptr<UiLayer> ui_;
  uint64_t lastCounter_ = 0, lastFrameStart_ = 0;
};

}  // namespace hc
