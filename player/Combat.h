#pragma once
// The player's fighting controller. The stored weapon choice ("SelectedItem") decides what the attack
// button plays and whether the player holds a gun; the aim button switches aim mode (the aim camera that
// the player carries, a crosshair that locks onto enemies and cars ahead), and while aiming a finger
// dragged across the free screen, or the mouse moved with its right button held, turns and pitches the aim.
// A melee attack first turns the player toward the nearest enemy within reach; the left mouse button on
// the free screen and the key F attack as the HIT button does. The bullet counter shows while a gun is in
// hand, the crosshair while a gun is aimed.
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
  static constexpr float kReach = 2.5f;             // how near an enemy must be for an attack to turn to him
  static constexpr float kReachHalfAngle = 60.0f;   // and how far to either side of the player's facing
  static constexpr float kPitchUp = 25.0f;          // how far the aim rises above the level (degrees)
  static constexpr float kPitchDown = 35.0f;        // and how far it drops below it
  static constexpr float kAimRange = 60.0f;         // the crosshair shows where a shot lands within this
  ObjectHandle CUI;                                 // the aim-mode overlay
  ObjectHandle targetImage;                         // the crosshair
  ObjectHandle bullets;                             // the bullet counter (it carries a text)
  Handle<Camera> CCamera;                           // the aim camera: the first camera among the player's children
  Handle<Camera> mainCamera;                        // the follow camera: the one named "Main Camera"
  bool isCUI = false;
  bool haveGun = false;
  float aimPitch = 0.0f;  // degrees below the level (negative: above); 0 whenever aim mode starts

  void start() override;
  void update() override;
  void onDestroy() override;

  void Attack();
  void ShowHideCUI();
  void CheckWeapon();

  // Where the aim points: the player's facing, pitched by `aimPitch` while aiming. The gun shoots along it.
  glm::vec3 aimDirection() const;

  static void describe(TypeBuilder<Combat>& t);

 private:
  void aimAt();
  void turnByPointer();
  void faceNearestEnemy();
  void pitchCamera();
  void leaveAimMode();
  void showBullets();
  void show(const ObjectHandle& o, bool on);

  ObjectHandle player;
  Handle<Animator> anim;
  RaycastHit hit;
  int shownBullets_ = -1;  // the count the counter's text was last written with
};

}  // namespace hc
