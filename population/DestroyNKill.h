#pragma once
// A breakable car in three stages, each entered once: below 400 life it smokes and its first loose parts
// drop, below 250 it burns and more parts drop, at 0 it blows up: thrown upwards, the last parts falling
// off, one mission target counted, and in the car-breaking mission its driver climbs out.
#include <vector>

#include "platform/core/Component.h"
#include "population/CarDamage.h"

namespace hc {

class AudioSource;
class Slider;

class DestroyNKill : public Component {
 public:
  std::vector<ObjectHandle> carObjects1;  // fall off when it starts to smoke
  std::vector<ObjectHandle> carObjects2;  // ... when it catches fire
  std::vector<ObjectHandle> carObjects3;  // ... at the blast
  Handle<AudioSource> a;                  // the car's own, taken on start
  Handle<Slider> ECarHealth;              // may be none
  float life = 500.0f;
  bool isDied = false;
  ObjectHandle flame;
  ObjectHandle smoke;
  ObjectHandle blast;
  bool l1 = false;  // smoking
  bool l2 = false;  // burning

  static constexpr float kSmokeBelow = 400.0f;
  static constexpr float kFlameBelow = 250.0f;
  static constexpr float kBlastImpulse = 10.0f;
  static constexpr float kPartMass = 20.0f;

  void start() override;
  void update() override;
  void onTriggerEnter(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;
  void onDisable() override { damage_.clear(); }
  void ApplyDamageCar(glm::vec3 point);

  static void describe(TypeBuilder<DestroyNKill>& t);

 private:
  void blowUp();
  void dropParts(const std::vector<ObjectHandle>& parts);
  CarDamage damage_{kDestroyNKillDamage};
};

}  // namespace hc
