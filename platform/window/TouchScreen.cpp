/*
 * Routes pointers to the adverts, the interface, the touch controls or the world. The owner is
 * chosen once, when the pointer goes down, and later moves and the lift are looked up and passed
 * to that owner; the world's pointers are left to the caller. A per-frame update keeps the
 * controls in step with the game and also runs at the start of each press. Console fingers take
 * the same route, but feed the world's share to the engine's touches themselves.
 */
#include "platform/window/TouchScreen.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/window/AdOverlay.h"

namespace hc {

TouchScreen& TouchScreen::of(Engine& engine) {
  if (auto* t = engine.service<TouchScreen>()) return *t;
  TouchScreen& t = engine.makeService<TouchScreen>(engine);
  // Hook and listener are added only when the service is made, so they run once per event, and
  // they look the service up afresh instead of keeping a pointer to it.
  engine.addFrameHook([](Engine& e) {
    if (auto* s = e.service<TouchScreen>()) s->update();
  });
  // In the background nothing is held: the fingers and keys that were down are let go.
  engine.addAppListener([&engine](Engine::AppEvent ev) {
    if (ev != Engine::AppEvent::Background) return;
    if (auto* s = engine.service<TouchScreen>()) s->cancelAll();
    engine.input().releaseAll(KeySource::Keyboard);
    engine.input().releaseAll(KeySource::Mouse);
  });
  return t;
}

TouchScreen::TouchScreen(Engine& engine) : engine_(engine) {}

void TouchScreen::setTouchFirst(bool on) {
  touchFirst_ = on;
  Screen::of(engine_).touchFirst = on;
  // Turning this off goes back to Auto, not Off: controls stay visible if a finger has touched the
  // screen before.
  controls_.setMode(on ? TouchControls::Mode::On : TouchControls::Mode::Auto, engine_.input());
}

glm::vec2 TouchScreen::size() const { return Screen::of(engine_).size(); }

const UiLayout& TouchScreen::layout() {
  const uint64_t frame = engine_.input().framesBegun();
  if (Scene* s = engine_.scene()) {
    // The layout is rebuilt at most once per input frame unless the size changes or layoutFrame_
    // was set to UINT64_MAX, which marks it stale.
    if (frame != layoutFrame_ || size() != layoutSize_) {
      layout_.build(*s, size());
      layoutFrame_ = frame;
      layoutSize_ = size();
    }
  } else {
    // Without a scene the old layout must not linger; the stale mark makes the next scene build
    // its own even within the same frame.
    layout_ = UiLayout();
    layoutFrame_ = UINT64_MAX;
  }
  return layout_;
}

bool TouchScreen::inPlay() const {
  if (engine_.timeScale() <= 0.0f) return false;
  Scene* s = engine_.scene();
  return s && (s->findWithTag("Player") || engine_.input().driving());
}

void TouchScreen::update() {
  Input& input = engine_.input();
  const bool play = inPlay();
  Screen& screen = Screen::of(engine_);
  screen.touchControls = controls_.visible() && play;
  screen.touchFirst = touchFirst_;
  // While the height is still zero the division is skipped and the previous insets stand.
  if (screen.height > 0) controls_.setSafeInsets(screen.safeInsets / static_cast<float>(screen.height));
  if (!play && wasInPlay_) controls_.releaseAll(input);  // a finger on the pad as the game pauses
  wasInPlay_ = play;
  controls_.setLayout(input.driving() ? TouchControls::Layout::Driving : TouchControls::Layout::Walking, input);
}

TouchScreen::Owner TouchScreen::down(int64_t id, glm::vec2 p, bool finger) {
  // Comes before update and the hit test, so in Auto the very first finger can already land on the
  // controls it brings up.
  if (finger) controls_.noticeTouch();
  update();  // the controls as the game stands now (driving or walking)
  std::erase_if(owners_, [&](const PointerOwner& o) { return o.id == id; });
  layoutFrame_ = UINT64_MAX;  // what is on screen now, not a frame ago
  const UiLayout& ui = layout();
  Owner owner = Owner::World;
  // The canvases lie over the touch controls: a designer's panel or button there wins.
  if (ads_ && ads_->pointerDown(p, size()))
    owner = Owner::Adverts;
  else if (pointer_.down(id, p, ui))
    owner = Owner::Interface;
  else if (inPlay() && controls_.pointerDown(id, p, size(), engine_.input()))
    owner = Owner::Touch;
  // World pointers are recorded too: a drag that began in the world stays there even when it
  // crosses a button.
  owners_.push_back({id, owner});
  return owner;
}

TouchScreen::Owner TouchScreen::move(int64_t id, glm::vec2 p) {
  auto it = std::find_if(owners_.begin(), owners_.end(), [&](const PointerOwner& o) { return o.id == id; });
  // A pointer that never went down, such as a hovering mouse, belongs to a full-screen advert
  // while one is up.
  if (it == owners_.end()) return ads_ && ads_->fullScreenUp() ? Owner::Adverts : Owner::World;
  switch (it->owner) {
    case Owner::Touch:
      controls_.pointerMove(id, p, size(), engine_.input());
      break;
    case Owner::Interface:
      pointer_.move(id, p, layout());
      break;
    default:
      break;
  }
  return it->owner;
}

TouchScreen::Owner TouchScreen::up(int64_t id, glm::vec2 p) {
  auto it = std::find_if(owners_.begin(), owners_.end(), [&](const PointerOwner& o) { return o.id == id; });
  if (it == owners_.end()) return ads_ && ads_->fullScreenUp() ? Owner::Adverts : Owner::World;
  // Copied first, since erasing invalidates the iterator.
  const Owner owner = it->owner;
  owners_.erase(it);
  switch (owner) {
    case Owner::Touch:
      controls_.pointerUp(id, engine_.input());
      break;
    case Owner::Interface:
      // The lift is judged against the canvases as they are now, even if this frame's layout was
      // already built.
      layoutFrame_ = UINT64_MAX;
      pointer_.up(id, p, layout());
      break;
    default:
      break;
  }
  return owner;
}

TouchScreen::Owner TouchScreen::ownerOf(int64_t id) const {
  for (const PointerOwner& o : owners_)
    if (o.id == id) return o.owner;
  return Owner::World;
}

void TouchScreen::cancelAll() {
  Input& input = engine_.input();
  controls_.releaseAll(input);
  // A fresh UiPointer forgets the press without passing through up, so no button is clicked.
  pointer_ = UiPointer();
  owners_.clear();
  for (ConsoleFinger& f : fingers_) {
    // The engine touch is lifted before the reset below, which forgets its slot.
    if (f.down && f.owner == Owner::World && f.slot >= 0) input.liftFinger(f.slot);
    f = {};
  }
}

int TouchScreen::freeTouchSlot() const {
  // The lowest touch that neither another console finger nor a real finger holds.
  for (int slot = 0;; ++slot) {
    // Fingers without an engine touch have slot -1 and block nothing. If a console finger has 0
    // and a real one 1, the answer is 2; a touch that has ended leaves its number free.
    bool used = std::any_of(fingers_.begin(), fingers_.end(), [&](const ConsoleFinger& f) { return f.slot == slot; });
    for (const Touch& t : engine_.input().touches()) used |= t.fingerId == slot && t.phase != TouchPhase::Ended;
    if (!used) return slot;
  }
}

bool TouchScreen::consoleFinger(int n, bool down, bool lift, glm::vec2 p, std::string& error) {
  if (n < 1 || n > kScriptFingers) {
    error = "finger takes a number from 1 to " + std::to_string(kConsoleFingers);
    return false;
  }
  // The array has one entry more than kScriptFingers, so n indexes it directly and entry 0 stays
  // unused.
  ConsoleFinger& f = fingers_[static_cast<size_t>(n)];
  Input& input = engine_.input();
  // On a screen 1080 high, 100 from the top becomes 980 from the bottom. Only setFinger gets this
  // point; the routing keeps p.
  const glm::vec2 world(p.x, size().y - p.y);  // the engine's touches count from the bottom-left
  if (down) {
    if (f.down) up(consoleId(n), f.pos);  // a finger already down lifts first
    if (f.down && f.owner == Owner::World) input.liftFinger(f.slot);
    f = {};
    f.down = true;
    f.pos = p;
    f.owner = this->down(consoleId(n), p, true);
    // A slot is taken only when the world gets the finger; otherwise the game sees no touch.
    if (f.owner == Owner::World) {
      f.slot = freeTouchSlot();
      input.setFinger(f.slot, world);
    }
    return true;
  }
  if (!f.down) {
    error = "finger " + std::to_string(n) + " is not down";
    return false;
  }
  if (lift) {
    // Uses the last known position and ignores p.
    up(consoleId(n), f.pos);
    if (f.owner == Owner::World) input.liftFinger(f.slot);
    f = {};
    return true;
  }
  f.pos = p;
  move(consoleId(n), p);
  // The owner kept from the press decides, so a finger that started on a button or pad never turns
  // into a world touch midway.
  if (f.owner == Owner::World) input.setFinger(f.slot, world);
  return true;
}

}  // namespace hc
