#pragma once
// The bullet shop: a canvas that pauses the game and sells a pack of 20 bullets for `price` cash. The gun
// opens it when it runs dry; its buttons close it or buy.
#include "platform/core/Component.h"

namespace hc {

class BulletCanvas : public Component {
 public:
  static constexpr int kPack = 20;

  float price = 20.0f;

  void start() override;
  void ShowBulletShop();
  void HideBulletShop();
  void BuyBullets();

  static void describe(TypeBuilder<BulletCanvas>& t);

 private:
  void click();
  void open(bool on);
};

}  // namespace hc
