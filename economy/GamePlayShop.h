#pragma once
// The weapon shop panel, opened during play: opening it pauses the game, closing it resumes and shows the
// chosen weapon on the player. It also drives the offer panel for an advert.
#include "platform/core/Component.h"

namespace hc {

class GamePlayShop : public Component {
 public:
  ObjectHandle shop;    // the panel holding the items
  ObjectHandle adMenu;  // the advert offer panel

  void start() override;
  void ShowShop();
  void HideShop();
  void ShowAd(int choice);

  static void describe(TypeBuilder<GamePlayShop>& t);

 private:
  void click();
};

}  // namespace hc
