#pragma once
// One entry of the weapon shop. Its object's name ("Item1" ... "Item5") is the item's key: the stored int
// under that name is 1 once the item is bought, and "SelectedItem" holds the name of the chosen one.
// Buy spends cash and unlocks the item for good (a gun comes with its stock of bullets); Select makes it
// the player's weapon. A Buy the cash does not cover is unpressable, judged every frame, and says so.
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace hc {

class Item : public Component {
 public:
  static constexpr int kGunStock = 20;

  ObjectHandle buyButton;
  ObjectHandle selectButton;
  ObjectHandle lockImage;
  float price = 0.0f;
  Handle<Text> priceText;
  bool canShoot = false;     // a gun: buying it sets the bullet stock
  Handle<Text> selectLabel;  // the Select button's label: "EQUIPPED" while the item is the chosen one
  ObjectHandle noCashNote;   // shown while the item is not bought and the cash does not cover it

  void start() override;
  void update() override;
  void BuyItem();
  void SelectItem();

  static void describe(TypeBuilder<Item>& t);

 private:
  bool selected() const;
  bool affordable() const;
  bool bought() const;
  void refresh();
};

}  // namespace hc
