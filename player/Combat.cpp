#include "player/Combat.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "economy/contract/SelectedItem.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/Aim.h"
#include "player/contract/Ammo.h"
#include "population/contract/CharacterLife.h"

namespace hc {

Weapon weaponOf(const std::string& s) {
  // Exact names only: another spelling or letter case is bare fists.
  if (s == shopItem::kPistol) return Weapon::Gun;
  if (s == shopItem::kAxe) return Weapon::Axe;
  if (s == shopItem::kSword) return Weapon::Sword;
  if (s == shopItem::kMP5 || s == shopItem::kRifle) return Weapon::MP5;
  return Weapon::Fists;
}

bool isGun(Weapon w) { return w == Weapon::Gun || w == Weapon::MP5; }

void Combat::describe(TypeBuilder<Combat>& t) {
  t.field("CUI", &Combat::CUI).field("targetImage", &Combat::targetImage).field("bullets", &Combat::bullets);
  t.field("CCamera", &Combat::CCamera).field("mainCamera", &Combat::mainCamera);
  t.field("isCUI", &Combat::isCUI).field("haveGun", &Combat::haveGun).field("aimPitch", &Combat::aimPitch);
  t.op("Attack", &Combat::Attack).op("ShowHideCUI", &Combat::ShowHideCUI).op("CheckWeapon", &Combat::CheckWeapon);
}

namespace {
constexpr float kTouchPitchDegrees = 0.5f;  // per pixel of a finger's drag up or down
constexpr Key kAttackKey = Key::F;

bool alive(const Object& o) {
  const CharacterLife* life = o.get<CharacterLife>();
  return !life || life->alive();  // a target board has no life to lose
}

// Searches below each direct child in order and returns the first camera found, so one on the
// object itself is passed over.
Camera* firstCameraAmongChildren(const Object& o) {
  for (size_t i = 0; i < o.transform().childCount(); ++i)
    if (Object* c = o.transform().child(i))
      if (Camera* cam = c->getInChildren<Camera>()) return cam;
  return nullptr;
}
}  // namespace

void Combat::start() {
  show(CUI, false);
  Object* p = scene().findWithTag("Player");
  player = p ? p->handle() : ObjectHandle{};
  if (p) {
    Animator* a = p->get<Animator>();
    if (!a) a = p->getInChildren<Animator>();
    anim = a ? a->handleAs<Animator>() : Handle<Animator>{};
    Camera* aimCam = firstCameraAmongChildren(*p);
    CCamera = aimCam ? aimCam->handleAs<Camera>() : Handle<Camera>{};
  }
  Object* follow = scene().find("Main Camera");
  Camera* followCam = follow ? follow->get<Camera>() : nullptr;
  mainCamera = followCam ? followCam->handleAs<Camera>() : Handle<Camera>{};
  // Play begins in the follow view; the aim camera stays off until ShowHideCUI enables it.
  if (Camera* c = CCamera.get()) c->setEnabled(false);
  CheckWeapon();
}

void Combat::show(const ObjectHandle& o, bool on) {
  if (Object* x = o.get()) x->setActive(on);
}

void Combat::CheckWeapon() {
  haveGun = isGun(weaponOf(kSelectedItem.get(settings())));
  show(targetImage, isCUI && haveGun);
  show(bullets, haveGun);
}

void Combat::Attack() {
  // The attack only starts the animation: the swing's events switch the hit volumes, the shooting
  // animations fire the gun. A gun that is being aimed keeps its aim.
  if (!(isCUI && haveGun)) faceNearestEnemy();
  if (Animator* a = anim.get()) {
    switch (weaponOf(kSelectedItem.get(settings()))) {
      case Weapon::Fists:
        a->CrossFade("Punch", 0.05f);
        break;
      case Weapon::Gun:
        a->SetTrigger("Shoot");
        break;
      case Weapon::Axe:
        a->CrossFade("Axe", 0.02f);
        break;
      case Weapon::Sword:
        a->CrossFade("Sword", 0.02f);
        break;
      case Weapon::MP5:
        a->SetTrigger("MP5");
        break;
    }
  }
  CheckWeapon();
}

void Combat::faceNearestEnemy() {
  Object* p = player.get();
  if (!p) return;
  Transform& pt = p->transform();
  glm::vec3 facing = pt.forward();
  facing.y = 0;
  if (glm::length(facing) < 1e-4f) return;
  facing = glm::normalize(facing);
  const float minCos = std::cos(glm::radians(kReachHalfAngle));
  const glm::vec3 at = pt.position();
  float nearest = kReach;
  glm::vec3 toNearest{0.0f};
  bool found = false;
  for (Object* e : scene().findAllWithTag("Enemy")) {
    if (!alive(*e)) continue;
    glm::vec3 to = e->transform().position() - at;
    to.y = 0;
    const float d = glm::length(to);
    if (d > nearest || d < 1e-3f || glm::dot(to / d, facing) < minCos) continue;
    nearest = d;
    toNearest = to;
    found = true;
  }
  if (!found) return;
  const float yaw = std::atan2(toNearest.x, toNearest.z);  // +z is 0, turning right toward +x
  pt.setRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
}

void Combat::ShowHideCUI() {
  isCUI = !isCUI;
  // The aim starts where the player faces, level.
  aimPitch = 0.0f;
  pitchCamera();
  show(CUI, isCUI);
  if (Camera* c = CCamera.get()) c->setEnabled(isCUI);
  if (Camera* c = mainCamera.get()) c->setEnabled(!isCUI);
}

void Combat::leaveAimMode() {
  if (isCUI) ShowHideCUI();
}

void Combat::onDestroy() {
  // The aim camera goes with the player: the follow camera, which stays, shows the world again.
  leaveAimMode();
  show(targetImage, false);
}

glm::vec3 Combat::aimDirection() const {
  const Object* p = player.get();
  const glm::quat facing = p ? p->transform().rotation() : transform().rotation();
  if (!isCUI) return facing * glm::vec3(0, 0, 1);
  return facing * glm::angleAxis(glm::radians(aimPitch), glm::vec3(1, 0, 0)) * glm::vec3(0, 0, 1);
}

void Combat::pitchCamera() {
  Camera* cam = CCamera.get();
  if (!cam) return;
  cam->object().transform().setLocalRotation(glm::angleAxis(glm::radians(aimPitch), glm::vec3(1, 0, 0)));
}

void Combat::update() {
  // A player who dies while aiming leaves aim mode: the follow camera shows him fall.
  if (Object* p = player.get(); isCUI && !alive(*p)) leaveAimMode();
  const Input& in = input();
  if (engine().timeScale() > 0 && (in.keyDown(Key::Mouse0) || in.keyDown(kAttackKey))) Attack();
  if (haveGun) showBullets();
  if (isCUI) {
    turnByPointer();
    pitchCamera();
    aimAt();
  }
  show(targetImage, isCUI && haveGun);
  show(bullets, haveGun);
}

void Combat::showBullets() {
  if (Object* b = bullets.get())
    if (Text* t = b->get<Text>()) {
      int n = kBullets.get(settings());
      if (n != shownBullets_ || t->text.empty()) {
        t->text = "Bullets: " + std::to_string(n);
        shownBullets_ = n;
      }
    }
}

void Combat::aimAt() {
  Object* p = player.get();
  if (!p || !haveGun) return;
  Transform& pt = p->transform();
  const glm::vec3 dir = aimDirection();
  auto h = aim::firstHit(*p, pt.position() + glm::vec3(0, 1, 0), dir);
  Object* target = nullptr;
  if (h) {
    hit = *h;
    target = aim::struck(hit);
  }
  glm::vec3 mark;
  if (target && (target->compareTag("Enemy") || target->compareTag("Car"))) {
    log().debug("Raycast Done");  // every frame the aim is on a target
    mark = target->transform().position() + glm::vec3(0, 1.5f, 0);
  } else {
    // Nothing to lock onto: the crosshair shows where a shot would land (the gun's own ray).
    const glm::vec3 muzzle = pt.position() + glm::vec3(0, 1.5f, 0);
    auto shot = aim::firstHit(*p, muzzle, dir);
    mark = muzzle + dir * (shot ? std::min(shot->distance, kAimRange) : kAimRange);
  }
  Camera* cam = CCamera.get();
  Object* cross = targetImage.get();
  RectTransform* rt = cross ? cross->get<RectTransform>() : nullptr;
  if (!cam || !rt) return;
  glm::vec3 onScreen = cam->worldToScreenPoint(mark);
  if (onScreen.z <= 0) return;
  rt->placeAt({onScreen.x, onScreen.y}, Screen::of(engine()).size());
}

void Combat::turnByPointer() {
  // Not scaled by time: a drag turns the player even while the game is paused.
  Object* p = player.get();
  if (!p) return;
  const Input& in = input();
  float yaw = 0, pitchUp = 0;
  // On a desktop the left button stands in for the first finger; it attacks, it does not aim.
  if (in.touchCount() >= 1 && !in.key(Key::Mouse0)) {
    const Touch& first = in.touch(0);
    if (first.phase != TouchPhase::Moved) return;
    yaw = first.deltaPosition.x;
    pitchUp = first.deltaPosition.y * kTouchPitchDegrees;  // touch points count up from the bottom
  } else if (in.key(Key::Mouse1)) {
    // The mouse aims only while its right button is held, so that it can go to a button without
    // swinging the aim (the axes read 0.1 a pixel, up positive).
    yaw = in.axis("Mouse X") * kMouseTurnDegrees;
    pitchUp = in.axis("Mouse Y") * kMouseTurnDegrees;
  }
  if (yaw != 0.0f) p->transform().rotate({0, yaw, 0});
  aimPitch = std::clamp(aimPitch - pitchUp, -kPitchUp, kPitchDown);
}

}  // namespace hc
