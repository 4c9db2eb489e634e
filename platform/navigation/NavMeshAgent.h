#pragma once
// A walker (or a car) that finds its way over the navigation mesh. Given a destination, it moves its
// object there along the mesh, around walls and other agents, and turns it toward where it goes. The
// scene's navigation world steps every agent each frame after the components' update, and writes the
// object's position: on the mesh surface, raised by `baseOffset`.
//
// The settings are the designers' and take effect at the next frame: `speed` (units per second),
// `acceleration` (units per second squared), `angularSpeed` (degrees per second; 0 leaves the object's
// rotation alone), `stoppingDistance` (it brakes to a halt this far short of the end of its path),
// `radius` and `height` (its room in the crowd), `baseOffset` (the object's origin above the mesh).
//
// A disabled agent, or one whose object is inactive, is out of the crowd: it does nothing, and
// destination requests are ignored. When it comes back it stands where its object stands, with no
// destination. Moving the object from outside (a teleport, the console's `move`) puts the agent there.
// A dynamic rigid body on the object is carried along: while the agent follows a path the body's velocity
// is the agent's.
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/navigation/NavGeometry.h"

namespace hc {

class NavigationWorld;

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;
  // While set the agent stands still and keeps its path; clearing it carries on along the path.
  bool isStopped = false;
  // Which ground its paths use: a walker's (anywhere, preferring pavements and crossings to the road) or a
  // vehicle's (roads and crossings only).
  NavQueryFilter queryFilter = NavQueryFilter::Walker;

  // Heads for the point of the mesh nearest `target`. False (and nothing changes) while the agent is
  // disabled or its object inactive.
  bool setDestination(glm::vec3 target);
  void stop() { isStopped = true; }
  void resume() { isStopped = false; }
  // Forgets the destination; the agent slows to a halt.
  void resetPath();

  glm::vec3 destination() const { return target_; }
  // Along the path to its end; 0 with no destination or once arrived. Before the path is planned, the
  // straight distance to the destination.
  float remainingDistance() const;
  glm::vec3 velocity() const;
  // A planned path that the agent has not come to the end of yet.
  bool hasPath() const;
  bool pathPending() const;
  // In the crowd: placed on the mesh.
  bool isOnNavMesh() const;

  void onEnable() override;
  void onDisable() override;

  static void describe(TypeBuilder<NavMeshAgent>& t);

  // The request as the navigation world reads it: where to, whether to go at all, and a count that moves on
  // with every new request (the world keeps what it made of each in its own slot for the agent).
  bool wantsTarget() const { return wantsTarget_; }
  uint32_t request() const { return request_; }
  int slot() const { return slot_; }

 private:
  void requestDestination(glm::vec3 target);  // the registered form (buttons, console, messages)
  NavigationWorld* world_ = nullptr;
  int slot_ = -1;  // the world's slot for this agent while enabled
  glm::vec3 target_{0.0f};
  bool wantsTarget_ = false;  // a destination to head for
  uint32_t request_ = 0;
};

}  // namespace hc
