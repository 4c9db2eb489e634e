/*
 * Follows each pointer from press to release, remembering the button and slider it landed on.
 * down() opens a record, move() and up() ignore pointers without one, and up() closes it. Handles
 * are kept so a widget may be destroyed mid-press.
 */
#include "platform/ui/UiPointer.h"

#include <algorithm>

#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"

namespace hc {

bool UiPointer::owns(int64_t pointer) const {
  return std::any_of(active_.begin(), active_.end(), [&](const Active& a) { return a.id == pointer; });
}

bool UiPointer::down(int64_t pointer, glm::vec2 p, const UiLayout& layout) {
  // A second press without a release replaces the stale record, keeping one per pointer.
  std::erase_if(active_, [&](const Active& a) { return a.id == pointer; });
  const UiElement* e = layout.hit(p);
  if (!e) return false;
  Active a{pointer, e->button, e->slider};
  active_.push_back(a);
  // Moves a slider to the pressed point at once, before any movement.
  drag(a, p, layout);
  return true;
}

bool UiPointer::move(int64_t pointer, glm::vec2 p, const UiLayout& layout) {
  auto it = std::find_if(active_.begin(), active_.end(), [&](const Active& a) { return a.id == pointer; });
  if (it == active_.end()) return false;
  drag(*it, p, layout);
  return true;
}

bool UiPointer::up(int64_t pointer, glm::vec2 p, const UiLayout& layout) {
  auto it = std::find_if(active_.begin(), active_.end(), [&](const Active& a) { return a.id == pointer; });
  if (it == active_.end()) return false;
  // Copied because erasing invalidates the iterator; the record is also gone before click() runs.
  Active a = *it;
  active_.erase(it);
  drag(a, p, layout);
  Button* b = a.button.get();
  // Released off the button (or over something in front of it) is no click, as on a phone.
  if (b && layout.buttonAt(p) == b && b->pressable()) b->click();
  return true;
}

void UiPointer::drag(const Active& a, glm::vec2 p, const UiLayout& layout) {
  Slider* s = a.slider.get();
  if (!s || !s->interactable) return;
  for (const UiElement& e : layout.elements()) {
    if (e.kind != UiElement::Kind::Slider || e.slider.get() != s || e.rect.w <= 0) continue;
    // With the track at x = 100 and 200 wide, a pointer at 150 gives 0.25, or 2.5 on a 0 to 10
    // slider. Dragging past either end holds the limit.
    float t = std::clamp((p.x - e.rect.x) / e.rect.w, 0.0f, 1.0f);
    s->setValue(s->minValue + t * (s->maxValue - s->minValue));
    return;
  }
}

// With several buttons held, the earliest press still recorded wins.
Button* UiPointer::pressedButton() const {
  for (const Active& a : active_)
    if (Button* b = a.button.get()) return b;
  return nullptr;
}

}  // namespace hc
