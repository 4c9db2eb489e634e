// Cash: pickups, the two displays and their number format; the weapon shop: items, the panel, the
// starting grant and the weapon shown on the player.
#include <gtest/gtest.h>

#include <cmath>

#include "economy/CashCanvs.h"
#include "economy/Currency.h"
#include "economy/GamePlayShop.h"
#include "economy/GetSelectedItem.h"
#include "economy/Item.h"
#include "economy/Shop.h"
#include "economy/TotalCash.h"
#include "economy/contract/CashFormat.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Widgets.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

// Runs the economy components on objects in a small test world and checks what they leave in the
// settings, the log and the widgets. The stored "TotalCash" is the shared state: pickups and
// purchases change it, while the displays and the Buy buttons follow it. A test stores its values,
// wakes the objects and steps the world, because the per-frame reactions show after a step. In the
// shop an item's name is also its settings key, with 1 for bought, and the value "SelectedItem"
// holds, which decides the weapon shown on the player.
TEST(GeneralNumber, WholeAmountsPlainLargeOnesInExponentForm) {
  struct Case {
    float v;
    const char* text;
  };
  // Seven significant digits are kept: 9999999 still prints plainly, 10000000 needs an eighth
  // digit and turns into 1E+07 without trailing zeros, and 12345678 rounds to 1.234568E+07.
  // Negative zero must lose its sign.
  const Case cases[] = {
      {0, "0"},
      {300, "300"},
      {-20, "-20"},
      {12.5f, "12.5"},
      {0.1f, "0.1"},
      {1234567, "1234567"},
      {9999999, "9999999"},
      {10000000, "1E+07"},
      {12345678, "1.234568E+07"},
      {123.456f, "123.456"},
      {0.0001f, "0.0001"},
      {-0.0f, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(generalNumber(c.v), c.text) << c.v;
}

class CashPickupTest : public ::testing::Test {
 protected:
  CashPickupTest() {
    Object& g = w.object("Ground");
    g.add<PlaneCollider>()->size = {100, 100};
    w.wake(g);
  }
  // A pickup at the origin: a trigger sphere, or a solid box a body bumps into.
  Object& pickup(bool trigger, bool solid) {
    // With both shapes the trigger is met first: it reaches 0.7 from the origin, the box 0.25. One
    // walk then touches the same pickup through two kinds of contact.
    Object& c = w.object("Cash");
    if (trigger) {
      auto* s = c.add<SphereCollider>();
      s->isTrigger = true;
      s->radius = 0.7f;
      s->center = {0, 0.6f, 0};
    }
    if (solid) {
      auto* b = c.add<BoxCollider>();
      b->size = {0.5f, 0.5f, 0.5f};
      b->center = {0, 0.5f, 0};
    }
    c.add<Currency>();
    w.wake(c);
    return c;
  }
  // Something that walks into the pickup from 3 units away.
  Object& walker(const std::string& tag) {
    Object& o = w.object("Walker");
    o.setTag(tag);
    o.transform().setPosition({0, 0.5f, -3});
    // Without gravity the walker stays at height 0.5, level with both of the pickup's shapes. From
    // z = -3 at 4 units/s its front face, 0.3 ahead, needs 2 units or half a second to reach the
    // trigger, well inside the 90 steps the tests run.
    o.add<RigidBody>()->useGravity = false;
    o.add<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
    w.wake(o);
    o.get<RigidBody>()->setVelocity({0, 0, 4});
    return o;
  }
  float cash() { return w.engine().settings().getFloat("TotalCash"); }

  test::TestWorld w;
};

TEST_F(CashPickupTest, ThePlayerTakesAWholeAmountFrom20To79AndThePickupGoes) {
  struct Case {
    const char* what;
    bool trigger, solid;
  };
  for (const Case& c : {Case{"walking into its trigger", true, false}, Case{"bumping into it", false, true},
                        Case{"both at once pays once", true, true}}) {
    SCOPED_TRACE(c.what);
    w.engine().settings().setFloat("TotalCash", 100);
    // Handles are kept instead of references because the pickup is destroyed during the steps; a
    // handle to a destroyed object tests false.
    ObjectHandle p = pickup(c.trigger, c.solid).handle();
    ObjectHandle who = walker("Player").handle();
    w.step(90);
    float gained = cash() - 100;
    EXPECT_GE(gained, 20);
    EXPECT_LE(gained, 79);
    // A whole number equals its own floor, so this rejects a fractional draw that the two range
    // checks would let through.
    EXPECT_EQ(gained, std::floor(gained));
    EXPECT_FALSE(p) << "the pickup is removed";
    EXPECT_GE(w.log().count("Player"), 1);
    // The walker has to go before the next case, or two objects tagged Player would be near the
    // new pickup.
    w.scene().destroy(*who);
    w.step();
  }
}

TEST_F(CashPickupTest, AnythingElseOnlyWritesItsLineAndLeavesThePickup) {
  ObjectHandle p = pickup(true, false).handle();
  walker("Ped");
  // 90 steps carry the walker about 6 units, from z = -3 through the trigger and out the other
  // side. The single log line expected below shows that one pass counts as one touch.
  w.step(90);
  EXPECT_TRUE(p);
  EXPECT_EQ(cash(), 0);
  EXPECT_EQ(w.log().count("Player"), 1);
  // A line for every touch: on the debug level with the other per-frame lines, out of the console's echo.
  for (const LogLine& l : w.log().since(0))
    if (l.text == "Player") EXPECT_EQ(l.level, LogLevel::Debug);
}

TEST_F(CashPickupTest, AmountsSpreadOverTheWholeRange) {
  // Touches delivered straight to the pickups: 200 draws must stay within 20..79 and reach both ends' tens.
  Object& player = w.object("Player");
  player.setTag("Player");
  w.wake(player);
  Contact touch;
  touch.other = player.handle();
  int lowest = 1000, highest = 0;
  for (int i = 0; i < 200; ++i) {
    // The cash keeps growing over the loop, so each draw is measured as a difference. Even 200
    // draws of 79 make 15800, which a float still holds exactly.
    float before = cash();
    Object& c = w.object("Cash");
    auto* cur = c.add<Currency>();
    w.wake(c);
    cur->onTriggerEnter(touch);
    cur->onTriggerEnter(touch);  // a second contact before the removal pays nothing
    int got = static_cast<int>(cash() - before);
    lowest = std::min(lowest, got);
    highest = std::max(highest, got);
    // The step carries out the removal of the paid pickup before the next one is made.
    w.step();
  }
  EXPECT_GE(lowest, 20);
  // The range has 60 values, ten of them below 30 and ten above 69. With evenly spread draws, the
  // chance that 200 of them miss one of these tens is (5/6)^200, so the random amounts do not make
  // the test flicker.
  EXPECT_LT(lowest, 30);
  EXPECT_LE(highest, 79);
  EXPECT_GT(highest, 69);
}

TEST(CashDisplays, ShowTheStoredCashEveryFrameAndPAdds100AFrame) {
  test::TestWorld w;
  Object& hud = w.object("CashText");
  auto* text = hud.add<Text>();
  hud.add<TotalCash>();
  Object& bare = w.object("ShopCash");
  auto* bareText = bare.add<Text>();
  // CashCanvs is handed its text through a handle and shows the bare number; TotalCash gets no
  // such wiring here, sits on the same object as its Text and puts "Cash: " in front.
  bare.add<CashCanvs>()->txt = bareText->handleAs<Text>();
  w.wake(hud);
  w.wake(bare);
  w.step();
  EXPECT_EQ(text->text, "Cash: 0") << "a fresh installation shows 0";
  EXPECT_EQ(bareText->text, "0");

  w.engine().settings().setFloat("TotalCash", 12.5f);
  w.step();
  EXPECT_EQ(text->text, "Cash: 12.5");
  EXPECT_EQ(bareText->text, "12.5");

  // Back to zero first, so that the 60 frames of 100 add up to exactly 6000 and not 6012.5.
  w.engine().settings().setFloat("TotalCash", 0);
  w.engine().input().pressKey(Key::P);
  w.step(60);
  w.engine().input().releaseKey(Key::P);
  // One more frame with the key up: the amount must stay where it was while the text shows the
  // final value.
  w.step();
  EXPECT_EQ(w.engine().settings().getFloat("TotalCash"), 6000) << "one second of P at 60 frames a second";
  EXPECT_EQ(text->text, "Cash: 6000");
}

// The weapon shop as the city has it, in small: a panel of items under a canvas, the weapons on the player.
class ShopTest : public ::testing::Test {
 protected:
  // Call once, before using any of the members below. What a test wants in place from the start,
  // such as bought items or a selection, must be stored before this call, because the components
  // wake and run a first frame in here.
  void build(float cash) {
    prefs().setFloat("TotalCash", cash);
    Object& canvas = w.object("ShopCanvas");
    canvas.add<Canvas>();
    // clicks() counts plays of this clip name, so the two must match.
    canvas.add<AudioSource>()->clip = "click";
    shop = canvas.add<GamePlayShop>();
    Object& panel = w.object("ShopPanel", &canvas);
    Object& offer = w.object("AdOffer", &canvas);
    shop->shop = panel.handle();
    shop->adMenu = offer.handle();
    // The prices are picked to fall on different sides of the tests' cash: 300 covers each one
    // singly, 120 covers just the first. Item1 is the one gun; the other two must leave the
    // bullets alone.
    for (auto [name, price, gun] :
         {std::tuple{"Item1", 100.0f, true}, std::tuple{"Item2", 150.0f, false}, std::tuple{"Item3", 250.0f, false}}) {
      Object& entry = w.object(name, &panel);
      Object& buy = w.object("BuyButton", &entry);
      buy.add<Button>();
      Object& select = w.object("SelectButton", &entry);
      select.add<Button>();
      Object& lock = w.object("LockImage", &entry);
      Object& priceObject = w.object("PriceText", &entry);
      auto* it = entry.add<Item>();
      it->buyButton = buy.handle();
      it->selectButton = select.handle();
      it->lockImage = lock.handle();
      it->priceText = priceObject.add<Text>()->handleAs<Text>();
      it->price = price;
      it->canShoot = gun;
      items.push_back(it);
    }
    Object& grant = w.object("Shop");
    grant.add<Shop>();
    Object& player = w.object("Player");
    Object& getWeapon = w.object("GetWeapon");
    auto* g = getWeapon.add<GetSelectedItem>();
    // The weapons carry the same names as the shop entries. That name, passed through the
    // settings, is what links a choice in the shop to an object on the player.
    for (const char* name : {"Item1", "Item2", "Item3"}) g->items.push_back(w.object(name, &player).handle());
    weapons = &player;
    // The grant wakes first, so cash at or below zero is raised before the shop comes up.
    w.wake(grant);
    w.wake(player);
    w.wake(getWeapon);
    w.wake(canvas);
    w.step();
  }
  Object& buyOf(int i) { return *items[static_cast<size_t>(i)]->buyButton.get(); }
  Object& selectOf(int i) { return *items[static_cast<size_t>(i)]->selectButton.get(); }
  // A button inside a hidden panel counts as not pressable even when it is interactable, so the
  // shop must be shown before this can be true.
  bool pressable(Object& button) { return button.activeInHierarchy() && button.get<Button>()->interactable; }
  bool shown(const char* weapon) { return weapons->transform().find(weapon)->activeSelf(); }
  int clicks() { return w.engine().service<AudioService>()->playedCount("click"); }
  Settings& prefs() { return w.engine().settings(); }

  test::TestWorld w;
  GamePlayShop* shop = nullptr;
  // Plain pointers to components that live in the world's scene; the fixture does not own them.
  std::vector<Item*> items;
  Object* weapons = nullptr;
};

TEST_F(ShopTest, AFreshInstallationGets300CashEveryItemShowsBuyAndNoWeaponIsShown) {
  build(0);
  EXPECT_EQ(prefs().getFloat("TotalCash"), 300);
  for (const char* wpn : {"Item1", "Item2", "Item3"}) EXPECT_FALSE(shown(wpn)) << wpn;
  EXPECT_FALSE(shop->shop.get()->activeSelf()) << "the panel starts hidden";
  shop->ShowShop();
  w.step();
  // The shop stops game time while it is open, yet w.step() still runs the items' per-frame work,
  // which the button checks rely on.
  EXPECT_EQ(w.engine().timeScale(), 0.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(buyOf(i).activeSelf());
    EXPECT_FALSE(selectOf(i).activeSelf());
    EXPECT_FALSE(items[static_cast<size_t>(i)]->lockImage.get()->activeSelf());
    EXPECT_TRUE(pressable(buyOf(i))) << "300 covers every price";
  }
  EXPECT_EQ(items[2]->priceText->text, "250");
}

TEST_F(ShopTest, TheGrantOnlyLiftsCashAtOrBelowZero) {
  for (auto [before, after] :
       {std::pair{-5.0f, 300.0f}, std::pair{0.0f, 300.0f}, std::pair{0.5f, 0.5f}, std::pair{40.0f, 40.0f}}) {
    // Each case gets its own world, so that Shop starts anew on settings holding just this amount.
    // The 0.5 case pins the limit at zero: less than one unit of cash is still cash.
    test::TestWorld fresh;
    fresh.engine().settings().setFloat("TotalCash", before);
    Object& o = fresh.object("Shop");
    o.add<Shop>();
    fresh.wake(o);
    fresh.step();
    EXPECT_EQ(fresh.engine().settings().getFloat("TotalCash"), after) << before;
  }
}

TEST_F(ShopTest, BuyingSpendsUnlocksForGoodAndAGunComesWithItsStock) {
  build(300);
  // Starting at 50 tells the outcomes apart: an untouched stock stays 50, adding would give 70,
  // and setting gives 20.
  prefs().setInt("Bullets", 50);
  shop->ShowShop();
  w.step();
  items[2]->BuyItem();  // the 250 sword
  EXPECT_EQ(prefs().getFloat("TotalCash"), 50);
  EXPECT_EQ(prefs().getInt("Item3"), 1);
  EXPECT_FALSE(buyOf(2).activeSelf());
  EXPECT_TRUE(selectOf(2).activeSelf());
  EXPECT_EQ(prefs().getString("SelectedItem"), "") << "buying does not select";
  EXPECT_EQ(prefs().getInt("Bullets"), 50) << "a melee weapon leaves the stock alone";

  // A press on the pistol's Buy that buys nothing (50 does not cover 100) gives no bullets either.
  items[0]->BuyItem();
  // BuyItem is called directly, past the button's own state, so the refusal comes from the price
  // check inside the method.
  EXPECT_EQ(prefs().getFloat("TotalCash"), 50) << "nothing bought";
  EXPECT_NE(prefs().getInt("Item1"), 1);
  EXPECT_TRUE(buyOf(0).activeSelf());
  EXPECT_EQ(prefs().getInt("Bullets"), 50) << "no free ammunition from an unbought gun";
  EXPECT_TRUE(w.log().contains("not enough cash for Item1: 100 needed, 50 held"));

  prefs().setFloat("TotalCash", 1000);
  items[0]->BuyItem();
  EXPECT_EQ(prefs().getInt("Bullets"), 20) << "buying a gun sets the stock to 20, never adds";
  EXPECT_EQ(prefs().getFloat("TotalCash"), 900);
}

TEST_F(ShopTest, ABuyButtonFollowsTheCashWhileTheShopIsShown) {
  build(120);
  Object& note = w.object("NoCash", &items[1]->object());
  // The note is attached after build() has woken the entry and run a frame, so the item has to
  // look at this field later than that.
  items[1]->noCashNote = note.handle();
  shop->ShowShop();
  w.step();
  EXPECT_TRUE(pressable(buyOf(0)));
  EXPECT_FALSE(pressable(buyOf(1))) << "150 is more than 120";
  EXPECT_TRUE(note.activeSelf()) << "and the entry says so";

  items[0]->BuyItem();  // 100 of the 120
  w.step();
  EXPECT_FALSE(pressable(buyOf(2))) << "a purchase that leaves too little greys the others at once";

  prefs().setFloat("TotalCash", 1000);  // cash picked up, a fare paid
  // The cash was changed behind the items' backs; the buttons and the note catch up in the next
  // frame.
  w.step();
  EXPECT_TRUE(pressable(buyOf(1)));
  EXPECT_FALSE(note.activeSelf());
  items[1]->BuyItem();
  EXPECT_EQ(prefs().getInt("Item2"), 1);
  EXPECT_FALSE(note.activeSelf()) << "a bought item is no longer short of cash";
}

TEST_F(ShopTest, TheChosenItemReadsEquipped) {
  prefs().setInt("Item1", 1);
  prefs().setInt("Item2", 1);
  build(300);
  Text* labels[2];
  for (int i = 0; i < 2; ++i) {
    labels[i] = w.object("Label", &selectOf(i)).add<Text>();
    items[static_cast<size_t>(i)]->selectLabel = labels[i]->handleAs<Text>();
  }
  shop->ShowShop();
  w.step();
  EXPECT_EQ(labels[0]->text, "SELECT");
  items[0]->SelectItem();
  // No step in between: SelectItem changes its own label at once. The item that loses the choice
  // notices it in its next frame, hence the step before its label is read again.
  EXPECT_EQ(labels[0]->text, "EQUIPPED");
  items[1]->SelectItem();
  w.step();
  EXPECT_EQ(labels[0]->text, "SELECT");
  EXPECT_EQ(labels[1]->text, "EQUIPPED");
}

TEST_F(ShopTest, BoughtItemsShowSelectInLaterScenesAndSelectingMakesTheWeapon) {
  w.engine().settings().setInt("Item2", 1);
  w.engine().settings().setString("SelectedItem", "Item1");
  build(300);
  // Item1 was stored as selected but not as bought, so the weapon shown depends on the stored name
  // alone.
  EXPECT_TRUE(shown("Item1"));
  EXPECT_FALSE(shown("Item2"));
  shop->ShowShop();
  w.step();
  EXPECT_FALSE(buyOf(1).activeSelf());
  EXPECT_TRUE(selectOf(1).activeSelf());
  EXPECT_TRUE(pressable(selectOf(1)));

  items[1]->SelectItem();
  EXPECT_EQ(prefs().getString("SelectedItem"), "Item2");
  EXPECT_FALSE(pressable(selectOf(1)));
  EXPECT_TRUE(shown("Item1")) << "the weapon changes when the shop closes";
  w.step();
  EXPECT_FALSE(pressable(selectOf(1))) << "every frame: unpressable while it is the selected one";

  int before = clicks();
  shop->HideShop();
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_EQ(w.engine().timeScale(), 1.0f);
  EXPECT_FALSE(shop->shop.get()->activeSelf());
  // HideShop swaps the weapon within the call, with no step needed.
  EXPECT_FALSE(shown("Item1"));
  EXPECT_TRUE(shown("Item2"));

  prefs().setString("SelectedItem", "Item3");  // chosen elsewhere (another scene's shop)
  shop->ShowShop();
  w.step();
  EXPECT_TRUE(pressable(selectOf(1))) << "the Select button follows the stored choice every frame";
}

TEST_F(ShopTest, TheAdvertOfferPanel) {
  build(300);
  Object& offer = *shop->adMenu.get();
  struct Case {
    int choice;
    bool shownAfter;
  };
  // 2 also asks for an interstitial; there is no ad manager here, which must be harmless.
  for (const Case& c : {Case{1, true}, Case{4, true}, Case{2, false}, Case{1, true}, Case{3, false}, Case{4, false}}) {
    SCOPED_TRACE(c.choice);
    int before = clicks();
    shop->ShowAd(c.choice);
    EXPECT_EQ(clicks(), before + 1) << "every choice clicks";
    EXPECT_EQ(offer.activeSelf(), c.shownAfter);
  }
}

}  // namespace
}  // namespace hc
