#pragma once
// The user interface on screen, drawn with Dear ImGui over the 3D view: the shown canvases laid out on
// the screen, the labels components draw in onGui, the on-screen touch controls, the adverts and the
// developer console (backquote). The window loop calls it like this:
//
//   ui.init(window, glContext, error);
//   while running:
//     for each SDL event: if (!ui.handleEvent(e)) feedInput(e, engine.input(), windowW, windowH);
//     pollControllers(engine.input());
//     engine.frame(dt); renderer draws the scene; ui.draw(drawableW, drawableH); swap
//   ui.shutdown();   // before the engine goes
//
// Taps and clicks on buttons call Button::click, as the console's `press` does, when the button is
// pressable; a pointer that lands on the interface (a button, a panel, a touch control, an advert) does
// not reach the game as a touch.
#include <SDL.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UiDraw.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"
#include "platform/window/AdOverlay.h"
#include "platform/window/ConsoleOverlay.h"
#include "platform/window/TouchControls.h"
#include "platform/window/TouchScreen.h"

struct ImGuiContext;
struct ImFont;
struct ImDrawList;

namespace hc {

class Engine;

class UiLayer {
 public:
  explicit UiLayer(Engine& engine);
  ~UiLayer();
  UiLayer(const UiLayer&) = delete;
  UiLayer& operator=(const UiLayer&) = delete;

  // ImGui context, fonts and the SDL2 and OpenGL3 back ends; puts the advert overlay and the label overlay
  // in place. False, with the reason, when a back end does not start.
  bool init(SDL_Window* window, void* glContext, std::string& error);
  // The same without a window or GL: frames are built but not rendered (tests, tools).
  bool initWithoutRenderer(std::string& error);
  // True when the interface took the event (the console is open, a button or control was hit, an advert
  // covers the screen); the loop then does not feed it to the game.
  bool handleEvent(const SDL_Event& e);
  // Builds and renders this frame's interface on the bound framebuffer of that size.
  void draw(int drawableW, int drawableH);
  // Renders the part of a fullW x fullH picture that a tileW x tileH framebuffer at (tileX, tileY) from
  // the bottom-left holds, for captures larger than the screen. The console is left out of pictures.
  void drawTile(int fullW, int fullH, int tileX, int tileY, int tileW, int tileH);
  void shutdown();
  void setConsoleExecutor(std::function<std::string(const std::string&)> run);

  // Touch controls: Auto shows them once a finger has touched the screen.
  void setTouchControls(TouchControls::Mode mode);
  // Touch-first: the mouse's left button comes as SDL's touches made of it, so the mouse itself is let be.
  void setMouseIsFinger(bool on);
  // Adverts close and end by themselves, timed by the engine's real time (console scripts in a window).
  void setScriptedAdverts(bool on);
  // Real seconds for the adverts' timing (default: the wall clock).
  void setClock(std::function<double()> clock);

  // A short line at the bottom of the screen ("Saving Screen3.png...") for `seconds` of real time (a
  // negative time: until replaced). It is left out of pictures.
  void setNotice(std::string text, double seconds);
  const std::string& notice() const { return notice_; }
  // The loading screen over everything while a scene loads: its name and how far the load is (0 to 1);
  // an empty name takes it away.
  void setLoading(std::string scene, float done) {
    loading_ = std::move(scene);
    loadingDone_ = done;
  }
  bool loadingShown() const { return !loading_.empty(); }
  // Whether the last frame's interface hid the world: a full-screen advert, or a panel over the whole screen.
  bool coversWorld() { return ads_.fullScreenUp() || layout().coversScreen(); }

  ConsoleOverlay& console() { return console_; }
  AdOverlay& adverts() { return ads_; }
  TouchControls& touchControls() { return touch_.controls(); }
  TouchScreen& touchScreen() { return touch_; }
  const UiLayout& layout() { return touch_.layout(); }

 private:
  enum class Phase { Down, Move, Up };
  static std::function<double()> wallClock();
  void setConsoleOpen(bool on);
  void feedTyping(bool all);
  void drawNotice(ImDrawList& dl, glm::vec2 size);
  void drawLoading(ImDrawList& dl, glm::vec2 size);
  bool createContext(std::string& error);
  bool pointer(Phase phase, int64_t id, glm::vec2 p, bool finger);
  glm::vec2 toScreen(int x, int y) const;
  void buildFrame(glm::vec2 size, bool forPicture, float labelScale);

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  ImGuiContext* ctx_ = nullptr;
  bool backends_ = false;
  ImFont* hudFont_ = nullptr;
  ImFont* consoleFont_ = nullptr;
  std::function<double()> clock_;
  std::function<double()> noticeClock_;  // notices last real seconds, scripted or not

  TouchScreen& touch_;      // the pointers' routing: adverts, canvases, touch controls, world
  UiLayout pictureLayout_;  // the canvases laid out on a picture larger than the screen
  ConsoleOverlay console_;
  AdOverlay ads_;
  GuiLabels labels_;
  glm::vec2 screen_{1920.0f, 1080.0f};  // the drawable size last drawn
  bool swallowBackquote_ = false;
  std::string notice_;
  std::string loading_;
  float loadingDone_ = 0.0f;
  double noticeUntil_ = 0.0;                  // on the wall clock; below 0: until replaced
  std::deque<SDL_Event> typed_;               // keys and text for the open console, not yet handed to ImGui
  float heldSpeed_ = 1.0f;                    // the game speed the console's opening put aside
  static constexpr int kFramesToRefocus = 2;  // frames the console's line needs to take the keyboard again
  int typingPause_ = 0;
  bool advertWasUp_ = false;
  bool mouseIsFinger_ = false;
  bool mouseSeen_ = false;  // the mouse has moved over the window: buttons light up under it
  glm::vec2 mouse_{0.0f};
};

}  // namespace hc
