#include "economy/Item.h"

#include "economy/GeneralNumber.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"

namespace hc {

void Item::describe(TypeBuilder<Item>& t) {
  t.field("buyButton", &Item::buyButton).field("selectButton", &Item::selectButton);
  t.field("lockImage", &Item::lockImage).field("price", &Item::price).field("priceText", &Item::priceText);
  t.field("canShoot", &Item::canShoot);
  t.op("BuyItem", &Item::BuyItem).op("SelectItem", &Item::SelectItem);
}

namespace {
void setActive(const ObjectHandle& h, bool on) {
  if (Object* o = h.get()) o->setActive(on);
}
void setPressable(const ObjectHandle& h, bool on) {
  if (Object* o = h.get())
    if (Button* b = o->get<Button>()) b->interactable = on;
}
}  // namespace

bool Item::selected() const { return settings().getString("SelectedItem") == object().name(); }

void Item::start() {
  if (Text* t = priceText.get()) t->text = generalNumber(price);
  bool bought = settings().getInt(object().name()) == 1;
  setActive(lockImage, false);
  setActive(buyButton, !bought);
  setActive(selectButton, bought);
  // Whether the cash covers the price is judged once, when the shop first opens in this scene.
  setPressable(buyButton, price <= settings().getFloat("TotalCash"));
  setPressable(selectButton, !selected());
}

void Item::update() { setPressable(selectButton, !selected()); }

void Item::SelectItem() {
  settings().setString("SelectedItem", object().name());
  setPressable(selectButton, false);
}

void Item::BuyItem() {
  float cash = settings().getFloat("TotalCash");
  if (cash >= price) {
    settings().setFloat("TotalCash", cash - price);
    settings().setInt(object().name(), 1);
    setActive(buyButton, false);
    setActive(selectButton, true);
  }
  // A gun's stock is set on every press of Buy, whether or not the press bought anything.
  if (canShoot) settings().setInt("Bullets", kGunStock);
}

}  // namespace hc
