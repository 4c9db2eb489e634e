// Anchored layout on two screen sizes, and what taps land on.
#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

// Rectangles are in pixels from the top-left corner with y growing downwards. The 0.01 pixel
// tolerance absorbs float rounding, for instance from offsets scaled by 2/3.
void expectRect(ScreenRect r, float x, float y, float w, float h, const char* what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.w, w, 0.01f) << what;
  EXPECT_NEAR(r.h, h, 0.01f) << what;
}

// A world with one canvas to hang elements on. Tests build the tree first and then wake the
// canvas, and the pointers they keep refer to objects made through w, so they must not outlive
// this struct.
struct Ui {
  test::TestWorld w;
  Object* canvas = nullptr;
  Ui() {
    canvas = &w.object("HUD");
    canvas->add<Canvas>();
  }
  // Anchors and pivot are fractions with (0, 0) at the top left and (1, 1) at the bottom right.
  // Without a parent the element goes directly under the canvas. Creation order matters, because
  // later siblings are drawn over earlier ones.
  RectTransform* element(const char* name, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot, glm::vec2 pos,
                         glm::vec2 size, Object* parent = nullptr) {
    Object& o = w.object(name, parent ? parent : canvas);
    auto* rt = o.add<RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }
};

// A phone's cut-out: the canvas is laid out inside the safe area; a background stretched over the whole
// canvas still fills the screen; a picture twice the screen's size scales the insets with it.
TEST(UiLayout, CanvasesKeepToTheSafeAreaAndBackgroundsFillTheScreen) {
  Ui ui;
  // The canvas gets a rectangle stretched over its full area, so the insets set below are the only
  // thing that moves its edges.
  ui.canvas->add<RectTransform>()->anchorMax = {1, 1};
  ui.canvas->get<RectTransform>()->anchorMin = {0, 0};
  ui.canvas->get<RectTransform>()->sizeDelta = {0, 0};
  auto* shade = ui.element("Shade", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* topLeft = ui.element("Cash", {0, 0}, {0, 0}, {0, 0}, {20, 20}, {300, 60});
  auto* bottomRight = ui.element("Pause", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
  auto* inShade = ui.element("Label", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}, &shade->object());
  ui.w.wake(*ui.canvas);
  Screen& screen = Screen::of(ui.w.engine());
  screen.width = 2340;
  screen.height = 1080;
  // The order is left, top, right, bottom. At 1080 high the scale is 1, so Cash starts at 100 + 20
  // = 120, and Pause ends at 2340 - 40 and 1080 - 30, which puts its corner at (2200, 950).
  screen.safeInsets = {100, 0, 40, 30};
  expectRect(shade->rect({2340, 1080}), 0, 0, 2340, 1080, "the shade covers the cut-out too");
  expectRect(inShade->rect({2340, 1080}), 0, 0, 10, 10, "what is inside the shade follows the shade");
  expectRect(topLeft->rect({2340, 1080}), 120, 20, 300, 60, "clear of the cut-out");
  expectRect(bottomRight->rect({2340, 1080}), 2200, 950, 100, 100, "clear of the rounded corner");
  // Twice the size doubles the inset along with the offset: (100 + 20) x 2 = 240.
  expectRect(topLeft->rect({4680, 2160}), 240, 40, 600, 120, "a picture twice as large");
}

TEST(UiLayout, AnchorsAndOffsetsScaleWithTheScreen) {
  Ui ui;
  // With stretched anchors the size is relative to the parent: -40 leaves 1920 - 40 = 1880, and
  // the centred pivot splits the margin into 20 on each side.
  auto* panel = ui.element("Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
  // The pivot is the button's own bottom-right corner, placed at (1900, 1060). Taking off 200 x
  // 100 gives (1700, 960).
  auto* corner = ui.element("Corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
  auto* inPanel = ui.element("Label", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {300, 60}, &panel->object());
  auto* centred = ui.element("Title", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {800, 120});
  ui.w.wake(*ui.canvas);

  struct Want {
    RectTransform* rt;
    const char* what;
    ScreenRect big, small;  // 1920 x 1080, then 1280 x 720 (offsets scale by 2/3)
  };
  // Both 1280 / 1920 and 720 / 1080 give this ratio, so width and height agree on the scale.
  const float k = 2.0f / 3.0f;
  const Want wants[] = {
      {panel, "stretched panel with a margin", {20, 20, 1880, 1040}, {20 * k, 20 * k, 1280 - 40 * k, 720 - 40 * k}},
      {corner, "bottom-right corner button", {1700, 960, 200, 100}, {1280 - 220 * k, 720 - 120 * k, 200 * k, 100 * k}},
      {inPanel, "child placed from its parent's corner", {30, 30, 300, 60}, {30 * k, 30 * k, 300 * k, 60 * k}},
      {centred, "top-centred title", {560, 100, 800, 120}, {640 - 400 * k, 100 * k, 800 * k, 120 * k}},
  };
  for (const Want& want : wants) {
    ScreenRect b = want.rt->rect({1920, 1080}), s = want.rt->rect({1280, 720});
    expectRect(b, want.big.x, want.big.y, want.big.w, want.big.h, want.what);
    expectRect(s, want.small.x, want.small.y, want.small.w, want.small.h, want.what);
  }
}

TEST(UiLayout, PlaceAtPutsThePivotOnACameraScreenPoint) {
  Ui ui;
  auto* panel = ui.element("Panel", {0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The bar is anchored to the bottom-left corner of an inset parent, (480, 810) on the large
  // screen, so placeAt has to account for both the parent's position and the anchor.
  auto* bar = ui.element("LifeBar", {0, 1}, {0, 1}, {0.5f, 0}, {0, 0}, {120, 16}, &panel->object());
  ui.w.wake(*ui.canvas);
  for (glm::vec2 screen : {glm::vec2{1920, 1080}, glm::vec2{1280, 720}}) {
    glm::vec2 cameraPoint{0.3f * screen.x, 0.8f * screen.y};  // bottom-left origin
    // The second pass starts from the position the first one left, so placing must replace the old
    // offset, not add to it. On the large screen the camera point (576, 864) becomes y = 1080 -
    // 864 = 216.
    bar->placeAt(cameraPoint, screen);
    ScreenRect r = bar->rect(screen);
    EXPECT_NEAR(r.x + r.w * 0.5f, cameraPoint.x, 0.01f);
    EXPECT_NEAR(r.y, screen.y - cameraPoint.y, 0.01f) << "pivot at the bar's top edge, in top-left pixels";
  }
}

TEST(UiLayout, TapsLandOnTheTopmostElementThatCatchesThem) {
  Ui ui;
  // Covers x 760 to 1160 and y 480 to 600 at the reference size; the taps below are chosen against
  // these edges.
  auto* play = ui.element("Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 120});
  auto* playButton = play->object().add<Button>();
  play->object().add<Image>();
  // Stretched over the whole button and drawn above it, so a text that caught taps would block the
  // button.
  auto* label = ui.element("Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, &play->object());
  label->object().add<Text>()->text = "PLAY";
  auto* quit = ui.element("Quit", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {400, 120});
  quit->object().add<Button>()->interactable = false;
  auto* hint = ui.element("Hint", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80});
  hint->object().add<Text>()->text = "a label over the world";
  ui.w.wake(*ui.canvas);

  // A pause panel on a canvas of a higher sort order, shown later.
  Object& pause = ui.w.object("Pause");
  pause.add<Canvas>()->sortOrder = 5;
  auto* shade = pause.add<RectTransform>();
  shade->anchorMin = {0, 0};
  // The panel ends at x = 960, the middle of the play button.
  shade->anchorMax = {0.5f, 1};
  shade->sizeDelta = {0, 0};
  pause.add<Image>();
  pause.setActive(false);
  ui.w.wake(pause);

  UiLayout layout;
  layout.build(ui.w.scene(), {1920, 1080});
  EXPECT_EQ(layout.buttonAt({960, 540}), playButton) << "the button itself";
  EXPECT_EQ(layout.buttonAt({1100, 580}), playButton) << "its label passes the tap to it";
  Button* q = layout.buttonAt({960, 840});
  ASSERT_NE(q, nullptr) << "a button that is not interactable still catches the tap";
  EXPECT_FALSE(q->pressable());
  EXPECT_EQ(layout.hit({960, 20}), nullptr) << "text alone lets taps reach the world";
  EXPECT_EQ(layout.hit({50, 540}), nullptr);

  pause.setActive(true);
  // The layout is built again after each change to the scene, before it is queried.
  layout.build(ui.w.scene(), {1920, 1080});
  // The panel's image catches the tap but has no button, so the result is null and the tap does
  // not fall through to the button underneath.
  EXPECT_EQ(layout.buttonAt({900, 540}), nullptr) << "the pause panel covers the left half of the play button";
  EXPECT_EQ(layout.buttonAt({1100, 540}), playButton) << "and not its right half";

  ui.canvas->get<Canvas>()->setShown(false);
  layout.build(ui.w.scene(), {1920, 1080});
  EXPECT_EQ(layout.buttonAt({1100, 540}), nullptr) << "a hidden canvas is neither drawn nor tapped";
  for (const UiElement& e : layout.elements()) EXPECT_EQ(e.rect.x, 0.0f) << "only the pause panel is left";
}

TEST(UiLayout, DrawOrderFollowsSortOrderThenHierarchy) {
  Ui ui;
  ui.canvas->get<Canvas>()->sortOrder = 2;
  auto* a = ui.element("A", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  a->object().add<Image>();
  auto* b = ui.element("B", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  b->object().add<Image>();
  ui.w.wake(*ui.canvas);
  Object& back = ui.w.object("Back");
  // This canvas is created last but has the lowest order, so creation order alone would put it at
  // the wrong end of the list.
  back.add<Canvas>()->sortOrder = -1;
  back.add<Image>();
  ui.w.wake(back);

  UiLayout layout;
  layout.build(ui.w.scene(), {1920, 1080});
  // One entry for each image; the HUD canvas has nothing to draw itself and adds none.
  ASSERT_EQ(layout.elements().size(), 3u);
  EXPECT_EQ(layout.elements()[0].component.get()->object().name(), "Back");
  EXPECT_EQ(layout.elements()[1].component.get()->object().name(), "A");
  EXPECT_EQ(layout.elements()[2].component.get()->object().name(), "B");
}

// Whether a menu hides the world: a plain full-screen panel at least half opaque with buttons over it.
TEST(UiLayout, AMenuOverTheWholeScreenCoversTheWorld) {
  struct Case {
    const char* what;
    glm::vec2 margin;  // the panel's inset from each edge, pixels at the reference size
    float alpha;
    bool button;
    bool covers;
  };
  // Each case that does not cover differs from the pause menu in one deciding condition: no
  // button, alpha below one half, or a panel short of the edges.
  const Case cases[] = {
      {"a pause menu", {0, 0}, 0.8f, true, true},
      {"a flash of colour with no buttons", {0, 0}, 0.8f, false, false},
      {"a panel still fading in", {0, 0}, 0.3f, true, false},
      {"a dialog in the middle", {-400, -200}, 0.97f, true, false},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps earlier panels out of the result.
    Ui ui;
    // The margin is passed as the size offset, so it is shared between opposite sides. At 1280 x
    // 720, -400 x 2/3 leaves about 133 pixels free at the left and at the right.
    RectTransform* panel = ui.element("Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, c.margin);
    panel->object().add<Image>()->color = {0, 0, 0, c.alpha};
    if (c.button) {
      RectTransform* b =
          ui.element("Resume", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}, &panel->object());
      b->object().add<Image>();
      b->object().add<Button>();
    }
    ui.w.wake(*ui.canvas);
    UiLayout layout;
    layout.build(ui.w.scene(), {1280, 720});
    EXPECT_EQ(layout.coversScreen(), c.covers) << c.what;
  }
}

}  // namespace
}  // namespace hc
