#pragma once
// The navigation world of one scene (Recast and DetourCrowd underneath): the walkable mesh and the crowd
// of NavMeshAgents on it.
//
// The mesh is baked when the scene goes live from its static geometry: every enabled, solid collider
// that has no rigid body or a kinematic one, and that is not on something that moves by itself (an agent,
// a character mover). Planes and boxes are taken as boxes (spheres and capsules as their bounding boxes);
// Recast decides what is walkable from slope, step height and head room. A scene built after it went live
// (a test, a level made in code) is baked on the first frame that has an agent waiting; after the static
// geometry changes, rebuild() bakes again. A bake that takes long is stored in the data folder, keyed by
// the geometry, and read back on the next load.
//
// Each frame, after the components' update: agents that joined are placed on the mesh, new destinations
// are planned, the crowds step by the frame's time (a large mesh's regions at once, on several threads),
// and every agent that moved writes its object's position (on the mesh surface) and heading. At game
// speed 0 nothing moves.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/navigation/NavGeometry.h"

namespace hc {

class NavMeshAgent;

class NavigationWorld : public SceneSystem {
 public:
  explicit NavigationWorld(Scene& scene);
  ~NavigationWorld() override;

  void sceneStarted() override;
  void frame(float dt) override;

  // Bakes the mesh again from the scene's static geometry; agents rejoin it where they stand.
  // False when nothing walkable came out.
  bool rebuild();
  bool hasMesh() const;

  struct BakeStats {
    double seconds = 0.0;
    size_t triangles = 0;  // input geometry
    int tiles = 0;
    int polygons = 0;
    bool fromStore = false;
  };
  const BakeStats& lastBake() const { return lastBake_; }
  NavBakeSettings& settings() { return settings_; }
  // Bakes slower than this many seconds are stored in the data folder (when the run has one).
  void setStoreAbove(double seconds) { storeAbove_ = seconds; }

  // The nearest point of the mesh within `halfExtents` of `p`, if any.
  std::optional<glm::vec3> closestPoint(glm::vec3 p, glm::vec3 halfExtents = {2.0f, 4.0f, 2.0f}) const;

  // The corners of the shortest path over the mesh from `from` to `to` (both looked for on the mesh near
  // them) over the ground `filter` allows, the last being the end of the path; a destination off the mesh or cut off is
  // approached as near as the mesh allows. Empty when either end has no mesh near it.
  std::vector<glm::vec3> findPath(glm::vec3 from, glm::vec3 to, NavQueryFilter filter = NavQueryFilter::Walker) const;

  // The mesh is cut into regions, each with a crowd of its own, that step at once on the engine's workers:
  // at most 4 x 4, none narrower than 400 units (a street or a small scene is one region). An agent near
  // the line between two regions is seen by the agents on the other side as well. How an agent moves does
  // not depend on the number of threads.
  int regionCount() const;
  int regionOf(const NavMeshAgent& a) const;  // -1 when it is not in a crowd

  // The static geometry the mesh is baked from, as it stands now.
  NavGeometry gatherGeometry() const;

  // Called by the agents. An enabled agent has a slot of the world's own, which holds what the world made
  // of its request (sent to the crowd, failed, arrived) and its place in the crowd.
  int agentEnabled(NavMeshAgent& a);
  void agentDisabled(NavMeshAgent& a);
  float pathLength(const NavMeshAgent& a) const;
  enum class PathState { None, Pending, Valid, Failed };
  PathState agentPathState(const NavMeshAgent& a) const;  // None when it is not in the crowd
  glm::vec3 agentVelocity(const NavMeshAgent& a) const;
  bool inCrowd(const NavMeshAgent& a) const;
  // Where the agent's object stood when it reached its current destination; none before it has.
  std::optional<glm::vec3> arrivedAt(const NavMeshAgent& a) const;
  bool targetFailed(const NavMeshAgent& a) const;  // no point of the mesh near its current destination
  bool targetSent(const NavMeshAgent& a) const;    // its current destination is planned (or found off the mesh)

  struct Impl;
  struct AgentSlot;
  struct Region;

 private:
  bool bake(const NavGeometry& g);
  void maybeBakeLazily();
  void join(AgentSlot& s, NavMeshAgent& a);
  void leave(AgentSlot& s);
  void followOutsideMoves(AgentSlot& s, NavMeshAgent& a);
  void applyParams(AgentSlot& s, NavMeshAgent& a);
  void sendTarget(AgentSlot& s, NavMeshAgent& a);
  void writeBack(AgentSlot& s, NavMeshAgent& a, float dt);
  void arrive(AgentSlot& s, NavMeshAgent& a);
  bool noNearerPath(const AgentSlot& s) const;
  float pathLength(const AgentSlot& s) const;
  void throttle();
  bool ensureCrowd(int region, float radius);
  bool makeCrowd(int region, int capacity, float maxRadius);
  void stepCrowds(float dt);
  void syncGhosts();
  void dropGhosts(AgentSlot& s, bool all);
  void migrate(AgentSlot& s);
  void rest(AgentSlot& s, NavMeshAgent& a);
  void wake(AgentSlot& s);
  // The agent's slot when it is current for the agent's latest request (else the flags read as unset).
  const AgentSlot* slotOf(const NavMeshAgent& a) const;

  Scene& scene_;
  std::unique_ptr<Impl> impl_;
  NavBakeSettings settings_;
  BakeStats lastBake_;
  double storeAbove_ = 0.2;
  bool bakeTried_ = false;
  uint64_t triedHash_ = 0;
  uint64_t triedFrame_ = 0;
};

}  // namespace hc
