#include "jobs/Destination.h"

#include "jobs/JobTags.h"
#include "jobs/Taxi.h"
#include "platform/physics/ContactSide.h"

namespace hc {

// Only a taxi puts a destination out: traffic driving through a lit one would leave the fare nowhere to go.
void Destination::onTriggerEnter(const Contact& c) {
  if (sideWith<Taxi>(c, "Car")) object().setActive(false);
}

}  // namespace hc
