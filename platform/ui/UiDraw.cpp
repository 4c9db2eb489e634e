/*
 * Turns laid-out interface elements into ImGui draw-list commands. drawUi walks the layout in its
 * own order, so later elements land on top, and hands each one to the helper for its kind. Text
 * from the layout and labels from GuiLabels both end in drawText, which wraps, aligns and shadows
 * them. GuiLabels gathers labels under the engine's current frame number and treats them as gone
 * once that number moves on, so label and draw must fall within the same frame count.
 */
#include "platform/ui/UiDraw.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"

namespace hc {

namespace {

ImU32 toColor(const glm::vec4& c, float alphaScale = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.0f, 1.0f)));
}

ImVec2 tl(const ScreenRect& r) { return {r.x, r.y}; }
ImVec2 br(const ScreenRect& r) { return {r.x + r.w, r.y + r.h}; }

void drawImage(ImDrawList& dl, const Image& img, const ScreenRect& r, float scale) {
  const ImU32 col = toColor(img.color);
  if (img.color.a <= 0.0f) return;
  const ImVec2 c(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
  const float radius = std::min(r.w, r.h) * 0.5f;
  if (img.sprite == "crosshair") {
    // The stroke never gets thinner than 2 pixels, so the crosshair stays visible on small
    // screens.
    const float t = std::max(2.0f, 3.0f * scale);
    dl.AddCircle(c, radius * 0.55f, col, 32, t);
    // The four arms run from 0.3 to 1.0 of the radius, crossing this ring at 0.55 and leaving a
    // gap around the centre dot.
    dl.AddLine({c.x - radius, c.y}, {c.x - radius * 0.3f, c.y}, col, t);
    dl.AddLine({c.x + radius * 0.3f, c.y}, {c.x + radius, c.y}, col, t);
    dl.AddLine({c.x, c.y - radius}, {c.x, c.y - radius * 0.3f}, col, t);
    dl.AddLine({c.x, c.y + radius * 0.3f}, {c.x, c.y + radius}, col, t);
    dl.AddCircleFilled(c, t, col);
    return;
  }
  if (img.sprite == "circle" || img.sprite == "pad") {
    dl.AddCircleFilled(c, radius, col, 48);
    return;
  }
  if (img.sprite == "ring") {
    // A stroke is centred on its path, so pulling the path in by half the stroke keeps the ring
    // inside its rectangle: at scale 1 a 4-pixel stroke sits 2 pixels inside the radius.
    dl.AddCircle(c, radius - 2.0f * scale, col, 48, std::max(2.0f, 4.0f * scale));
    return;
  }
  // A plain panel; a fill below one shows a bar filled from the left (health, loading).
  const float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  ScreenRect f = r;
  f.w = r.w * fill;
  // Rounding comes from the full rectangle, not the filled part, so a bar's corners don't change
  // as it drains. It is capped at a quarter of the short side: a 20-pixel-high bar gets 5, not 10.
  const float rounding = std::min(10.0f * scale, std::min(r.w, r.h) * 0.25f);
  const bool fullScreen = r.x <= 0 && r.y <= 0;  // backdrops reach the edges square
  dl.AddRectFilled(tl(f), br(f), col, fullScreen ? 0.0f : rounding);
}

void drawButtonState(ImDrawList& dl, const Button& b, const ScreenRect& r, float scale, bool hasImage, bool pressed,
                     bool hovered) {
  const float rounding = std::min(10.0f * scale, std::min(r.w, r.h) * 0.25f);
  if (!hasImage) dl.AddRectFilled(tl(r), br(r), IM_COL32(31, 115, 217, 240), rounding);
  // The order of these tests sets the priority: a button that is not interactable looks grey even
  // while held, and a held one ignores the hover light.
  if (!b.interactable) {
    dl.AddRectFilled(tl(r), br(r), IM_COL32(70, 70, 70, 150), rounding);
  } else if (pressed) {
    dl.AddRectFilled(tl(r), br(r), IM_COL32(0, 0, 0, 90), rounding);
  } else if (hovered) {
    dl.AddRectFilled(tl(r), br(r), IM_COL32(255, 255, 255, 40), rounding);
    dl.AddRect(tl(r), br(r), IM_COL32(255, 255, 255, 150), rounding, 0, std::max(1.0f, 3.0f * scale));
  } else {
    // A light top edge gives the button some depth.
    dl.AddRect(tl(r), br(r), IM_COL32(255, 255, 255, 60), rounding, 0, std::max(1.0f, 2.0f * scale));
  }
}

void drawSlider(ImDrawList& dl, const Slider& s, const ScreenRect& r, float scale) {
  const float span = s.maxValue - s.minValue;
  // A range of zero width would divide by zero, so it shows as empty. Otherwise a value of 50
  // between 0 and 200 gives t = 0.25.
  const float t = span != 0 ? std::clamp((s.value - s.minValue) / span, 0.0f, 1.0f) : 0.0f;
  const float cy = r.y + r.h * 0.5f;
  const float th = std::max(6.0f, r.h * 0.22f);
  const ImU32 track = IM_COL32(255, 255, 255, s.interactable ? 70 : 35);
  if (!s.handle) {
    // A bar showing a value: the whole height of its rectangle, on a dark track.
    const float round = r.h * 0.25f;
    dl.AddRectFilled({r.x, r.y}, {r.x + r.w, r.y + r.h}, IM_COL32(0, 0, 0, 140), round);
    if (t > 0.0f)
      dl.AddRectFilled(
          {r.x, r.y}, {r.x + r.w * t, r.y + r.h},
          ImGui::ColorConvertFloat4ToU32(ImVec4(s.fillColor.r, s.fillColor.g, s.fillColor.b, s.fillColor.a)), round);
    dl.AddRect({r.x, r.y}, {r.x + r.w, r.y + r.h}, IM_COL32(255, 255, 255, 90), round, 0, std::max(1.0f, 2.0f * scale));
    return;
  }
  const ImU32 fill =
      s.interactable
          ? ImGui::ColorConvertFloat4ToU32(ImVec4(s.fillColor.r, s.fillColor.g, s.fillColor.b, s.fillColor.a))
          : IM_COL32(120, 120, 120, 255);
  dl.AddRectFilled({r.x, cy - th * 0.5f}, {r.x + r.w, cy + th * 0.5f}, track, th * 0.5f);
  dl.AddRectFilled({r.x, cy - th * 0.5f}, {r.x + r.w * t, cy + th * 0.5f}, fill, th * 0.5f);
  // The knob's radius is at least the track's whole thickness, so it always stands out from it. In
  // a rectangle 40 high the track is 8.8 thick and the knob's radius is 18. At either end the knob
  // reaches past the rectangle by that radius.
  const float knob = std::max(th, r.h * 0.45f);
  dl.AddCircleFilled({r.x + r.w * t, cy}, knob, IM_COL32(245, 245, 250, 255), 32);
  dl.AddCircle({r.x + r.w * t, cy}, knob, IM_COL32(0, 0, 0, 80), 32, std::max(1.0f, 2.0f * scale));
}

}  // namespace

void drawText(ImDrawList& dl, ImFont* font, float pixels, const ScreenRect& r, std::string_view text, int alignment,
              uint32_t color, bool middle) {
  if (!font || text.empty() || pixels <= 0) return;
  const float scale = pixels / font->FontSize;
  // A rectangle with no width means no wrapping: only newlines break the text then.
  const float wrap = r.w > 0 ? r.w : 1e9f;
  // Break into lines that fit the width (words kept whole where they can be).
  struct Line {
    const char* b;
    const char* e;
    float w;
  };
  // Lines point into the caller's text and copy nothing. The array is fixed, so anything past the
  // 64th line is not drawn.
  Line lines[64];
  int n = 0;
  const char* s = text.data();
  const char* end = text.data() + text.size();
  while (s < end && n < 64) {
    // Wrapping looks no further than the next newline, so a paragraph break always ends the line.
    const char* nl = std::find(s, end, '\n');
    const char* e = font->CalcWordWrapPositionA(scale, s, nl, wrap);
    if (e == s) e = s + 1;  // a single glyph wider than the rectangle still shows
    // Measured without a wrap width, since the line is already cut; the result serves only the
    // alignment below.
    ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, s, e);
    lines[n++] = {s, e, size.x};
    // The spaces at the break and the newline that ended the line are skipped, so the next line is
    // neither indented nor preceded by a false blank one.
    s = e;
    while (s < end && (*s == ' ')) ++s;
    if (s < end && *s == '\n') ++s;
  }
  const float lineH = pixels * 1.1f;
  const float blockH = lineH * static_cast<float>(n);
  // Three lines at 20 pixels make a block 66 high, which starts 17 down in a rectangle of 100. A
  // block taller than its rectangle spills out equally above and below, as nothing clips it.
  float y = middle ? r.y + (r.h - blockH) * 0.5f : r.y;
  const float shadow = std::max(1.0f, pixels / 24.0f);
  // The shadow takes 0.6 of the text's own alpha (255 gives 153), so faded text doesn't keep a
  // strong shadow.
  const ImU32 shadowCol = IM_COL32(0, 0, 0, static_cast<int>(((color >> IM_COL32_A_SHIFT) & 0xFF) * 0.6f));
  for (int i = 0; i < n; ++i) {
    float x = r.x;
    if (alignment == 1) x = r.x + (r.w - lines[i].w) * 0.5f;
    if (alignment == 2) x = r.x + r.w - lines[i].w;
    dl.AddText(font, pixels, {x + shadow, y + shadow}, shadowCol, lines[i].b, lines[i].e);
    dl.AddText(font, pixels, {x, y}, color, lines[i].b, lines[i].e);
    y += lineH;
  }
}

void drawUi(const UiLayout& layout, ImDrawList& dl, ImFont* font, const Button* pressed, const Button* hovered) {
  const auto& els = layout.elements();
  for (size_t i = 0; i < els.size(); ++i) {
    const UiElement& e = els[i];
    // The layout holds handles, so a component destroyed since it was built is skipped here.
    Component* c = e.component.get();
    if (!c) continue;
    switch (e.kind) {
      case UiElement::Kind::Image:
        drawImage(dl, static_cast<const Image&>(*c), e.rect, e.scale);
        break;
      case UiElement::Kind::Button: {
        // The object's own image, if it has one, came just before and is the button's face.
        bool hasImage = i > 0 && els[i - 1].kind == UiElement::Kind::Image && els[i - 1].component.get() &&
                        &els[i - 1].component.get()->object() == &c->object();
        auto& b = static_cast<const Button&>(*c);
        // The pressed and hovered buttons are recognised by address; null matches none.
        drawButtonState(dl, b, e.rect, e.scale, hasImage, &b == pressed, &b == hovered);
        break;
      }
      case UiElement::Kind::Slider:
        drawSlider(dl, static_cast<const Slider&>(*c), e.rect, e.scale);
        break;
      case UiElement::Kind::Text: {
        auto& t = static_cast<const Text&>(*c);
        float alpha = 1.0f;
        // e.button may be an ancestor, so text nested anywhere inside a button that is not
        // interactable fades with it.
        if (const Button* b = e.button.get(); b && !b->interactable) alpha = 0.55f;
        drawText(dl, font, static_cast<float>(t.fontSize) * e.scale, e.rect, t.shownText(), t.alignment,
                 toColor(t.color, alpha), true);
        break;
      }
    }
  }
}

void GuiLabels::label(float x, float y, float w, float h, std::string_view text) {
  // The first label of a new frame drops the old ones by resetting the count. The slots stay, so
  // their strings' storage can be reused.
  if (engine_.frameCount() != frame_) {
    frame_ = engine_.frameCount();
    used_ = 0;
  }
  if (used_ == labels_.size()) labels_.emplace_back();
  Label& l = labels_[used_++];
  l.rect = {x, y, w, h};
  l.text.assign(text);
}

// Without this frame check, labels from an earlier frame would still be drawn in a frame where no
// component placed any.
size_t GuiLabels::count() const { return engine_.frameCount() == frame_ ? used_ : 0; }

void GuiLabels::draw(ImDrawList& dl, ImFont* font, float screenHeight, float scale, const UiLayout* clearOf) const {
  // px is in picture pixels: 34 on a 1080-high picture, 68 on a 2160-high one.
  const float px = kPixels * screenHeight / RectTransform::kReference.y;
  for (size_t i = 0; i < count(); ++i) {
    ScreenRect r = labels_[i].rect;
    if (clearOf) {
      // The layout works in screen pixels, so the text size is divided back by scale (68 / 2 = 34)
      // before looking for a free place. Only the final rectangle is scaled up to the picture.
      auto place = clearOf->clearPlace(UiLayout::labelLine(r, px / scale, clearOf->screen().x));
      if (!place) continue;
      r = {place->x, place->y, place->w, r.h};
    }
    ScreenRect at{r.x * scale, r.y * scale, r.w * scale, r.h * scale};
    drawText(dl, font, px, at, labels_[i].text, 0, IM_COL32(255, 255, 255, 255), false);
  }
}

}  // namespace hc
