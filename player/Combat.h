#pragma once
// The player's fighting controller. The stored weapon choice ("SelectedItem") decides what the attack
// button plays and whether the player holds a gun; the aim button switches aim mode (the aim camera that
// the player carries, a crosshair that locks onto enemies and cars ahead, a bullet counter), and while
// aiming a finger dragged across the screen turns the player.
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace hc {

// The shop's item names and the weapons they stand for.
enum class Weapon { Fists, Gun, Axe, Sword, MP5 };
Weapon weaponOf(const std::string& selectedItem);
bool isGun(Weapon w);

class Combat : public Component {
 public:
  static constexpr float kMouseTurnDegrees = 2.0f;  // per unit of "Mouse X": 0.2 degrees a pixel
  ObjectHandle CUI;                                 // the aim-mode overlay
  ObjectHandle targetImage;                         // the crosshair
  ObjectHandle bullets;                             // the bullet counter (it carries a text)
  Handle<Camera> CCamera;                           // the aim camera: the first camera among the player's children
  Handle<Camera> mainCamera;                        // the follow camera: the one named "Main Camera"
  bool isCUI = false;
  bool haveGun = false;

  void start() override;
  void update() override;

  void Attack();
  void ShowHideCUI();
  void CheckWeapon();

  static void describe(TypeBuilder<Combat>& t);

 private:
  void aimAt();
  void turnByFinger();
  void show(const ObjectHandle& o, bool on);

  ObjectHandle player;
  Handle<Animator> anim;
  RaycastHit hit;
  int shownBullets_ = -1;  // the count the counter's text was last written with
};

}  // namespace hc
