/*
 * Runs one shop entry out of the stored settings, with the object's name as both the key of its
 * bought flag and the value stored as the choice. At start it decides which of the two buttons is
 * present; refresh then keeps their pressable state, the note and the label current. Buying and
 * selecting write the settings first and adjust the panel at once, without waiting for the next
 * refresh.
 */
#include "economy/Item.h"

#include "economy/contract/Cash.h"
#include "economy/contract/CashFormat.h"
#include "economy/contract/SelectedItem.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "player/contract/Ammo.h"

namespace hc {

void Item::describe(TypeBuilder<Item>& t) {
  t.field("buyButton", &Item::buyButton).field("selectButton", &Item::selectButton);
  t.field("lockImage", &Item::lockImage).field("price", &Item::price).field("priceText", &Item::priceText);
  t.field("canShoot", &Item::canShoot).field("selectLabel", &Item::selectLabel).field("noCashNote", &Item::noCashNote);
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

bool Item::selected() const { return kSelectedItem.get(settings()) == object().name(); }

bool Item::affordable() const { return price <= cash(settings()); }

bool Item::bought() const { return settings().getInt(object().name()) == 1; }

// Whether the cash covers the price and which item is chosen can change at any moment (a purchase, cash
// picked up, another scene's shop), so the buttons follow them every frame the shop is shown.
void Item::refresh() {
  const bool own = bought(), chosen = selected(), covered = affordable();
  // With a price of 200 and 150 held, an item not yet bought has an unpressable Buy and shows the
  // note; once it is bought the note stays hidden whatever the cash.
  setPressable(buyButton, covered);
  setPressable(selectButton, !chosen);
  setActive(noCashNote, !own && !covered);
  if (Text* t = selectLabel.get()) {
    const char* label = chosen ? "EQUIPPED" : "SELECT";
    if (t->text != label) t->text = label;
  }
}

void Item::start() {
  if (Text* t = priceText.get()) t->text = generalNumber(price);
  const bool own = bought();
  setActive(lockImage, false);
  // Exactly one of the two buttons is active. refresh leaves that alone, so the choice made here
  // holds until BuyItem swaps them.
  setActive(buyButton, !own);
  setActive(selectButton, own);
  refresh();
}

void Item::update() { refresh(); }

void Item::SelectItem() {
  kSelectedItem.set(settings(), object().name());
  setPressable(selectButton, false);
  if (Text* t = selectLabel.get()) t->text = "EQUIPPED";
}

void Item::BuyItem() {
  const float held = cash(settings());
  // Checked again here because the cash may have changed since the last refresh. Holding exactly
  // the price is enough: 300 held at a price of 300 leaves 0.
  if (held < price) {
    log().info("not enough cash for " + object().name() + ": " + generalNumber(price) + " needed, " +
               generalNumber(held) + " held");
    setActive(noCashNote, true);
    return;
  }
  setCash(settings(), held - price);
  settings().setInt(object().name(), 1);
  setActive(buyButton, false);
  setActive(selectButton, true);
  setActive(noCashNote, false);
  // A gun comes with its stock: set to 20, not added to.
  if (canShoot) kBullets.set(settings(), kGunStock);
}

}  // namespace hc
