#pragma once
// Draws the laid-out user interface with Dear ImGui's draw lists: panels and images, buttons (darker while
// held down, greyed while not interactable), sliders and text, all in screen pixels from the top-left.
// Only draw lists are touched, so this runs with an ImGui context and no GL (tests check what was drawn).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

struct ImDrawList;
struct ImFont;

namespace hc {

class UiLayout;
class Button;
class Engine;

// `pressed` is drawn held down, `hovered` (under the mouse) lit.
void drawUi(const UiLayout& layout, ImDrawList& dl, ImFont* font, const Button* pressed = nullptr,
            const Button* hovered = nullptr);

// Text wrapped to the rectangle's width; `alignment` 0 left, 1 centre, 2 right; `middle` centres the lines
// vertically, else they start at the top. A dark drop shadow keeps it readable over the city.
void drawText(ImDrawList& dl, ImFont* font, float pixels, const ScreenRect& r, std::string_view text, int alignment,
              uint32_t color, bool middle);

// The immediate-mode labels that components draw in onGui, kept from the engine's last frame and drawn
// with the rest of the interface.
class GuiLabels : public Overlay {
 public:
  explicit GuiLabels(Engine& engine) : engine_(engine) {}
  void label(float x, float y, float w, float h, std::string_view text) override;
  // Labels' text size at a 1080-pixel-high screen.
  static constexpr float kPixels = 34.0f;
  // `scale` grows the labels with a picture larger than the screen they were placed on. With the screen's
  // layout, each label moves off the titles, panels and buttons it would lie over (or is left out).
  void draw(ImDrawList& dl, ImFont* font, float screenHeight, float scale = 1.0f,
            const UiLayout* clearOf = nullptr) const;
  size_t count() const;
  // The labels of the engine's last frame: their rectangles as placed by the components, and their texts.
  template <class F>
  void forEach(F f) const {
    for (size_t i = 0; i < count(); ++i) f(labels_[i].rect, labels_[i].text);
  }

 private:
  struct Label {
    ScreenRect rect;
    std::string text;
  };
  Engine& engine_;
  uint64_t frame_ = UINT64_MAX;  // the engine frame the labels belong to
  std::vector<Label> labels_;
  size_t used_ = 0;  // labels_ is reused between frames
};

}  // namespace hc
