#pragma once
// The screen as fingers and the mouse meet it: where a pointer that goes down lands, and who keeps it until
// it lifts. A full-screen advert (or the banner) first, then the shown canvases' buttons and panels, then the
// on-screen touch controls (the walking pad; the steering and pedals while the player drives); what none of
// them takes belongs to the world (a finger drag that turns the aim). It needs no GL: the window's interface
// and the console's `finger` commands, headless too, go through the same routing.
//
// Points are pixels from the screen's top-left corner. Each frame (an engine frame hook) the controls follow
// the game: the pedals while the player drives, and nothing held while the game stands still.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"
#include "platform/window/TouchControls.h"

namespace hc {

class Engine;
class AdOverlay;

class TouchScreen {
 public:
  enum class Owner { Adverts, Touch, Interface, World };
  static constexpr int kConsoleFingers = 10;                  // the console's `finger N`, N from 1
  static constexpr int kScriptFingers = kConsoleFingers + 2;  // and two more for the autopilot's touch mode

  // The engine's touch screen, made (with its frame hook) the first time it is asked for.
  static TouchScreen& of(Engine& engine);
  explicit TouchScreen(Engine& engine);

  // The window's adverts, which lie over everything; null without a window.
  void setAdverts(AdOverlay* ads) { ads_ = ads; }
  // Touch-first, as on a phone: the controls are always shown in play and the mouse is a finger.
  void setTouchFirst(bool on);
  bool touchFirst() const { return touchFirst_; }

  // A pointer goes down, moves or lifts; `finger` is a touch (it brings up the controls when they wait for
  // one). The answer says who has the pointer (World: the caller feeds the game's own touches).
  Owner down(int64_t id, glm::vec2 p, bool finger);
  Owner move(int64_t id, glm::vec2 p);
  Owner up(int64_t id, glm::vec2 p);
  void cancelAll();  // every pointer lets go, nothing clicked (the app went to the background)

  // The console's fingers (1 to kScriptFingers), held over frames: the world's share becomes the engine's
  // touches (positions from the bottom-left, as cameras give screen points). A lift needs no point (the
  // finger leaves where it is). False, with the reason.
  bool consoleFinger(int n, bool down, bool lift, glm::vec2 p, std::string& error);

  // Once a frame: the controls' layout follows the game, and let go while the game is not in play.
  void update();
  // Who has that pointer now (World for one that is not down).
  Owner ownerOf(int64_t id) const;
  static int64_t consoleId(int n) { return INT64_MIN + 16 + n; }
  // The pad and pedals belong to play: a player in the scene (or driving) and the game not standing still.
  bool inPlay() const;
  bool controlsShown() const { return controls_.visible() && inPlay(); }

  // The shown canvases laid out on the screen as it is now.
  const UiLayout& layout();
  glm::vec2 size() const;
  TouchControls& controls() { return controls_; }
  const UiPointer& pointer() const { return pointer_; }

 private:
  struct PointerOwner {
    int64_t id;
    Owner owner;
  };
  struct ConsoleFinger {
    bool down = false;
    Owner owner = Owner::World;
    int slot = -1;  // the engine touch it is, while the world has it
    glm::vec2 pos{0.0f};
  };
  int freeTouchSlot() const;

  Engine& engine_;
  AdOverlay* ads_ = nullptr;
  bool touchFirst_ = false;
  bool wasInPlay_ = false;
  UiLayout layout_;
  uint64_t layoutFrame_ = UINT64_MAX;
  glm::vec2 layoutSize_{0.0f};
  UiPointer pointer_;
  TouchControls controls_;
  std::vector<PointerOwner> owners_;
  std::array<ConsoleFinger, kScriptFingers + 1> fingers_{};
};

}  // namespace hc
