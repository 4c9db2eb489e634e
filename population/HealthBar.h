#pragma once
// A screen-space element pinned above a character in the world (a bar over a head). It removes itself
// once the character is gone. A bar that carries a slider shows the character's life on it: full at the
// life he had when the bar first saw him, empty at 0.
// once the character is gone, and its pictures hide while it would lie over a view drawn over the main one
// (the minimap): the character is not seen there.
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace hc {

class HealthBar : public Component {
 public:
  ObjectHandle target;
  float position = 2.2f;

  void start() override;
  void lateUpdate() override;
  bool hiddenByView() const { return hidden_; }
  static void describe(TypeBuilder<HealthBar>& t);

 private:
  void showLife(const Object& followed);
  Handle<Slider> bar_;
  void show(bool on);
  bool hidden_ = false;
};

}  // namespace hc
