/*
 * Registers the fields by name and computes the world box afresh on each call.
 */
#include "platform/navigation/NavArea.h"

#include <glm/common.hpp>

#include "platform/core/Object.h"

namespace hc {

void NavArea::describe(TypeBuilder<NavArea>& t) {
  t.field("size", &NavArea::size).field("area", &NavArea::area).field("oneWay", &NavArea::oneWay);
}

NavAreaBox NavArea::box() const {
  const glm::vec3 mid = transform().position();
  // Without abs, a negative size would put min above max; -4 gives 2.
  const glm::vec3 half = glm::abs(size) * 0.5f;
  return {mid - half, mid + half, area};
}

}  // namespace hc
