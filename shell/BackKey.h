#pragma once
// Escape (and a game controller's Start, which the input devices turn into Escape) as a player expects it:
// in a menu or a dialog it presses the way back, in play it presses pause. `panels[i]` shown in the scene
// means `buttons[i]` is the way back from it; the first shown panel wins, as the topmost one should. With
// none shown, `otherwise` is pressed (the pause button in play, the exit button at the title). A panel
// with no button of its own (or one that cannot be pressed now) keeps Escape from doing anything.
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class BackKey : public Component {
 public:
  std::vector<ObjectHandle> panels;
  std::vector<ObjectHandle> buttons;
  ObjectHandle otherwise;

  void update() override;
  static void describe(TypeBuilder<BackKey>& t);
};

}  // namespace hc
