#include "platform/ui/RectTransform.h"

#include "platform/core/Object.h"
#include "platform/render/Screen.h"

namespace hc {

// A canvas is laid out in the screen's safe area; a background stretched over the whole of a canvas (its
// direct child, anchored to every edge with no offsets) still fills the whole screen, cut-out and all.
ScreenRect RectTransform::parentRect(glm::vec2 screen) const {
  Object* p = object().transform().parent();
  RectTransform* pr = p ? p->get<RectTransform>() : nullptr;
  const bool background = p && !p->transform().parent() && anchorMin == glm::vec2(0.0f) &&
                          anchorMax == glm::vec2(1.0f) && sizeDelta == glm::vec2(0.0f) &&
                          anchoredPosition == glm::vec2(0.0f);
  if (background) return {0, 0, screen.x, screen.y};
  if (pr) return pr->rect(screen);
  return Screen::of(engine()).safeRect(screen);
}

void RectTransform::placeAt(glm::vec2 screenPoint, glm::vec2 screen) {
  ScreenRect parent = parentRect(screen);
  float k = screen.y / kReference.y;
  if (k <= 0.0f) return;
  float ax0 = parent.x + parent.w * anchorMin.x, ay0 = parent.y + parent.h * anchorMin.y;
  float ax1 = parent.x + parent.w * anchorMax.x, ay1 = parent.y + parent.h * anchorMax.y;
  // On a 1080-pixel-high screen a point 200 up from the bottom becomes y = 880.
  glm::vec2 target{screenPoint.x, screen.y - screenPoint.y};  // to top-left pixels
  anchoredPosition.x = (target.x - ax0 - (ax1 - ax0) * pivot.x) / k;
  anchoredPosition.y = (target.y - ay0 - (ay1 - ay0) * pivot.y) / k;
}

ScreenRect RectTransform::rect(glm::vec2 screen) const {
  ScreenRect parent = parentRect(screen);
  // Offsets are reference pixels: scale them by the screen's match of the reference height.
  float k = screen.y / kReference.y;
  float ax0 = parent.x + parent.w * anchorMin.x, ay0 = parent.y + parent.h * anchorMin.y;
  float ax1 = parent.x + parent.w * anchorMax.x, ay1 = parent.y + parent.h * anchorMax.y;
  // With the default anchors and size, directly on a 1280 x 720 screen, k is 2/3, so w and h are
  // 66.7 and the corner lands at (606.7, 326.7).
  float w = (ax1 - ax0) + sizeDelta.x * k;
  float h = (ay1 - ay0) + sizeDelta.y * k;
  float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * k;
  float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * k;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin).field("anchorMax", &RectTransform::anchorMax);
  t.field("pivot", &RectTransform::pivot).field("anchoredPosition", &RectTransform::anchoredPosition);
  t.field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace hc
