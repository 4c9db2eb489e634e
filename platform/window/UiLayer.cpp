#include "platform/window/UiLayer.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>

#include "platform/adsdk/AdSimulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widgets.h"
#include "platform/window/InputDevices.h"

#ifndef HC_FONT_DIR
#define HC_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace hc {

namespace {
constexpr int64_t kMousePointer = -1;

ImFont* loadFont(ImGuiIO& io, const char* file, float pixels, Log& log) {
  std::filesystem::path p = std::filesystem::path(HC_FONT_DIR) / file;
  std::error_code ec;
  if (std::filesystem::is_regular_file(p, ec))
    if (ImFont* f = io.Fonts->AddFontFromFileTTF(p.string().c_str(), pixels)) return f;
  log.warn("Font " + p.string() + " not found; the interface uses ImGui's built-in font");
  ImFontConfig cfg;
  cfg.SizePixels = pixels;
  return io.Fonts->AddFontDefault(&cfg);
}
}  // namespace

UiLayer::UiLayer(Engine& engine)
    : engine_(engine),
      // Adverts run on the wall clock, as real ones do: a slow renderer's long frames (which the game's
      // frame step caps) do not stretch a five-second video. Scripted runs switch to the engine's real time,
      // whose fixed frames keep advert timing repeatable.
      clock_(wallClock()),
      noticeClock_(wallClock()),
      touch_(TouchScreen::of(engine)),
      console_(engine.log()),
      ads_([this] { return clock_(); }),
      labels_(engine) {}

UiLayer::~UiLayer() { shutdown(); }

std::function<double()> UiLayer::wallClock() {
  const auto origin = std::chrono::steady_clock::now();
  return [origin] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count(); };
}

void UiLayer::setScriptedAdverts(bool on) {
  ads_.setScripted(on);
  if (on)
    clock_ = [this] { return engine_.realTime(); };
  else
    clock_ = wallClock();
}

void UiLayer::setClock(std::function<double()> clock) { clock_ = std::move(clock); }

void UiLayer::setConsoleExecutor(std::function<std::string(const std::string&)> run) {
  if (!run) {
    console_.setExecutor(nullptr);
    return;
  }
  console_.setExecutor([this, run = std::move(run)](const std::string& line) {
    const bool paused = console_.isOpen();
    if (paused) engine_.setTimeScale(heldSpeed_);
    std::string answer = run(line);
    if (paused && console_.isOpen()) {
      heldSpeed_ = engine_.timeScale();
      engine_.setTimeScale(0.0f);
    }
    return answer;
  });
}

void UiLayer::setMouseIsFinger(bool on) {
  mouseIsFinger_ = on;
  if (on) mouseSeen_ = false;
}

void UiLayer::setTouchControls(TouchControls::Mode mode) { touch_.controls().setMode(mode, engine_.input()); }

bool UiLayer::createContext(std::string& error) {
  if (ctx_) {
    error = "the user interface is already running";
    return false;
  }
  if (!IMGUI_CHECKVERSION()) {
    error = "Dear ImGui headers and library differ";
    return false;
  }
  ctx_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  io.LogFilename = nullptr;
  // The game decides about the mouse cursor (hidden or captured while looking around), not the UI.
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  // The HUD's big font: drawn scaled to each text's size. The console gets a monospaced one.
  hudFont_ = loadFont(io, "DejaVuSans-Bold.ttf", 64.0f, engine_.log());
  consoleFont_ = loadFont(io, "DejaVuSansMono.ttf", 26.0f, engine_.log());
  if (!io.Fonts->Build()) {
    error = "the interface's fonts could not be built";
    ImGui::DestroyContext(ctx_);
    ctx_ = nullptr;
    return false;
  }
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowBorderSize = 0;
  style.WindowPadding = ImVec2(14, 10);
  style.FrameRounding = 4;
  style.Colors[ImGuiCol_FrameBg] = ImVec4(0.12f, 0.14f, 0.2f, 0.95f);
  style.Colors[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);

  engine_.setOverlay(&labels_);
  if (auto* sim = engine_.service<adsdk::AdSimulation>()) sim->setPresenter(&ads_);
  touch_.setAdverts(&ads_);
  return true;
}

bool UiLayer::initWithoutRenderer(std::string& error) { return createContext(error); }

bool UiLayer::init(SDL_Window* window, void* glContext, std::string& error) {
  if (!window) {
    error = "no window";
    return false;
  }
  if (!createContext(error)) return false;
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
    error = "the ImGui SDL2 back end did not start";
    shutdown();
    return false;
  }
  // The shading language of the context in use: the back end picks its shaders by this line.
  if (!ImGui_ImplOpenGL3_Init(epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es")) {
    ImGui_ImplSDL2_Shutdown();
    error = "the ImGui OpenGL3 back end did not start";
    shutdown();
    return false;
  }
  backends_ = true;
  window_ = window;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (w > 0 && h > 0) screen_ = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

void UiLayer::shutdown() {
  if (!ctx_) return;
  ImGui::SetCurrentContext(ctx_);
  if (auto* sim = engine_.service<adsdk::AdSimulation>(); sim && &sim->presenter() == &ads_) {
    sim->setPresenter(nullptr);
  }
  ads_.dismiss();
  engine_.setOverlay(nullptr);
  touch_.setAdverts(nullptr);
  touch_.cancelAll();
  if (backends_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    backends_ = false;
  }
  ImGui::DestroyContext(ctx_);
  ctx_ = nullptr;
  window_ = nullptr;
}

glm::vec2 UiLayer::toScreen(int x, int y) const {
  // SDL gives window coordinates; the interface is laid out in drawable pixels (more on a HiDPI screen).
  glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0 && wh > 0) p *= glm::vec2(screen_.x / static_cast<float>(ww), screen_.y / static_cast<float>(wh));
  }
  return p;
}

bool UiLayer::pointer(Phase phase, int64_t id, glm::vec2 p, bool finger) {
  TouchScreen::Owner owner = phase == Phase::Down   ? touch_.down(id, p, finger)
                             : phase == Phase::Move ? touch_.move(id, p)
                                                    : touch_.up(id, p);
  return owner != TouchScreen::Owner::World;
}

bool UiLayer::handleEvent(const SDL_Event& e) {
  if (!ctx_) return false;
  ImGui::SetCurrentContext(ctx_);
  const bool keyEvent = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
  const bool textEvent = e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING;

  // The console key opens and closes the console; its character is not typed.
  if (keyEvent && e.key.keysym.scancode == SDL_SCANCODE_GRAVE) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      setConsoleOpen(!console_.isOpen());
      swallowBackquote_ = true;
    }
    return true;
  }
  if (e.type == SDL_TEXTINPUT && swallowBackquote_ && std::string_view(e.text.text) == "`") {
    swallowBackquote_ = false;
    return true;
  }

  if (console_.isOpen()) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
      setConsoleOpen(false);
      return true;
    }
    // Typing waits in a queue of its own and reaches the console's line one press at a time (feedTyping).
    if (keyEvent || textEvent) {
      if (backends_) typed_.push_back(e);
      return true;
    }
  }
  if (backends_) ImGui_ImplSDL2_ProcessEvent(&e);

  if (console_.isOpen()) {
    const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                       e.type == SDL_MOUSEWHEEL;
    if (mouse && ImGui::GetIO().WantCaptureMouse) return true;
  }

  if (ads_.fullScreenUp() && keyEvent) {
    // A phone's back button (Escape here) closes an advert once it may be closed.
    if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) ads_.close();
    return true;
  }

  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return ads_.fullScreenUp();
      if (mouseIsFinger_) return true;  // its finger comes next
      return pointer(e.type == SDL_MOUSEBUTTONDOWN ? Phase::Down : Phase::Up, kMousePointer,
                     toScreen(e.button.x, e.button.y), false);
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      if (mouseIsFinger_) return (e.motion.state & SDL_BUTTON_LMASK) != 0;  // a finger's drag, not a look
      mouseSeen_ = true;
      mouse_ = toScreen(e.motion.x, e.motion.y);
      return pointer(Phase::Move, kMousePointer, toScreen(e.motion.x, e.motion.y), false);
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouseSeen_ = false;
      return false;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      mouseSeen_ = false;  // a touch screen: nothing hovers
      Phase ph = e.type == SDL_FINGERDOWN ? Phase::Down : e.type == SDL_FINGERUP ? Phase::Up : Phase::Move;
      glm::vec2 p(e.tfinger.x * screen_.x, e.tfinger.y * screen_.y);
      // Finger ids are SDL's; keep them apart from the mouse's.
      return pointer(ph, static_cast<int64_t>(e.tfinger.fingerId & INT64_MAX), p, true);
    }
    default:
      return false;
  }
}

void UiLayer::buildFrame(glm::vec2 size, bool forPicture, float labelScale) {
  Input& input = engine_.input();
  if (!forPicture) {
    screen_ = size;
    Screen& screen = Screen::of(engine_);
    screen.width = static_cast<int>(size.x);
    screen.height = static_cast<int>(size.y);
    touch_.update();
    ads_.update();
    // A full-screen advert takes the keyboard and the screen: whatever was held lets go, as when a phone
    // shows another app, so nothing stays stuck down after it closes.
    if (ads_.fullScreenUp() && !advertWasUp_) {
      input.releaseAll(KeySource::Keyboard);
      input.releaseAll(KeySource::Mouse);
      touch_.controls().releaseAll(input);
    }
    advertWasUp_ = ads_.fullScreenUp();
  }
  const UiLayout* layout = &pictureLayout_;
  if (!forPicture)
    layout = &touch_.layout();
  else if (Scene* s = engine_.scene())
    pictureLayout_.build(*s, size);
  else
    pictureLayout_ = UiLayout();

  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  if (touch_.inPlay()) touch_.controls().draw(dl, hudFont_, size);
  const Button* hovered = mouseSeen_ && !forPicture && !ads_.fullScreenUp() ? layout->buttonAt(mouse_) : nullptr;
  if (hovered && !hovered->pressable()) hovered = nullptr;
  drawUi(*layout, dl, hudFont_, touch_.pointer().pressedButton(), hovered);
  labels_.draw(dl, hudFont_, size.y, labelScale, &touch_.layout());
  ads_.draw(dl, hudFont_, size);
  // A data-folder problem (progress not being saved) stays in a corner of the screen while it lasts.
  if (const std::string& notice = engine_.settings().notice(); !notice.empty() && !forPicture && hudFont_) {
    float h = std::max(12.0f, size.y * 0.022f), pad = h * 0.4f;
    ImVec2 extent = hudFont_->CalcTextSizeA(h, FLT_MAX, 0.0f, notice.c_str());
    dl.AddRectFilled(ImVec2(0, 0), ImVec2(extent.x + 2 * pad, extent.y + 2 * pad), IM_COL32(0, 0, 0, 160));
    dl.AddText(hudFont_, h, ImVec2(pad, pad), IM_COL32(255, 210, 90, 255), notice.c_str());
  }
  if (!forPicture) drawNotice(dl, size);
  if (!forPicture) drawLoading(dl, size);
  if (!forPicture) console_.draw(size.x, size.y, consoleFont_);
}

void UiLayer::drawLoading(ImDrawList& dl, glm::vec2 size) {
  if (loading_.empty()) return;
  const float s = size.y / 1080.0f;
  dl.AddRectFilled({0, 0}, {size.x, size.y}, IM_COL32(10, 14, 24, 255));
  const ScreenRect title{0, size.y * 0.38f, size.x, 110.0f * s};
  drawText(dl, hudFont_, 72.0f * s, title, "Loading " + loading_ + "...", 1, IM_COL32(255, 255, 255, 255), true);
  const float w = 900.0f * s, h = 26.0f * s, x = (size.x - w) * 0.5f, y = size.y * 0.55f;
  dl.AddRectFilled({x, y}, {x + w, y + h}, IM_COL32(255, 255, 255, 50), h * 0.5f);
  const float done = std::clamp(loadingDone_, 0.0f, 1.0f);
  if (done > 0.0f) dl.AddRectFilled({x, y}, {x + w * done, y + h}, IM_COL32(80, 170, 255, 255), h * 0.5f);
  const ScreenRect step{0, y + 50.0f * s, size.x, 60.0f * s};
  drawText(dl, hudFont_, 36.0f * s, step, done < 0.7f ? "Building the streets" : "Laying out the walkways", 1,
           IM_COL32(190, 200, 220, 255), true);
}

void UiLayer::setNotice(std::string text, double seconds) {
  notice_ = std::move(text);
  noticeUntil_ = seconds < 0 ? -1.0 : noticeClock_() + seconds;
}

void UiLayer::drawNotice(ImDrawList& dl, glm::vec2 size) {
  if (notice_.empty()) return;
  if (noticeUntil_ >= 0 && noticeClock_() > noticeUntil_) {
    notice_.clear();
    return;
  }
  const float s = size.y / 1080.0f;
  const ScreenRect r{size.x * 0.5f - 420.0f * s, size.y - 190.0f * s, 840.0f * s, 76.0f * s};
  dl.AddRectFilled({r.x, r.y}, {r.x + r.w, r.y + r.h}, IM_COL32(0, 0, 0, 190), 18.0f * s);
  drawText(dl, hudFont_, 40.0f * s, r, notice_, 1, IM_COL32(255, 255, 255, 255), true);
}

// The game stands still while the developer console is open; a command typed into it runs at the speed the
// game had (a `wait` there plays on), and whatever speed it leaves is the one the game gets back.
void UiLayer::setConsoleOpen(bool on) {
  if (on == console_.isOpen()) return;
  console_.setOpen(on);
  if (on) {
    engine_.input().releaseAll(KeySource::Keyboard);  // W held on opening stops walking
    if (window_) SDL_StartTextInput();
    heldSpeed_ = engine_.timeScale();
    engine_.setTimeScale(0.0f);
  } else {
    feedTyping(true);
    engine_.setTimeScale(heldSpeed_);
  }
}

// Dear ImGui 1.86 reads the keys as they stand at each frame, so a Return pressed and let go within one
// frame would never be seen, and characters typed after a Return in the same frame would land in the line
// just submitted and be cleared with it. The queue hands over one change of each key per frame, stops
// after a Return, and waits the frames the line takes to get the keyboard back after it. `all` empties
// the queue (the console is closing).
void UiLayer::feedTyping(bool all) {
  if (!all && typingPause_ > 0) {
    --typingPause_;
    return;
  }
  typingPause_ = 0;
  // Keys whose state changed in this frame: ImGui sees a key's state once a frame, so a second change of the
  // same key waits for the next one.
  SDL_Scancode changed[16];
  size_t nchanged = 0;
  while (!typed_.empty()) {
    const SDL_Event e = typed_.front();
    const bool key = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
    if (!all && key && std::find(changed, changed + nchanged, e.key.keysym.scancode) != changed + nchanged) break;
    typed_.pop_front();
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (!key) continue;
    if (nchanged < std::size(changed)) changed[nchanged++] = e.key.keysym.scancode;
    const SDL_Keycode k = e.key.keysym.sym;
    if (!all && e.type == SDL_KEYDOWN && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) {
      typingPause_ = kFramesToRefocus;
      break;
    }
  }
}

void UiLayer::draw(int drawableW, int drawableH) {
  if (!ctx_ || drawableW <= 0 || drawableH <= 0) return;
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  if (backends_ && (!typed_.empty() || typingPause_ > 0)) feedTyping(false);
  if (backends_) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The back end measures in window coordinates; the interface works in drawable pixels.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0 && wh > 0 && io.MousePos.x > -FLT_MAX / 2)
      io.MousePos = ImVec2(io.MousePos.x * static_cast<float>(drawableW) / static_cast<float>(ww),
                           io.MousePos.y * static_cast<float>(drawableH) / static_cast<float>(wh));
  } else {
    io.DeltaTime = 1.0f / 60.0f;
  }
  io.DisplaySize = ImVec2(static_cast<float>(drawableW), static_cast<float>(drawableH));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();
  buildFrame({static_cast<float>(drawableW), static_cast<float>(drawableH)}, false, 1.0f);
  ImGui::Render();
  if (backends_) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiLayer::drawTile(int fullW, int fullH, int tileX, int tileY, int tileW, int tileH) {
  if (!ctx_ || fullW <= 0 || fullH <= 0 || tileW <= 0 || tileH <= 0) return;
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  if (backends_) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
  }
  // Tiles follow each other within microseconds; ImGui wants time to pass between frames.
  io.DeltaTime = std::max(io.DeltaTime, 1e-4f);
  if (!backends_) io.DeltaTime = 1.0f / 60.0f;
  io.DisplaySize = ImVec2(static_cast<float>(fullW), static_cast<float>(fullH));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();
  // Labels were placed by the components on the screen as it is; they grow with the picture.
  buildFrame({static_cast<float>(fullW), static_cast<float>(fullH)}, true, static_cast<float>(fullH) / screen_.y);
  ImGui::Render();
  ImDrawData* dd = ImGui::GetDrawData();
  // Look at the tile's part of the picture (ImGui's y runs down, the tile's from the bottom).
  dd->DisplayPos = ImVec2(static_cast<float>(tileX), static_cast<float>(fullH - tileY - tileH));
  dd->DisplaySize = ImVec2(static_cast<float>(tileW), static_cast<float>(tileH));
  if (backends_) ImGui_ImplOpenGL3_RenderDrawData(dd);
}

}  // namespace hc
