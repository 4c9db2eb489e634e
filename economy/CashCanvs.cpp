/*
 * Mirrors the stored TotalCash into a text widget by polling it in update().
 */
#include "economy/CashCanvs.h"

#include "economy/contract/CashFormat.h"
#include "platform/core/Settings.h"

namespace hc {

void CashCanvs::describe(TypeBuilder<CashCanvs>& t) { t.field("txt", &CashCanvs::txt); }

void CashCanvs::update() {
  Text* t = txt.get();
  if (!t) return;
  float cash = settings().getFloat("TotalCash");
  // Comparing the handle too gets a starting balance of 0 written, although shown_ already equals
  // 0.
  if (shownOn_ == txt && cash == shown_) return;
  t->text = generalNumber(cash);
  shown_ = cash;
  shownOn_ = txt;
}

}  // namespace hc
