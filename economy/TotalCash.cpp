/*
 * Shows the stored cash on its own object's text, rewriting it only when the amount or the text
 * changes, and raises the cash while P is held.
 */
#include "economy/TotalCash.h"

#include "economy/contract/Cash.h"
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
  const float held = cash(settings());
  if (Text* t = cashText.get(); t && (shownOn_ != cashText || held != shown_)) {
    t->text = cashLine(held);
    shown_ = held;
    shownOn_ = cashText;
  }
  // Comes after the text is written, so the added 100 is displayed from the next frame.
  if (input().key(Key::P)) setCash(settings(), held + kCheat);
}

}  // namespace hc
