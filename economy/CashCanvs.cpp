/*
 * Copies the stored cash into the linked text, rebuilding the string only when the amount or the
 * text differs from the last write.
 */
#include "economy/CashCanvs.h"

#include "economy/contract/Cash.h"
#include "economy/contract/CashFormat.h"
#include "platform/core/Settings.h"

namespace hc {

void CashCanvs::describe(TypeBuilder<CashCanvs>& t) { t.field("txt", &CashCanvs::txt); }

void CashCanvs::update() {
  Text* t = txt.get();
  if (!t) return;
  const float held = cash(settings());
  // shownOn_ starts empty, so the first text is written even when the cash is 0 and equals shown_.
  if (shownOn_ == txt && held == shown_) return;
  t->text = generalNumber(held);
  shown_ = held;
  shownOn_ = txt;
}

}  // namespace hc
