#pragma once
// A car with a life bar that fists, rams and gunshots wear down; when its life is gone it sounds, bursts
// into flame, stops dead and counts one mission target. The wreck stays where it stopped; its mark on the
// minimap (`mark`, may be none) goes out.
#include "platform/core/Component.h"
#include "population/CarDamage.h"

namespace hc {

class AudioSource;
class Slider;

class EnemyCar : public Component {
 public:
  Handle<Slider> ECarHealth;  // may be none
  float life = 100.0f;
  bool isDied = false;
  ObjectHandle flame;
  Handle<AudioSource> a;
  ObjectHandle mark;  // shown while the car is still to be wrecked

  void start() override;
  void update() override;
  void onTriggerEnter(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;
  void onDisable() override { damage_.clear(); }
  void ApplyDamageCar(glm::vec3 point);

  static void describe(TypeBuilder<EnemyCar>& t);

 private:
  void wreck();
  CarDamage damage_{kEnemyCarDamage};
};

}  // namespace hc
