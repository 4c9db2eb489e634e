/*
 * Drives the shop and advert panels through named operations, each of which plays the click sound
 * first. start() hides both panels; ShowShop() and HideShop() then toggle the shop together with
 * the engine's time scale.
 */
#include "economy/GamePlayShop.h"

#include "ads/contract/AdsManagerInstance.h"
#include "economy/GetSelectedItem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

void GamePlayShop::describe(TypeBuilder<GamePlayShop>& t) {
  t.field("shop", &GamePlayShop::shop).field("adMenu", &GamePlayShop::adMenu);
  t.op("ShowShop", &GamePlayShop::ShowShop).op("HideShop", &GamePlayShop::HideShop).op("ShowAd", &GamePlayShop::ShowAd);
}

namespace {
void setActive(const ObjectHandle& h, bool on) {
  if (Object* o = h.get()) o->setActive(on);
}
}  // namespace

void GamePlayShop::start() {
  setActive(shop, false);
  setActive(adMenu, false);
}

void GamePlayShop::click() {
  if (AudioSource* s = object().get<AudioSource>()) s->Play();
}

void GamePlayShop::ShowShop() {
  click();
  setActive(shop, true);
  engine().setTimeScale(0.0f);
}

void GamePlayShop::HideShop() {
  click();
  setActive(shop, false);
  // The scale becomes 1 whatever it was before ShowShop().
  engine().setTimeScale(1.0f);
  // Re-reads the stored selection, so a choice made in the shop shows once it closes.
  if (Object* w = scene().find("GetWeapon"))
    if (GetSelectedItem* g = w->get<GetSelectedItem>()) g->GetSelected();
}

// 1 opens the offer, 2 closes it and requests the advert, 3 just closes it; other values only
// click.
void GamePlayShop::ShowAd(int choice) {
  click();
  switch (choice) {
    case 1:
      setActive(adMenu, true);
      break;
    case 2:
      setActive(adMenu, false);
      if (AdsManagerApi* ads = adsManager(engine())) ads->ShowInterstitial();
      break;
    case 3:
      setActive(adMenu, false);
      break;
    default:
      break;
  }
}

}  // namespace hc
