// The interface layer without a window or GL: frames are built into ImGui draw lists, and synthetic SDL
// events go through the same routing as in the game.
#include <gtest/gtest.h>
#include <imgui.h>

#include "app/Console.h"
#include "app/GameModules.h"
#include "platform/core/Registry.h"
#include "platform/ui/Widgets.h"
#include "platform/window/UiLayer.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

std::string last(const std::vector<std::string>& out) { return out.empty() ? "" : out.back(); }

// Builds a small menu world, steps it, draws the interface and then either searches ImGui's draw
// data for text or sends SDL events and looks at what they changed. The buttons write their value
// into one slider, whose value tells which of them ran: 0 for none, 1 for the shown one, 2 for the
// one on the hidden canvas. What handleEvent returns tells whether the interface took the event or
// left it to the game. At this screen size one canvas unit is one pixel.
constexpr int kW = 1920, kH = 1080;

// Draws one label every frame, as hint texts do.
class HintLabel : public Component {
 public:
  void onGui(Overlay& o) override { o.label(100, 200, 800, 100, "HINT"); }
};

// Registration happens in the constructor so that a function's static object can run it once for
// the whole process. The test's own component has to be added before finish().
struct Registered {
  Registered() {
    registerGame();
    ComponentRegistry::instance().add<HintLabel>("TestHintLabel");
    ComponentRegistry::instance().finish();
  }
};

// Whether the last frame drew every letter of `text` (in `font`) inside `area`: each glyph is a textured
// quad whose first corner carries the glyph's atlas coordinates.
bool drewText(ImFont* font, std::string_view text, const ScreenRect& area) {
  // ImGui's draw data holds the last rendered frame until the next one begins, so this must follow
  // the draw it asks about.
  ImDrawData* dd = ImGui::GetDrawData();
  if (!dd) return false;
  for (char ch : text) {
    if (ch == ' ') continue;
    // Without the fallback a letter missing from the font fails here instead of matching the
    // replacement glyph. Each char is looked up alone, so the text must be ASCII.
    const ImFontGlyph* g = font->FindGlyphNoFallback(static_cast<ImWchar>(ch));
    if (!g) return false;
    bool found = false;
    // The order and number of letters are not checked, and one absent letter gives false. To prove
    // a text absent, choose letters that nothing else on the screen shows, as QUIZ and JOB do
    // beside PLAY.
    for (int l = 0; l < dd->CmdListsCount && !found; ++l)
      for (const ImDrawVert& v : dd->CmdLists[l]->VtxBuffer)
        if (v.uv.x == g->U0 && v.uv.y == g->V0 && area.contains({v.pos.x, v.pos.y})) {
          found = true;
          break;
        }
    if (!found) return false;
  }
  return true;
}

SDL_Event click(uint32_t type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

class Layer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture is set up anew for each test, but the component registry is shared by them.
    static Registered once;
    std::string error;
    ASSERT_TRUE(ui.initWithoutRenderer(error)) << error;
    // The fonts exist once the layer is initialised: the first draws the canvases and overlay
    // labels, the second the console.
    hud = ImGui::GetIO().Fonts->Fonts[0];
    consoleFont = ImGui::GetIO().Fonts->Fonts[1];

    Object& canvas = w.object("Menu");
    canvas.add<Canvas>();
    // Made before the buttons, because addButton takes this object's handle for their bindings.
    target = w.object("Target").add<Slider>();
    play = addButton(canvas, "Play", {0, 0}, "PLAY", 1);
    Object& hidden = w.object("Hidden");
    hidden.add<Canvas>()->setShown(false);
    addButton(hidden, "Secret", {0, 300}, "QUIZ", 2);
    // Woken after the children are in place; the buttons and labels get no wake call of their own.
    w.wake(canvas);
    w.wake(hidden);
    w.wake(target->object());
  }

  // A 400 x 120 button at `pos` from the screen's centre that sets the target slider to `value`.
  Button* addButton(Object& parent, const std::string& name, glm::vec2 pos, const std::string& label, int value) {
    Object& o = w.object(name, &parent);
    auto* rt = o.add<RectTransform>();
    // The anchors keep their defaults, which puts the offset at the parent's centre with y growing
    // downwards: {0, 300} is tapped at kH / 2 + 300.
    rt->anchoredPosition = pos;
    rt->sizeDelta = {400, 120};
    o.add<Image>()->color = {0.1f, 0.4f, 0.8f, 1};
    auto* b = o.add<Button>();
    b->onClick.push_back({target->object().handle(), "Slider.SetValue", true, value});
    Object& text = w.object("Label", &o);
    auto* trt = text.add<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the label over the whole button, so
    // its letters fall inside the button's rectangle.
    trt->anchorMin = {0, 0};
    trt->anchorMax = {1, 1};
    trt->sizeDelta = {0, 0};
    text.add<Text>()->text = label;
    return b;
  }

  // Where the Play button lies at full size: x from 760 to 1160, y from 480 to 600.
  ScreenRect playRect() const { return {kW / 2.0f - 200, kH / 2.0f - 60, 400, 120}; }

  // Must stay above ui, which is built from this world's engine and has to be destroyed before it.
  test::TestWorld w;
  UiLayer ui{w.engine()};
  ImFont* hud = nullptr;
  ImFont* consoleFont = nullptr;
  Slider* target = nullptr;
  Button* play = nullptr;
};

TEST_F(Layer, ShownCanvasesAreDrawnWithTheirTextAndHiddenOnesAreNot) {
  w.step();
  ui.draw(kW, kH);
  EXPECT_TRUE(drewText(hud, "PLAY", playRect()));
  EXPECT_FALSE(drewText(hud, "QUIZ", {0, 0, kW, kH}));

  // Hiding the canvas's object takes it off the screen on the next frame.
  play->object().transform().parent()->setActive(false);
  w.step();
  ui.draw(kW, kH);
  EXPECT_FALSE(drewText(hud, "PLAY", {0, 0, kW, kH}));
}

TEST_F(Layer, CanvasesThatComeAndGoDuringPlayAreFollowed) {
  w.step();
  ui.draw(kW, kH);
  // Created after a first draw, so the layer has to notice a canvas it did not start with.
  Object& later = w.object("Later");
  later.add<Canvas>()->sortOrder = 5;
  Object& label = w.object("Label", &later);
  label.add<Text>()->text = "JOB";
  w.wake(later);
  w.step();
  ui.draw(kW, kH);
  EXPECT_TRUE(drewText(hud, "JOB", {0, 0, kW, kH}));
  w.scene().destroy(later);
  w.step();
  ui.draw(kW, kH);
  EXPECT_FALSE(drewText(hud, "JOB", {0, 0, kW, kH}));
  EXPECT_TRUE(drewText(hud, "PLAY", playRect()));
}

TEST_F(Layer, TextScalesWithTheScreen) {
  w.step();
  ui.draw(kW / 2, kH / 2);
  // On a 960 x 540 screen the button shrinks with everything else, to 200 x 60 at (380, 240).
  const ScreenRect half{playRect().x / 2, playRect().y / 2, 200, 60};
  EXPECT_TRUE(drewText(hud, "PLAY", half));
}

TEST_F(Layer, ClickingAButtonRunsItsBindingLikePress) {
  w.step();
  ui.draw(kW, kH);
  const int cx = kW / 2, cy = kH / 2;
  EXPECT_TRUE(ui.handleEvent(click(SDL_MOUSEBUTTONDOWN, cx, cy)));
  EXPECT_FLOAT_EQ(target->value, 0.0f) << "a button fires when released";
  EXPECT_TRUE(ui.handleEvent(click(SDL_MOUSEBUTTONUP, cx, cy)));
  EXPECT_FLOAT_EQ(target->value, 1.0f);

  // Released away from the button: no click.
  target->value = 0;
  ui.handleEvent(click(SDL_MOUSEBUTTONDOWN, cx, cy));
  ui.handleEvent(click(SDL_MOUSEBUTTONUP, 50, 50));
  EXPECT_FLOAT_EQ(target->value, 0.0f);

  // Not interactable: the tap is the interface's, but nothing runs.
  play->interactable = false;
  EXPECT_TRUE(ui.handleEvent(click(SDL_MOUSEBUTTONDOWN, cx, cy)));
  EXPECT_TRUE(ui.handleEvent(click(SDL_MOUSEBUTTONUP, cx, cy)));
  EXPECT_FLOAT_EQ(target->value, 0.0f);

  // Away from every element the click is the game's.
  EXPECT_FALSE(ui.handleEvent(click(SDL_MOUSEBUTTONDOWN, 50, 50)));
  EXPECT_FALSE(ui.handleEvent(click(SDL_MOUSEBUTTONUP, 50, 50)));
}

TEST_F(Layer, DraggingASliderFollowsThePointer) {
  // Placed under the Menu canvas, which is already awake, so the slider needs its own wake call.
  Object& o = w.object("Volume", play->object().transform().parent());
  auto* rt = o.add<RectTransform>();
  rt->anchoredPosition = {0, -300};
  rt->sizeDelta = {800, 60};
  Slider* s = o.add<Slider>();
  w.wake(o);
  w.step();
  ui.draw(kW, kH);
  const int left = kW / 2 - 400, y = kH / 2 - 300;
  EXPECT_TRUE(ui.handleEvent(click(SDL_MOUSEBUTTONDOWN, left + 200, y)));
  // A slider acts on the press, unlike a button: 200 of its 800 pixels is 0.25.
  EXPECT_FLOAT_EQ(s->value, 0.25f);
  SDL_Event drag{};
  drag.type = SDL_MOUSEMOTION;
  drag.motion.x = left + 2000;  // past the end: held at the maximum
  drag.motion.y = kH - 10;      // off the slider: still dragging it
  EXPECT_TRUE(ui.handleEvent(drag));
  EXPECT_FLOAT_EQ(s->value, 1.0f);
  ui.handleEvent(click(SDL_MOUSEBUTTONUP, left + 600, y));
  // No motion came before the release, so the release itself moves the value: 600 / 800.
  EXPECT_FLOAT_EQ(s->value, 0.75f);

  s->interactable = false;
  ui.handleEvent(click(SDL_MOUSEBUTTONDOWN, left + 100, y));
  ui.handleEvent(click(SDL_MOUSEBUTTONUP, left + 100, y));
  // Had it still followed the pointer, the value would now be 100 / 800 = 0.125.
  EXPECT_FLOAT_EQ(s->value, 0.75f);
}

TEST_F(Layer, TheHiddenCanvasButtonCannotBeTapped) {
  w.step();
  ui.draw(kW, kH);
  // The centre of the Secret button, which would set the target to 2 if it ran.
  const int x = kW / 2, y = kH / 2 + 300;
  EXPECT_FALSE(ui.handleEvent(click(SDL_MOUSEBUTTONDOWN, x, y)));
  ui.handleEvent(click(SDL_MOUSEBUTTONUP, x, y));
  EXPECT_FLOAT_EQ(target->value, 0.0f);
}

TEST_F(Layer, OverlayLabelsFromOnGuiAreDrawn) {
  Object& o = w.object("Hinter");
  o.add<HintLabel>();
  w.wake(o);
  w.step();
  ui.draw(kW, kH);
  EXPECT_TRUE(drewText(hud, "HINT", {100, 200, 800, 100}));
  // An inactive object's onGui no longer runs, so nothing asks for the label again.
  o.setActive(false);
  w.step();
  ui.draw(kW, kH);
  EXPECT_FALSE(drewText(hud, "HINT", {0, 0, kW, kH})) << "a label lasts one frame";
}

TEST_F(Layer, BackquoteOpensTheConsoleWhichTakesTheKeyboard) {
  w.engine().input().holdKey(Key::W, KeySource::Keyboard, true);
  w.step();
  // Makes sure W is really held first, or the later check that it was let go would prove nothing.
  ASSERT_TRUE(w.engine().input().key(Key::W));
  std::vector<std::string> ran;
  ui.setConsoleExecutor([&](const std::string& line) {
    ran.push_back(line);
    return std::string("ok Test speed=1 objects=4");
  });
  SDL_Event grave{};
  grave.type = SDL_KEYDOWN;
  grave.key.keysym.scancode = SDL_SCANCODE_GRAVE;
  grave.key.keysym.sym = SDLK_BACKQUOTE;
  EXPECT_TRUE(ui.handleEvent(grave));
  EXPECT_TRUE(ui.console().isOpen());
  // SDL reports a typed character as a text event apart from its key press, so the key that opens
  // the console is followed by this one.
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.text[0] = '`';
  EXPECT_TRUE(ui.handleEvent(typed)) << "the backquote's character is not typed";
  SDL_Event w_key{};
  w_key.type = SDL_KEYDOWN;
  w_key.key.keysym.sym = SDLK_w;
  EXPECT_TRUE(ui.handleEvent(w_key)) << "typing does not walk the player";
  w.step();
  EXPECT_FALSE(w.engine().input().key(Key::W)) << "opening the console lets go of held keys";

  ui.console().submit("scene");
  ui.draw(kW, kH);
  ASSERT_EQ(ran, std::vector<std::string>{"scene"});
  // The executor's answer is looked for in the console's own font, in the upper half of the
  // screen.
  EXPECT_TRUE(drewText(consoleFont, "ok Test speed=1 objects=4", {0, 0, kW, kH / 2.0f}));

  // The same key press closes the console, after which W goes to the game again.
  EXPECT_TRUE(ui.handleEvent(grave));
  EXPECT_FALSE(ui.console().isOpen());
  EXPECT_FALSE(ui.handleEvent(w_key));
}

TEST_F(Layer, AFullScreenAdvertTakesEveryTapAndAFingerShowsTheTouchControls) {
  w.step();
  ui.draw(kW, kH);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 3;
  // SDL gives finger positions as fractions of the window: this is (1728, 108), well away from the
  // Play button.
  f.tfinger.x = 0.9f;
  f.tfinger.y = 0.1f;
  EXPECT_FALSE(ui.handleEvent(f)) << "a touch on the world is the game's";
  ui.draw(kW, kH);
  EXPECT_TRUE(ui.touchControls().visible());

  Input& in = w.engine().input();
  in.holdKey(Key::W, KeySource::Keyboard, true);
  w.step();
  adsdk::FullScreenSpec spec;
  spec.kind = adsdk::FullScreenSpec::Kind::Interstitial;
  ui.adverts().presentFullScreen(spec, {});
  ui.draw(kW, kH);
  SDL_Event up{};
  up.type = SDL_KEYUP;
  up.key.keysym.sym = SDLK_w;
  EXPECT_TRUE(ui.handleEvent(up)) << "the advert has the keyboard";
  w.step();
  // The advert took the key-up event, so the game never hears of it; the layer has to release W
  // itself.
  EXPECT_FALSE(in.key(Key::W)) << "a key held when the advert came up does not stay stuck";
  EXPECT_TRUE(ui.handleEvent(click(SDL_MOUSEBUTTONDOWN, kW / 2, kH / 2)));
  EXPECT_TRUE(ui.handleEvent(click(SDL_MOUSEBUTTONUP, kW / 2, kH / 2)));
  EXPECT_FLOAT_EQ(target->value, 0.0f) << "the button under the advert is not pressed";
}

// The walking pad works in play only: not where there is no player (the title), not while the game stands
// still (the pause panel, the shop, the start overlay), and a finger on it lets go when the game pauses.
TEST_F(Layer, TheWalkingPadBelongsToPlay) {
  ui.setTouchControls(TouchControls::Mode::On);
  const TouchControls::Geometry g = ui.touchControls().geometry({kW, kH});
  const glm::vec2 up = g.padCentre - glm::vec2(0, g.padRadius * 0.8f);
  auto press = [&](glm::vec2 at) {
    SDL_Event e = click(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.x), static_cast<int>(at.y));
    ui.handleEvent(e);
    w.step();
    const bool walking = w.engine().input().key(Key::W);
    e = click(SDL_MOUSEBUTTONUP, static_cast<int>(at.x), static_cast<int>(at.y));
    ui.handleEvent(e);
    w.step();
    return walking;
  };
  ui.draw(kW, kH);
  EXPECT_FALSE(press(up)) << "no player in the scene: a title";

  Object& player = w.object("Player");
  player.setTag("Player");
  w.wake(player);
  w.step();
  ui.draw(kW, kH);
  EXPECT_TRUE(press(up)) << "in play the pad walks";

  w.engine().setTimeScale(0.0f);
  ui.draw(kW, kH);
  EXPECT_FALSE(press(up)) << "not behind the pause panel";

  w.engine().setTimeScale(1.0f);
  ui.draw(kW, kH);
  ui.handleEvent(click(SDL_MOUSEBUTTONDOWN, static_cast<int>(up.x), static_cast<int>(up.y)));
  w.step();
  ASSERT_TRUE(w.engine().input().key(Key::W));
  w.engine().setTimeScale(0.0f);
  ui.draw(kW, kH);
  w.step();
  EXPECT_FALSE(w.engine().input().key(Key::W)) << "a finger on the pad lets go as the game pauses";
}

TEST_F(Layer, TouchControlsDriveWhileTheGameSaysThePlayerDrives) {
  TouchControls& touch = ui.touchControls();
  ui.draw(kW, kH);
  EXPECT_EQ(touch.layout(), TouchControls::Layout::Walking);
  w.engine().input().setDriving(true);
  // The layout is checked after a draw, as the layer picks up the driving flag from the Input
  // there.
  ui.draw(kW, kH);
  EXPECT_EQ(touch.layout(), TouchControls::Layout::Driving);
  ASSERT_TRUE(w.load("Title"));
  ui.draw(kW, kH);
  EXPECT_EQ(touch.layout(), TouchControls::Layout::Driving) << "a scene load keeps what the game set";
  w.engine().input().setDriving(false);
  ui.draw(kW, kH);
  EXPECT_EQ(touch.layout(), TouchControls::Layout::Walking);
}

// A console script in a window: a full-screen advert holds the game while it shows (held keys walk nobody,
// no game time passes, the speed stays), `ads` names it, and a command that acts on the game waits for it to
// close by itself, so a script written headless plays the same in a window.
TEST_F(Layer, AScriptWaitsOutAnAdvertThatHoldsTheGame) {
  ASSERT_TRUE(w.load("Main"));
  ui.setScriptedAdverts(true);
  Console c(w.engine());
  c.setFrameRunner([&] {
    w.step();
    ui.draw(kW, kH);
  });
  Engine& e = w.engine();
  ASSERT_EQ(last(c.run("press StartCanvas/StartButton")), "ok");
  ASSERT_EQ(last(c.run("wait 1")), "ok 60");  // the interstitial loads
  ASSERT_EQ(last(c.run("ads")), "ok none");
  const std::string at = last(c.run("get Player position"));

  ASSERT_EQ(last(c.run("send AdsManager ShowInterstitial")), "ok");
  EXPECT_EQ(last(c.run("ads")), "ok interstitial");
  EXPECT_EQ(last(c.run("expect ads == interstitial")), "ok") << "expect looks under the advert";
  const double time = e.time(), real = e.realTime();
  EXPECT_EQ(last(c.run("down W")), "ok");
  EXPECT_EQ(last(c.run("step 60")), "ok 60") << "frames run under the advert";
  EXPECT_EQ(last(c.run("up W")), "ok");
  EXPECT_EQ(e.time(), time) << "and the game stands still";
  EXPECT_TRUE(e.held());
  EXPECT_EQ(last(c.run("get Player position")), at) << "W held under the advert walks nobody";
  EXPECT_FALSE(e.held()) << "the get waited for the advert to close";
  EXPECT_GE(e.realTime() - real, AdOverlay::kCloseAfter - 1e-3);
  EXPECT_EQ(last(c.run("ads")), "ok none");
  EXPECT_EQ(last(c.run("speed")), "ok 1");

  // The pause's rewarded video: the panel waits behind it, and what it pays is there once it has played.
  ASSERT_EQ(last(c.run("press PauseCanvas/PauseButton")), "ok");
  EXPECT_EQ(last(c.run("ads")), "ok video");
  EXPECT_EQ(last(c.run("expect pref get rewardvdo int == 1")), "ok");
  EXPECT_EQ(last(c.run("ads")), "ok none");
  EXPECT_EQ(last(c.run("expect get PauseCanvas/PausePanel active == true")), "ok");
  EXPECT_EQ(last(c.run("press PauseCanvas/PausePanel/ResumeButton")), "ok");
  EXPECT_EQ(last(c.run("speed")), "ok 1");
}

}  // namespace
}  // namespace hc
