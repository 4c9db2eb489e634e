#include "platform/ui/RectTransform.h"

#include "platform/core/Object.h"

namespace hc {

ScreenRect RectTransform::rect(glm::vec2 screen) const {
  ScreenRect parent{0, 0, screen.x, screen.y};
  if (Object* p = object().transform().parent())
    if (RectTransform* pr = p->get<RectTransform>()) parent = pr->rect(screen);
  // Offsets are reference pixels: scale them by the screen's match of the reference height.
  float k = screen.y / kReference.y;
  float ax0 = parent.x + parent.w * anchorMin.x, ay0 = parent.y + parent.h * anchorMin.y;
  float ax1 = parent.x + parent.w * anchorMax.x, ay1 = parent.y + parent.h * anchorMax.y;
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
