#include "platform/window/GameWindow.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <iterator>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/window/GraphicsSettings.h"
#include "platform/window/InputDevices.h"
#include "platform/window/UiLayer.h"

namespace hc {

namespace {

constexpr float kLongestFrame = 0.1f;   // a stall (a dragged window, a breakpoint) is not replayed as one step
constexpr int kSceneSamples = 4;        // anti-aliasing of the 3D view
constexpr double kNoticeSeconds = 2.5;  // how long "Saved NAME" stays on screen

struct ContextKind {
  int major, minor, profile, samples;
  const char* name;
};

}  // namespace

GameWindow::GameWindow(Engine& engine) : engine_(engine) {}

GameWindow::~GameWindow() { close(); }

bool GameWindow::open(const WindowOptions& options, std::string& error) {
  close();
  drawEvery_ = std::max(1, options.drawEvery);
  // Touch-first: SDL turns the mouse's left button into a finger, so a desktop tries what a phone does.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, options.touchFirst ? "1" : "0");
  touchFirst_ = options.touchFirst;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  sdlVideo_ = true;
  // SDL falls back to drawing nowhere (its offscreen and dummy drivers) when there is no display; that is
  // no window for a player, so the game runs headless instead, unless someone asked for it by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && driver == asked)) {
    error = "SDL found no display, only its \"" + driver + "\" video driver";
    close();
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    engine_.log().warn(std::string("game controllers are not available: ") + SDL_GetError());

  // OpenGL 3.3 core, else OpenGL ES 3.0 (the same shaders serve). The window's own framebuffer has no
  // samples: anti-aliasing, when the graphics settings want it, is drawn in the scene's own buffer.
  const ContextKind kinds[] = {{3, 3, SDL_GL_CONTEXT_PROFILE_CORE, 0, "OpenGL 3.3 core"},
                               {3, 0, SDL_GL_CONTEXT_PROFILE_ES, 0, "OpenGL ES 3.0"}};
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  std::string tried;
  for (const ContextKind& k : kinds) {
    if (options.gles && k.profile != SDL_GL_CONTEXT_PROFILE_ES) continue;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, k.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, k.minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, k.profile);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, k.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, k.samples);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) break;
    tried += std::string(tried.empty() ? "" : "; ") + k.name + ": " + SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!context_) {
    error = "no usable OpenGL (" + tried + ")";
    close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  vsync_ = false;
  if (options.vsync)
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  else
    SDL_GL_SetSwapInterval(0);

  if (!renderer_.init(error) || !stats_.init(error)) {
    close();
    return false;
  }
  updateDrawableSize();
  capture_ = std::make_unique<GlCapture>([this] { return glm::ivec2(drawW_, drawH_); },
                                         [this](const RenderTarget& t) { drawPicture(t); });
  noticed_.window = this;
  engine_.setService<Screenshots>(&noticed_);
  frameStats_ = {};
  engine_.setService<FrameStats>(&frameStats_);

  ui_ = std::make_unique<UiLayer>(engine_);
  std::string uiError;
  if (!ui_->init(window_, context_, uiError)) {
    engine_.log().error("the user interface could not start: " + uiError);
    ui_.reset();
  }
  setMouseAsFinger(touchFirst_);
  const std::string glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  software_ = GraphicsSettings::isSoftwareRenderer(glRenderer);
  const GraphicsSettings g = GraphicsSettings::read(engine_.settings(), software_, drawW_, drawH_);
  // A scene load holds the window still for a moment (the city's navigation is baked as it starts): the
  // loading screen is drawn at each step of it.
  engine_.setLoadProgress([this](const std::string& scene, float done) { showLoading(scene, done); });
  engine_.log().info(std::string("window ") + std::to_string(drawW_) + "x" + std::to_string(drawH_) + ", " +
                     reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " + glRenderer +
                     (vsync_ ? ", vsync" : "") + (software_ ? " (a software renderer)" : "") + "; anti-aliasing " +
                     (g.antiAliasing ? "on" : "off") + ", shadows " + std::to_string(g.shadowMapSize) +
                     ", render scale " + std::to_string(static_cast<int>(g.renderScale * 100.0f + 0.5f)) + "%");
  // Low memory: the offscreen buffers go (the scene's anti-aliased one, the capture's tiles); the next frame
  // that needs one makes it again.
  appListener_ = engine_.addAppListener([this](Engine::AppEvent ev) {
    if (ev != Engine::AppEvent::LowMemory || !context_) return;
    SDL_GL_MakeCurrent(window_, context_);
    scene_.release();
    if (capture_) capture_->release();
  });
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

void GameWindow::close() {
  if (appListener_) engine_.removeAppListener(appListener_);
  appListener_ = 0;
  if (engine_.service<Screenshots>() == &noticed_) engine_.setService<Screenshots>(nullptr);
  if (engine_.service<FrameStats>() == &frameStats_) engine_.setService<FrameStats>(nullptr);
  if (context_) {
    engine_.setLoadProgress(nullptr);
    SDL_GL_MakeCurrent(window_, context_);
    if (ui_) ui_->shutdown();
    ui_.reset();
    if (capture_) capture_->release();
    scene_.release();
    renderer_.shutdown();
    stats_.shutdown();
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  capture_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  sdlVideo_ = false;
}

void GameWindow::setConsoleExecutor(std::function<std::string(const std::string&)> run) {
  if (ui_) ui_->setConsoleExecutor(std::move(run));
}

void GameWindow::setScripted(bool on) {
  scripted_ = on;
  if (ui_) ui_->setScriptedAdverts(on);
}

void GameWindow::setFullscreen(bool on) {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  updateDrawableSize();
}

void GameWindow::resize(int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(window_, width, height);
  updateDrawableSize();
}

// The drawable size is in pixels and the window size in screen coordinates; they differ on
// high-density displays, and SDL reports the mouse in the latter. A size of zero leaves the
// engine's Screen at its last usable one.
void GameWindow::updateDrawableSize() {
  SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
  SDL_GetWindowSize(window_, &winW_, &winH_);
  Screen& s = Screen::of(engine_);
  if (drawW_ > 0 && drawH_ > 0) {
    s.width = drawW_;
    s.height = drawH_;
  }
}

void GameWindow::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) pending_.push_back(e);
  SDL_Scancode changed[32];
  size_t nchanged = 0;
  // A key may change only once a frame. With press A, release A, press B waiting, this frame
  // handles the first and stops at the release; the next handles the other two. Everything behind
  // the stop waits too, which keeps the events in order. Auto-repeats do not count as changes.
  while (!pending_.empty()) {
    const SDL_Event next = pending_.front();
    const bool key = (next.type == SDL_KEYDOWN || next.type == SDL_KEYUP) && !next.key.repeat;
    if (key && std::find(changed, changed + nchanged, next.key.keysym.scancode) != changed + nchanged) break;
    pending_.pop_front();
    if (key && nchanged < std::size(changed)) changed[nchanged++] = next.key.keysym.scancode;
    handleEvent(next);
  }
  pollControllers(engine_.input());
}

void GameWindow::handleEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
    engine_.quit();
    return;
  }
  if (e.type == SDL_WINDOWEVENT &&
      (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
    updateDrawableSize();
  appLife(e);
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    if (e.key.keysym.sym == SDLK_F11) {
      setFullscreen((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
      return;
    }
    if (e.key.keysym.sym == SDLK_F3) {
      stats_.toggle();
      return;
    }
  }
  if (ui_ && ui_->handleEvent(e)) return;
  feedInput(e, engine_.input(), winW_, winH_);
}

// The app's life: a phone's system events, and on a desktop the window minimised or losing its focus (not
// in a scripted run, whose window nobody looks at).
void GameWindow::appLife(const SDL_Event& e) {
  using AppEvent = Engine::AppEvent;
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND:
      engine_.appEvent(AppEvent::Background);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      engine_.appEvent(AppEvent::Foreground);
      return;
    case SDL_APP_LOWMEMORY:
      engine_.appEvent(AppEvent::LowMemory);
      return;
    case SDL_WINDOWEVENT:
      if (scripted_) return;
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        engine_.appEvent(AppEvent::Background);
      else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        engine_.appEvent(AppEvent::Foreground);
      return;
    default:
      return;
  }
}

void GameWindow::setMouseAsFinger(bool on) {
  mouseIsFinger(engine_.input(), on);
  if (ui_) ui_->setMouseIsFinger(on);
}

// Called from within a scene load, so it draws and swaps a whole frame itself. During an interface
// draw it does nothing, as that would begin a second interface frame inside the first. At 1 the
// loading screen is only cleared, and the next ordinary frame shows the scene.
void GameWindow::showLoading(const std::string& scene, float done) {
  if (!ui_ || inUiDraw_) return;
  if (done >= 1.0f) {
    ui_->setLoading("", 0.0f);
    return;
  }
  ui_->setLoading(scene, done);
  drawFrame();
}

bool GameWindow::captureWithNotice(const std::filesystem::path& file, int supersize, std::string& error) {
  const bool slow = supersize > 1;
  const std::string name = file.filename().string();
  // The notice is drawn before the window stands still, unless the interface is itself drawing (a capture
  // asked for from the in-game console).
  if (slow && ui_ && !inUiDraw_) {
    ui_->setNotice("Saving " + name + "...", -1.0);
    drawFrame();
  }
  const bool saved = capture_->capture(file, supersize, error);
  // Replaces the "Saving" notice whether or not the capture worked; a capture at normal size shows
  // no notice either way.
  if (slow && ui_) ui_->setNotice(saved ? "Saved " + name : "Not saved: " + error, kNoticeSeconds);
  return saved;
}

void GameWindow::frame(float dt) {
  if (inFrame_ || !window_) {
    engine_.frame(dt);
    return;
  }
  inFrame_ = true;
  const uint64_t start = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  pollEvents();
  const uint64_t gameStart = SDL_GetPerformanceCounter();
  engine_.frame(dt);
  const uint64_t gameEnd = SDL_GetPerformanceCounter();
  uint64_t workEnd = start, swapEnd = start;
  // Captures draw their own picture, so frames left undrawn lose nothing but what a watcher would see.
  if (window_ && ++frames_ % static_cast<uint64_t>(drawEvery_) == 0) {
    workEnd = drawFrame();
    swapEnd = SDL_GetPerformanceCounter();
  }
  if (swapEnd != start) {
    frameStats_.gameMs = static_cast<float>(static_cast<double>(gameEnd - gameStart) / freq * 1000.0);
    frameStats_.swapMs = static_cast<float>(static_cast<double>(swapEnd - workEnd) / freq * 1000.0);
  }
  stats_.record(lastFrameStart_ ? static_cast<float>(static_cast<double>(start - lastFrameStart_) / freq) : dt,
                static_cast<float>(static_cast<double>(workEnd - start) / freq),
                static_cast<float>(static_cast<double>(swapEnd - workEnd) / freq), frameStats_);
  lastFrameStart_ = start;
  inFrame_ = false;
}

void GameWindow::drawPicture(const RenderTarget& target) {
  if (Scene* s = engine_.scene()) {
    renderer_.render(*s, target, static_cast<float>(engine_.realTime()));
  } else {
    glViewport(0, 0, target.tileW, target.tileH);
    glClearColor(0.05f, 0.05f, 0.07f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // A capture asked for while the user interface draws (a console command) cannot draw it again.
  if (!ui_ || inUiDraw_) return;
  inUiDraw_ = true;
  ui_->drawTile(target.width, target.height, target.tileX, target.tileY, target.tileW, target.tileH);
  inUiDraw_ = false;
}

uint64_t GameWindow::drawFrame() {
  updateDrawableSize();
  if (drawW_ <= 0 || drawH_ <= 0) return SDL_GetPerformanceCounter();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const uint64_t sceneStart = SDL_GetPerformanceCounter();
  // A full-screen advert covers the view while it holds the game: the 3D view under it is not drawn.
  if (Scene* s = engine_.held() ? nullptr : engine_.scene()) {
    // The player's graphics settings, as stored now (the settings panel may have changed them).
    const GraphicsSettings g = GraphicsSettings::read(engine_.settings(), software_, drawW_, drawH_);
    renderer_.setShadowMapSize(g.shadowMapSize);
    renderer_.setSoftShadows(g.softShadows);
    const int w = std::max(1, static_cast<int>(static_cast<float>(drawW_) * g.renderScale + 0.5f));
    const int h = std::max(1, static_cast<int>(static_cast<float>(drawH_) * g.renderScale + 0.5f));
    // The 3D picture is kept in the scene's buffer while the interface covers the world (a full-screen
    // panel or advert: drawn once), and while the game stands still (drawn again only when it changes).
    const bool covered = ui_ && ui_->coversWorld();
    const bool still = covered || engine_.timeScale() <= 0.0f;
    if (engine_.scenesLoaded() != keptScene_) scene_.keptPicture() = 0;
    keptScene_ = engine_.scenesLoaded();
    const bool offscreen = (g.antiAliasing || w != drawW_ || h != drawH_ || still) &&
                           scene_.begin(w, h, g.antiAliasing ? kSceneSamples : 0);
    if (!offscreen || !still) scene_.keptPicture() = 0;
    const RenderTarget target = offscreen ? RenderTarget::whole(w, h) : RenderTarget::whole(drawW_, drawH_);
    if (covered && scene_.keptPicture() != 0) {
      frameStats_.drawn = {};
      frameStats_.drawn.kept = true;
    } else {
      renderer_.render(*s, target, static_cast<float>(engine_.realTime()),
                       offscreen && still ? &scene_.keptPicture() : nullptr);
      frameStats_.drawn = renderer_.stats();
    }
    if (offscreen) scene_.finish(drawW_, drawH_);
  } else {
    frameStats_.drawn = {};
    glViewport(0, 0, drawW_, drawH_);
    glClearColor(0.05f, 0.05f, 0.07f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const uint64_t uiStart = SDL_GetPerformanceCounter();
  if (ui_) {
    inUiDraw_ = true;
    ui_->draw(drawW_, drawH_);
    inUiDraw_ = false;
  }
  stats_.draw(drawW_, drawH_);
  const uint64_t uiEnd = SDL_GetPerformanceCounter();
  frameStats_.sceneMs = static_cast<float>(static_cast<double>(uiStart - sceneStart) / freq * 1000.0);
  frameStats_.uiMs = static_cast<float>(static_cast<double>(uiEnd - uiStart) / freq * 1000.0);
  ++frameStats_.frames;
  const uint64_t workEnd = SDL_GetPerformanceCounter();  // what follows is waiting for the display
  SDL_GL_SwapWindow(window_);
  return workEnd;
}

void GameWindow::run() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  // Restarted here so that time spent between open() and run() does not count towards the first
  // step.
  lastCounter_ = SDL_GetPerformanceCounter();
  while (window_ && !engine_.quitRequested()) {
    const uint64_t start = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(start - lastCounter_) / freq);
    lastCounter_ = start;
    frame(std::clamp(dt, 0.0f, kLongestFrame));

    // Without vsync (or while minimised, when swapping does not wait) hold the frame to the display's rate.
    bool minimised = window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    if (!vsync_ || minimised) {
      SDL_DisplayMode mode;
      int hz = 60;
      if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
      // Kept between 30 and 240 frames a second, whatever rate the display reports.
      const double period = 1.0 / std::clamp(hz, 30, 240);
      // Sleeps for most of the remainder and spins through the rest, because SDL_Delay may
      // oversleep. At 60 Hz with 5 ms spent, 11.7 ms remain: it sleeps 10 ms, and once 2 ms or
      // less are left it only watches the counter.
      for (;;) {
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
        if (spent >= period) break;
        if (period - spent > 0.002) SDL_Delay(static_cast<Uint32>((period - spent - 0.001) * 1000.0));
      }
    }
  }
}

}  // namespace hc
