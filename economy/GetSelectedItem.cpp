/*
 * Switches on the listed object whose name equals the stored choice and switches the others off,
 * once at start and again on each call of GetSelected.
 */
#include "economy/GetSelectedItem.h"

#include "economy/contract/SelectedItem.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"

namespace hc {

void GetSelectedItem::describe(TypeBuilder<GetSelectedItem>& t) {
  t.field("items", &GetSelectedItem::items);
  t.op("GetSelected", &GetSelectedItem::GetSelected);
}

void GetSelectedItem::start() { GetSelected(); }

void GetSelectedItem::GetSelected() {
  std::string chosen = kSelectedItem.get(settings());
  for (const ObjectHandle& h : items)
    if (Object* o = h.get()) o->setActive(o->name() == chosen);
}

}  // namespace hc
