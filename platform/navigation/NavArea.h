#pragma once
// Marks the ground inside an upright box around its object as one kind (road, pavement, crossing) on the
// navigation mesh: vehicles' paths keep to roads and crossings, walkers' prefer pavements and crossings.
// The box is axis-aligned in the world (`size` across, centred on the object); the object's rotation is
// not applied. Where boxes overlap, the one later in the scene wins. Read when the mesh is baked.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/navigation/NavGeometry.h"

namespace hc {

class NavArea : public Component {
 public:
  glm::vec3 size{1.0f, 1.0f, 1.0f};
  NavAreaType area = NavAreaType::Road;
  // A road's traffic (LaneTraffic): 0 both ways; 1 one way, towards the larger x (or z) along the road's
  // length; -1 one way the other way.
  int oneWay = 0;

  NavAreaBox box() const;

  static void describe(TypeBuilder<NavArea>& t);
};

}  // namespace hc
