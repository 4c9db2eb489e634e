/*
 * Turns fingers and mouse presses into holds on the four movement keys, and draws the controls
 * they land on. A pointer that lands on a control is kept with that part until it lifts or
 * everything is released, and the keys are worked out afresh from the whole list of kept pointers,
 * so two fingers on one key don't undo each other. Positions are computed from the screen size and
 * the safe insets on demand, which keeps hit tests and drawing in agreement as long as both are
 * given the same size.
 */
#include "platform/window/TouchControls.h"

#include <imgui.h>

#include <algorithm>

#include "platform/ui/UiDraw.h"
#include "platform/window/InputDevices.h"

namespace hc {

TouchControls::Geometry TouchControls::geometry(glm::vec2 screen) const {
  // All four insets scale with the height, left and right included: 0.05 on a screen 1080 high is
  // 54 pixels on whichever side it stands.
  const glm::vec4 in = insets_ * screen.y;
  return geometry(screen, {in.x, in.y, screen.x - in.x - in.z, screen.y - in.y - in.w});
}

// In reference pixels from the safe area's bottom corners. The pedals stay below 300 from the bottom and
// within 500 of the right edge: the HUD keeps its car button above them and its readouts at the middle.
TouchControls::Geometry TouchControls::geometry(glm::vec2 screen, const ScreenRect& safe) {
  // The height alone sets the scale, so a wider screen moves the two groups apart instead of
  // enlarging them.
  const float s = screen.y / RectTransform::kReference.y;
  const float left = safe.x, right = safe.x + safe.w, bottom = safe.y + safe.h;
  Geometry g;
  g.padCentre = {left + 250.0f * s, bottom - 250.0f * s};
  g.padRadius = 170.0f * s;
  // At scale 1 the steering buttons span 50 to 270 and 310 to 530 from the left; a finger in the
  // 40-pixel gap takes neither.
  g.steerLeft = {left + 50.0f * s, bottom - 290.0f * s, 220.0f * s, 240.0f * s};
  g.steerRight = {left + 310.0f * s, bottom - 290.0f * s, 220.0f * s, 240.0f * s};
  g.throttle = {right - 250.0f * s, bottom - 300.0f * s, 190.0f * s, 250.0f * s};
  g.brake = {right - 500.0f * s, bottom - 300.0f * s, 210.0f * s, 250.0f * s};
  return g;
}

void TouchControls::setMode(Mode m, Input& input) {
  mode_ = m;
  // Hidden controls must not keep a key down, as in Auto before a touch was seen.
  if (!visible()) releaseAll(input);
}

void TouchControls::setLayout(Layout l, Input& input) {
  // TouchScreen::update calls this with the current layout over and over; without this return the
  // held pointers would be dropped each time.
  if (l == layout_) return;
  releaseAll(input);
  layout_ = l;
}

void TouchControls::releaseAll(Input& input) {
  active_.clear();
  input.releaseAll(KeySource::TouchControls);
}

bool TouchControls::pointerDown(int64_t pointer, glm::vec2 p, glm::vec2 screen, Input& input) {
  if (!visible()) return false;
  // A pointer stands in the list at most once, which the searches in pointerMove and pointerUp
  // rely on.
  std::erase_if(active_, [&](const Active& a) { return a.id == pointer; });
  const Geometry g = geometry(screen);
  std::optional<Part> part;
  if (layout_ == Layout::Walking) {
    // Squared distances save the root: 1.44 is 1.2 squared, so a pad of radius 170 takes a finger
    // up to 204 pixels from its centre.
    glm::vec2 d = p - g.padCentre;
    // A little beyond the drawn ring still catches a thumb.
    if (d.x * d.x + d.y * d.y <= g.padRadius * g.padRadius * 1.44f) part = Part::Pad;
  } else if (g.steerLeft.contains(p)) {
    part = Part::SteerLeft;
  } else if (g.steerRight.contains(p)) {
    part = Part::SteerRight;
  } else if (g.brake.contains(p)) {
    part = Part::Brake;
  } else if (g.throttle.contains(p)) {
    part = Part::Throttle;
  }
  if (!part) return false;
  active_.push_back({pointer, *part, p});
  refreshKeys(screen, input);
  return true;
}

bool TouchControls::pointerMove(int64_t pointer, glm::vec2 p, glm::vec2 screen, Input& input) {
  auto it = std::find_if(active_.begin(), active_.end(), [&](const Active& a) { return a.id == pointer; });
  if (it == active_.end()) return false;
  // The part stays the one first landed on: a finger sliding from brake to throttle goes on
  // braking, and one that leaves the pad's ring still walks.
  it->pos = p;
  refreshKeys(screen, input);
  return true;
}

bool TouchControls::pointerUp(int64_t pointer, Input& input) {
  auto it = std::find_if(active_.begin(), active_.end(), [&](const Active& a) { return a.id == pointer; });
  if (it == active_.end()) return false;
  active_.erase(it);
  // A lift brings no screen size, so the last one serves to place the remaining fingers.
  // Refreshing, instead of releasing, keeps a key down that another finger still holds.
  refreshKeys(lastScreen_, input);
  return true;
}

bool TouchControls::holds(Part part) const {
  return std::any_of(active_.begin(), active_.end(), [&](const Active& a) { return a.part == part; });
}

void TouchControls::refreshKeys(glm::vec2 screen, Input& input) {
  lastScreen_ = screen;
  bool forward = false, backward = false, left = false, right = false;
  const Geometry g = geometry(screen);
  for (const Active& a : active_) {
    switch (a.part) {
      case Part::Pad: {
        // The axes are judged separately. With a radius of 170 the dead zone is 51 pixels: a
        // finger 60 right and 40 up holds right alone, while 60 right and 60 up holds right and
        // forward.
        glm::vec2 d = (a.pos - g.padCentre) / g.padRadius;  // screen y grows downwards: up is forward
        forward |= d.y < -kPadDeadZone;
        backward |= d.y > kPadDeadZone;
        left |= d.x < -kPadDeadZone;
        right |= d.x > kPadDeadZone;
        break;
      }
      case Part::SteerLeft:
        left = true;
        break;
      case Part::SteerRight:
        right = true;
        break;
      case Part::Brake:
        backward = true;
        break;
      case Part::Throttle:
        forward = true;
        break;
    }
  }
  // Walking and driving read the same four keys (controls::kForward == kThrottle, and so on).
  input.holdKey(controls::kForward, KeySource::TouchControls, forward);
  // False is sent as well as true: that is how a key lets go once no finger asks for it.
  input.holdKey(controls::kBackward, KeySource::TouchControls, backward);
  input.holdKey(controls::kLeft, KeySource::TouchControls, left);
  input.holdKey(controls::kRight, KeySource::TouchControls, right);
}

void TouchControls::draw(ImDrawList& dl, ImFont* font, glm::vec2 screen) const {
  if (!visible()) return;
  const Geometry g = geometry(screen);
  const float s = screen.y / RectTransform::kReference.y;
  const ImU32 face = IM_COL32(20, 28, 40, 110), edge = IM_COL32(255, 255, 255, 150), lit = IM_COL32(80, 170, 255, 170);
  const float line = std::max(2.0f, 4.0f * s);
  if (layout_ == Layout::Walking) {
    ImVec2 c(g.padCentre.x, g.padCentre.y);
    dl.AddCircleFilled(c, g.padRadius, face, 64);
    dl.AddCircle(c, g.padRadius, edge, 64, line);
    // Direction marks.
    const float r = g.padRadius * 0.78f, a = 22.0f * s;
    // With a radius of 170 at scale 1 the tips lie about 155 from the centre and the bases 126, so
    // the marks stay inside the ring.
    dl.AddTriangleFilled({c.x, c.y - r - a}, {c.x - a, c.y - r + a * 0.3f}, {c.x + a, c.y - r + a * 0.3f}, edge);
    dl.AddTriangleFilled({c.x, c.y + r + a}, {c.x + a, c.y + r - a * 0.3f}, {c.x - a, c.y + r - a * 0.3f}, edge);
    dl.AddTriangleFilled({c.x - r - a, c.y}, {c.x - r + a * 0.3f, c.y + a}, {c.x - r + a * 0.3f, c.y - a}, edge);
    dl.AddTriangleFilled({c.x + r + a, c.y}, {c.x + r - a * 0.3f, c.y - a}, {c.x + r - a * 0.3f, c.y + a}, edge);
    glm::vec2 knob = g.padCentre;
    for (const Active& p : active_)
      if (p.part == Part::Pad) {
        glm::vec2 d = p.pos - g.padCentre;
        // The knob's centre stops at 0.6 of the radius and the knob itself measures 0.4, so its
        // edge just reaches the ring. The division runs only for a length above that limit, never
        // for a finger at the very centre.
        float len = std::sqrt(d.x * d.x + d.y * d.y), maxLen = g.padRadius * 0.6f;
        knob = g.padCentre + (len > maxLen ? d * (maxLen / len) : d);
      }
    dl.AddCircleFilled({knob.x, knob.y}, g.padRadius * 0.4f, holds(Part::Pad) ? lit : IM_COL32(255, 255, 255, 90), 48);
    return;
  }
  auto button = [&](const ScreenRect& r, Part part, const char* label) {
    const float round = 18.0f * s;
    dl.AddRectFilled({r.x, r.y}, {r.x + r.w, r.y + r.h}, holds(part) ? lit : face, round);
    dl.AddRect({r.x, r.y}, {r.x + r.w, r.y + r.h}, edge, round, 0, line);
    if (label) drawText(dl, font, 40.0f * s, r, label, 1, IM_COL32(255, 255, 255, 230), true);
  };
  button(g.steerLeft, Part::SteerLeft, nullptr);
  button(g.steerRight, Part::SteerRight, nullptr);
  button(g.brake, Part::Brake, "BRAKE");
  button(g.throttle, Part::Throttle, "GAS");
  // dir is -1 or 1 and mirrors the triangle, whose tip points towards that side.
  auto arrow = [&](const ScreenRect& r, float dir) {
    ImVec2 c(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    float a = std::min(r.w, r.h) * 0.28f;
    dl.AddTriangleFilled({c.x + dir * a, c.y}, {c.x - dir * a * 0.7f, c.y - a}, {c.x - dir * a * 0.7f, c.y + a}, edge);
  };
  arrow(g.steerLeft, -1.0f);
  arrow(g.steerRight, 1.0f);
}

}  // namespace hc
