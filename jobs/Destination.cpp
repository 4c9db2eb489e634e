#include "jobs/Destination.h"

#include "jobs/JobTags.h"

namespace hc {

void Destination::onTriggerEnter(const Contact& c) {
  if (jobs::taggedSide(c, "Car")) object().setActive(false);
}

}  // namespace hc
