/*
 * Turns key, finger and axis events queued between frames into a snapshot that holds still for the
 * frame. Front ends append to the queues, beginFrame() drains them into the state that readers
 * see, and endFrame() drops the one-frame press and release marks. Device holds pass through a bit
 * mask per key first, so several devices can share a key and only the first hold and last release
 * become events.
 */
#include "platform/core/Input.h"

#include <algorithm>

namespace hc {

namespace {
// Indexed by the value of Key, so the order must match the enum. The assert below checks the count
// only; two swapped names would still compile.
constexpr std::string_view kNames[] = {
    "A",      "B",      "C",     "D",    "E",     "F",  "G",    "H",         "I",         "J",      "K",      "L",
    "M",      "N",      "O",     "P",    "Q",     "R",  "S",    "T",         "U",         "V",      "W",      "X",
    "Y",      "Z",      "0",     "1",    "2",     "3",  "4",    "5",         "6",         "7",      "8",      "9",
    "Return", "Escape", "Space", "Left", "Right", "Up", "Down", "LeftShift", "Backquote", "F1",     "F2",     "F3",
    "F4",     "F5",     "F6",    "F7",   "F8",    "F9", "F10",  "F11",       "F12",       "Mouse0", "Mouse1", "Mouse2"};
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));
}  // namespace

// The match is exact and case-sensitive: "Space" is found, "space" gives nullopt.
std::optional<Key> keyFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (kNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

std::string_view keyName(Key k) { return kNames[static_cast<size_t>(k)]; }

float Input::axis(std::string_view name) const {
  if (name == "Mouse X") return mouseX_;
  if (name == "Mouse Y") return mouseY_;
  if (name == "Mouse ScrollWheel") return scroll_;
  return 0.0f;
}

// Example: the keyboard holds W (mask 1) and the stick joins (1 | 4 = 5); when the stick lets go
// the mask is 1 again, still nonzero, so no release is queued. Repeating a hold changes nothing.
void Input::holdKey(Key k, KeySource source, bool on) {
  uint16_t& h = holders_[idx(k)];
  const uint16_t bit = static_cast<uint16_t>(1u << static_cast<unsigned>(source));
  const bool before = h != 0;
  h = on ? static_cast<uint16_t>(h | bit) : static_cast<uint16_t>(h & ~bit);
  const bool after = h != 0;
  if (after && !before) pressKey(k);
  if (before && !after) releaseKey(k);
}

void Input::releaseAll(KeySource source) {
  for (size_t i = 0; i < kKeys; ++i) holdKey(static_cast<Key>(i), source, false);
}

void Input::setFinger(int fingerId, glm::vec2 position) { fingers_.push_back({fingerId, position, false}); }
void Input::liftFinger(int fingerId) { fingers_.push_back({fingerId, {}, true}); }

void Input::addAxis(std::string_view name, float delta) {
  if (name == "Mouse X")
    pendingX_ += delta;
  else if (name == "Mouse Y")
    pendingY_ += delta;
  else if (name == "Mouse ScrollWheel")
    pendingScroll_ += delta;
}

void Input::beginFrame() {
  ++framesBegun_;
  // Keys: a press and a release queued in the same gap between frames still show as held (and pressed) for
  // one frame; the release is kept for the next frame.
  std::vector<KeyEvent> later;
  // Keys pressed during this call. For a queued down and up, this frame takes the down and defers
  // the up; next frame the flag starts false, so the up goes through.
  std::array<bool, kKeys> touched{};
  for (const KeyEvent& e : events_) {
    size_t i = idx(e.key);
    if (e.down) {
      if (!held_[i]) down_[i] = true;
      held_[i] = true;
      touched[i] = true;
    } else if (touched[i]) {
      later.push_back(e);
    } else if (held_[i]) {
      held_[i] = false;
      up_[i] = true;
    }
  }
  events_ = std::move(later);

  // Touches: ended ones from the previous frame go; queued fingers update or begin.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  // A touch with no queued update stays in the list as Stationary until its finger is lifted.
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  for (const FingerState& f : fingers_) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == f.id; });
    if (f.lifted) {
      if (it != touches_.end()) it->phase = TouchPhase::Ended;
      continue;
    }
    // Lifted and down again within one gap between frames: a new touch takes the finger.
    if (it != touches_.end() && it->phase == TouchPhase::Ended) {
      touches_.erase(it);
      it = touches_.end();
    }
    if (it == touches_.end()) {
      touches_.push_back({f.id, TouchPhase::Began, f.pos, {0, 0}});
    } else {
      // Several updates in one gap add up: x going 10, 12, 15 gives a delta of 5. A repeated
      // position adds zero and leaves the phase alone.
      glm::vec2 moved = f.pos - it->position;
      it->deltaPosition += moved;
      it->position = f.pos;
      if (moved != glm::vec2(0.0f)) it->phase = TouchPhase::Moved;
    }
  }
  fingers_.clear();

  // Replaced, not added to, so an axis with nothing queued reads 0 in the next frame.
  mouseX_ = pendingX_;
  mouseY_ = pendingY_;
  scroll_ = pendingScroll_;
  pendingX_ = pendingY_ = pendingScroll_ = 0;
}

// beginFrame() never resets these marks, so without this call a press would show as new in later
// frames too.
void Input::endFrame() {
  down_.fill(false);
  up_.fill(false);
}

// Held keys vanish without a keyUp. The driving flag and the frame count are kept.
void Input::clear() {
  held_.fill(false);
  holders_.fill(0);
  down_.fill(false);
  up_.fill(false);
  events_.clear();
  touches_.clear();
  fingers_.clear();
  mouseX_ = mouseY_ = scroll_ = pendingX_ = pendingY_ = pendingScroll_ = 0;
}

}  // namespace hc
