/*
 * Turns the stored weapon choice into attack animations and crosshair state, and runs aim mode.
 * start finds the player, its animator and the two cameras; ShowHideCUI then flips isCUI, which
 * swaps the cameras and decides whether update refreshes the counter, places the crosshair and
 * turns the player. haveGun is a cached answer that CheckWeapon renews from the settings, so a
 * weapon changed elsewhere shows up after the next CheckWeapon or Attack. Steps whose object or
 * component is missing are skipped.
 */
#include "player/Combat.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/Aim.h"

namespace hc {

Weapon weaponOf(const std::string& s) {
  // Exact names only: another spelling or letter case is bare fists.
  if (s == "Item1") return Weapon::Gun;
  if (s == "Item2") return Weapon::Axe;
  if (s == "Item3") return Weapon::Sword;
  if (s == "Item4" || s == "Item5") return Weapon::MP5;
  return Weapon::Fists;
}

bool isGun(Weapon w) { return w == Weapon::Gun || w == Weapon::MP5; }

void Combat::describe(TypeBuilder<Combat>& t) {
  t.field("CUI", &Combat::CUI).field("targetImage", &Combat::targetImage).field("bullets", &Combat::bullets);
  t.field("CCamera", &Combat::CCamera).field("mainCamera", &Combat::mainCamera);
  t.field("isCUI", &Combat::isCUI).field("haveGun", &Combat::haveGun);
  t.op("Attack", &Combat::Attack).op("ShowHideCUI", &Combat::ShowHideCUI).op("CheckWeapon", &Combat::CheckWeapon);
}

namespace {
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
  haveGun = isGun(weaponOf(settings().getString("SelectedItem")));
  show(targetImage, haveGun);
}

void Combat::Attack() {
  // The attack only starts the animation: the swing's events switch the hit volumes, the shooting
  // animations fire the gun.
  if (Animator* a = anim.get()) {
    switch (weaponOf(settings().getString("SelectedItem"))) {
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
  // Reads the choice again so haveGun and the crosshair match the weapon just used.
  CheckWeapon();
}

void Combat::ShowHideCUI() {
  isCUI = !isCUI;
  show(CUI, isCUI);
  if (Camera* c = CCamera.get()) c->setEnabled(isCUI);
  if (Camera* c = mainCamera.get()) c->setEnabled(!isCUI);
}

void Combat::update() {
  if (isCUI) {
    if (Object* b = bullets.get())
      if (Text* t = b->get<Text>()) {
        int n = settings().getInt("Bullets");
        // The text is rebuilt only when the count differs from the last one written. shownBullets_
        // begins at -1, so a count of 0 is still written the first time.
        if (n != shownBullets_ || t->text.empty()) {
          t->text = "Bullets: " + std::to_string(n);
          shownBullets_ = n;
        }
      }
    aimAt();
    turnByFinger();
  }
  // Reapplied each frame: the crosshair depends on haveGun alone, the counter on aim mode as well.
  show(targetImage, haveGun);
  show(bullets, isCUI && haveGun);
}

void Combat::aimAt() {
  Object* p = player.get();
  if (!p) return;
  Transform& pt = p->transform();
  auto h = aim::firstHit(*p, pt.position() + glm::vec3(0, 1, 0), pt.forward());
  // On a miss, hit and the crosshair's position keep their last values.
  if (!h) return;
  hit = *h;
  Object* target = aim::struck(hit);
  if (!haveGun || !target || !(target->compareTag("Enemy") || target->compareTag("Car"))) return;
  log().debug("Raycast Done");  // every frame the aim is on a target
  Camera* cam = CCamera.get();
  Object* cross = targetImage.get();
  RectTransform* rt = cross ? cross->get<RectTransform>() : nullptr;
  if (!cam || !rt) return;
  // Projects a point 1.5 above the target's origin, not the point struck, so the crosshair does
  // not slide as the ray moves across the body.
  glm::vec3 onScreen = cam->worldToScreenPoint(target->transform().position() + glm::vec3(0, 1.5f, 0));
  rt->placeAt({onScreen.x, onScreen.y}, Screen::of(engine()).size());
}

void Combat::turnByFinger() {
  // Not scaled by time: a drag turns the player even while the game is paused.
  const Input& in = input();
  // A mouse move of 5 pixels reads 0.5 and turns the player 0.5 * 2 = 1 degree.
  if (in.touchCount() < 1) {
    // No finger down: the mouse turns the aim as it moves (the axis reads 0.1 a pixel).
    if (const float mx = in.axis("Mouse X"); mx != 0.0f)
      if (Object* p = player.get()) p->transform().rotate({0, mx * kMouseTurnDegrees, 0});
    return;
  }
  const Touch& first = in.touch(0);
  // A resting finger turns nothing; a moving one turns the player one degree per unit of
  // deltaPosition.x.
  if (first.phase != TouchPhase::Moved) return;
  if (Object* p = player.get()) p->transform().rotate({0, first.deltaPosition.x, 0});
}

}  // namespace hc
