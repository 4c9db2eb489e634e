/*
 * Reads the stored cash each frame, brings the label up to date, then handles the cheat key. start
 * binds the label, and without one the cheat still works.
 */
#include "economy/TotalCash.h"

#include "economy/contract/CashFormat.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"

namespace hc {

void TotalCash::describe(TypeBuilder<TotalCash>& t) { t.field("cashText", &TotalCash::cashText); }

void TotalCash::start() {
  Text* own = object().get<Text>();
  cashText = own ? own->handleAs<Text>() : Handle<Text>{};
}

void TotalCash::update() {
  float cash = settings().getFloat("TotalCash");
  // shown_ starts at 0, so the handle test is what gets a first balance of 0 written.
  if (Text* t = cashText.get(); t && (shownOn_ != cashText || cash != shown_)) {
    t->text = cashLine(cash);
    shown_ = cash;
    shownOn_ = cashText;
  }
  if (input().key(Key::P)) settings().setFloat("TotalCash", cash + kCheat);
}

}  // namespace hc
