#pragma once
// The traffic of one scene: its lane graph and the LaneAgents that drive it. The graph is made from the
// scene's `NavArea` road boxes (with their one-way marks) the first time an agent needs it, and again on
// `rebuild()`.
//
// Each physics step, after the world's (which takes up the moves at its next step, so that a car's body
// moves once a step and reads the car's own speed), every agent in turn (in the order they joined): is placed on
// the nearest lane when new, plans its way when it has a new destination, looks ahead (the car in front on
// its way, a junction it may not enter yet, a turn to slow for, and, every other frame, three rays from
// its front for anything solid that is not traffic), chooses its acceleration, moves along its lanes and
// writes its object's pose. A car that stands still writes nothing, so its body rests. At game speed 0
// there are no steps, and nothing moves.
//
// Far from what the game watches from (`watchFrom`: the player, the car camera), a car's colliders and body
// leave the physics world: nothing there would meet it. Without anything to watch from, every car keeps
// its body.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Scene.h"
#include "platform/navigation/LaneGraph.h"

namespace hc {

class LaneAgent;
class Component;

class LaneTraffic : public SceneSystem {
 public:
  // Cars farther than this from everything watched from leave the physics world; nearer than the second,
  // they come back.
  static constexpr float kBodyOut = 170.0f, kBodyIn = 150.0f;

  explicit LaneTraffic(Scene& scene);
  ~LaneTraffic() override;

  void fixedStep(float dt) override;

  // Makes the graph again from the scene's road boxes; agents are placed afresh on it.
  void rebuild();
  const LaneGraph& graph();
  // Adds something (an object) that cars near it keep their bodies for. Kept while the object lives.
  void watchFrom(ObjectHandle o);

  // Called by the agents.
  int agentEnabled(LaneAgent& a);
  void agentDisabled(LaneAgent& a);
  void agentReleased(LaneAgent& a);
  float remainingDistance(const LaneAgent& a) const;

  struct Slot;

 private:
  void buildIfNeeded();
  void place(Slot& s, LaneAgent& a);
  void plan(Slot& s, LaneAgent& a);
  void step(Slot& s, LaneAgent& a, int index, float dt);
  void sense(Slot& s, LaneAgent& a);
  void sendBodyAway(Slot& s, LaneAgent& a, bool away);
  void leaveLane(Slot& s, int index);
  void enterLane(Slot& s, int index, int lane);
  int upcoming(const Slot& s, size_t k) const;  // the k-th lane after the current one (-1 none)
  void unreserve(Slot& s);

  Scene& scene_;
  LaneGraph graph_;
  bool built_ = false;
  std::vector<Slot> slots_;
  std::vector<int> freeSlots_;
  std::vector<std::vector<int>> onLane_;     // slots on each lane, by distance along it
  std::vector<std::vector<uint8_t>> taken_;  // per junction, how many cars hold each connector
  std::vector<uint64_t> takenMask_;          // per junction, the connectors held
  std::vector<ObjectHandle> watch_;
  uint64_t frame_ = 0;
};

}  // namespace hc
