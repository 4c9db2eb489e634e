/*
 * Flattens a scene's canvases into one list of elements in drawing order, then answers questions
 * about that list. CanvasIndex supplies the canvases, build sorts them, and addTree walks each
 * tree, passing the enclosing button and slider down. Hit tests read the list from the back, where
 * the topmost elements are, while clearPlace ignores what lies before the last full-screen cover.
 * The queries see only what the latest build recorded, so build must run first.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"

namespace hc {

namespace {
// A canvas inside another canvas draws as part of the outer one.
bool insideAnotherCanvas(const Object& o) {
  // The walk starts at the parent, so an object's own canvas doesn't count.
  for (Object* p = o.transform().parent(); p; p = p->transform().parent())
    if (p->get<Canvas>()) return true;
  return false;
}
}  // namespace

CanvasIndex& CanvasIndex::of(Scene& scene) {
  // Made with the scene (installUi); here only for scenes built without the game's services.
  if (CanvasIndex* i = scene.system<CanvasIndex>()) return *i;
  return scene.addSystem(std::make_unique<CanvasIndex>());
}

void CanvasIndex::add(Canvas& c) {
  Handle<Canvas> h = c.handleAs<Canvas>();
  // Adding a canvas again changes nothing: it keeps its first place in the order.
  if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(h);
}

// This erases from the list it returns by reference, so a call may invalidate iterators kept from
// an earlier one.
const std::vector<Handle<Canvas>>& CanvasIndex::canvases() {
  std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h.get(); });
  return canvases_;
}

void UiLayout::build(Scene& scene, glm::vec2 screen) {
  elements_.clear();
  canvases_.clear();
  screen_ = screen;
  // A scene without an index lays out as empty; build doesn't create one.
  if (CanvasIndex* index = scene.system<CanvasIndex>()) {
    for (const Handle<Canvas>& h : index->canvases()) {
      Canvas* c = h.get();
      // Nested canvases are left out because addTree reaches them through the outer one; listing
      // them too would draw them twice.
      if (c && c->shown() && !insideAnotherCanvas(c->object())) canvases_.push_back(c);
    }
  }
  // The sort must be stable so that canvases with equal sortOrder stay in index order, the later
  // one on top.
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  float scale = screen.y / RectTransform::kReference.y;
  for (Canvas* c : canvases_) addTree(c->object(), screen, scale, {}, {});
}

void UiLayout::addTree(Object& o, glm::vec2 screen, float scale, Handle<Button> button, Handle<Slider> slider) {
  // Returning here or on a hidden canvas drops the whole subtree, not just this object.
  if (!o.activeInHierarchy()) return;
  if (Canvas* c = o.get<Canvas>(); c && !c->shown()) return;
  ScreenRect r{0, 0, screen.x, screen.y};
  if (RectTransform* rt = o.get<RectTransform>()) r = rt->rect(screen);

  Button* b = o.get<Button>();
  // The handles are passed by value, so this reaches the object's descendants but not its
  // siblings. A disabled button leaves the ancestor's handle in place.
  if (b && b->enabled()) button = b->handleAs<Button>();
  Slider* s = o.get<Slider>();
  if (s && s->enabled()) slider = s->handleAs<Slider>();

  // push reads the handles after the updates above, so a button's own image already carries that
  // button and a tap on either finds it.
  auto push = [&](UiElement::Kind kind, Component* comp, bool blocks) {
    UiElement e;
    e.kind = kind;
    e.rect = r;
    e.component = comp->handle();
    e.button = button;
    e.slider = slider;
    e.scale = scale;
    e.blocksPointer = blocks;
    elements_.push_back(e);
  };
  // An object's own picture first, then its widget, then its label, then its children on top.
  if (Image* img = o.get<Image>(); img && img->enabled()) push(UiElement::Kind::Image, img, true);
  if (b && b->enabled()) push(UiElement::Kind::Button, b, true);
  if (s && s->enabled()) push(UiElement::Kind::Slider, s, true);
  if (Text* t = o.get<Text>(); t && t->enabled()) push(UiElement::Kind::Text, t, false);

  for (const ObjectHandle& ch : o.transform().children())
    if (Object* c = ch.get()) addTree(*c, screen, scale, button, slider);
}

const UiElement* UiLayout::hit(glm::vec2 point) const {
  // The returned pointer leads into elements_ and is good only until the next build.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
    if (it->blocksPointer && it->rect.contains(point) && it->component.get()) return &*it;
  return nullptr;
}

bool UiLayout::coversScreen() const {
  bool panel = false;
  for (const UiElement& e : elements_) {
    // A menu: buttons over the panel (a flash of colour over the screen has none).
    if (panel && e.kind == UiElement::Kind::Button) return true;
    if (panel || e.kind != UiElement::Kind::Image) continue;
    // Half a pixel of slack absorbs rounding at the screen's edges.
    if (e.rect.x > 0.5f || e.rect.y > 0.5f || e.rect.x + e.rect.w < screen_.x - 0.5f ||
        e.rect.y + e.rect.h < screen_.y - 0.5f)
      continue;
    const auto* image = static_cast<const Image*>(e.component.get());
    panel = image && image->sprite.empty() && image->color.a >= 0.5f;
  }
  return false;
}

Button* UiLayout::buttonAt(glm::vec2 point) const {
  const UiElement* e = hit(point);
  // Whether the button is interactable is not checked here; that is left to the caller.
  return e ? e->button.get() : nullptr;
}

bool UiLayout::readOrTouched(const UiElement& e) {
  Component* c = e.component.get();
  if (!c || e.rect.w <= 0.5f || e.rect.h <= 0.5f) return false;
  switch (e.kind) {
    case UiElement::Kind::Button:
    case UiElement::Kind::Slider:
      return true;
    case UiElement::Kind::Text: {
      if (e.button.get() || e.slider.get()) return false;
      const auto* t = static_cast<Text*>(c);
      return !t->shownText().empty() && t->color.a > 0.01f;
    }
    case UiElement::Kind::Image:
      if (e.button.get() || e.slider.get()) return false;
      return static_cast<Image*>(c)->color.a > 0.01f;
  }
  return false;
}

bool UiLayout::coversScreen(const UiElement& e) const {
  if (e.kind != UiElement::Kind::Image || !e.component.get()) return false;
  const ScreenRect& r = e.rect;
  // Any visible image will do, sprite or not, unlike the menu test, which wants a plain one with
  // alpha of at least 0.5.
  return r.x <= 0.5f && r.y <= 0.5f && r.x + r.w >= screen_.x - 0.5f && r.y + r.h >= screen_.y - 0.5f &&
         static_cast<Image*>(e.component.get())->color.a > 0.01f;
}

size_t UiLayout::firstSeen() const {
  // With covers at 2 and 6 this gives 6: the last cover itself counts as seen.
  for (size_t i = elements_.size(); i-- > 0;)
    if (coversScreen(elements_[i])) return i;
  return 0;
}

std::optional<ScreenRect> UiLayout::clearPlace(const ScreenRect& want) const {
  auto overlaps = [](const ScreenRect& a, const ScreenRect& b) {
    // The comparisons are strict, so rectangles that only share an edge don't overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  auto clear = [&](const ScreenRect& r) {
    if (r.y < 0 || r.y + r.h > screen_.y) return false;
    for (size_t i = firstSeen(); i < elements_.size(); ++i) {
      const UiElement& e = elements_[i];
      // Covers are exempt, since one behind the label would otherwise rule out every place.
      if (readOrTouched(e) && !coversScreen(e) && overlaps(r, e.rect)) return false;
    }
    return true;
  };
  // The minimum of 1 keeps the search moving, and ending, when the height is zero.
  const float step = std::max(want.h * 0.5f, 1.0f);
  // For y = 100 and a height of 40 the tries are 100, 120, 80, 140, 60 and so on, below before
  // above; x never changes.
  for (int k = 0; k * step <= screen_.y; ++k)
    for (float dir : {1.0f, -1.0f}) {
      ScreenRect r = want;
      r.y += dir * static_cast<float>(k) * step;
      if (clear(r)) return r;
      if (k == 0) break;
    }
  return std::nullopt;
}

Slider* UiLayout::sliderAt(glm::vec2 point) const {
  const UiElement* e = hit(point);
  return e ? e->slider.get() : nullptr;
}

}  // namespace hc
