#pragma once
// Keeps a pedestrian switched on only while the player on foot or the car camera is near it, so that the
// city's far pedestrians cost no walking, animation or physics. It sits on an object of its own beside
// the pedestrian and follows it.
//
// The scene's activators run together once a frame, after the components' update (`PedActivators`): the
// player and the car camera are looked up once for all of them, then each measures its distances, reading
// the scene only, so that a city's thousands of them measure at once on the engine's workers; then, one
// after another in the order they were switched on, each moves to its pedestrian and switches it on or off.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hc {

class PedActivator : public Component {
 public:
  ObjectHandle carCamera;
  ObjectHandle player;
  ObjectHandle ped;
  bool nearCar = false;
  bool nearPlayer = false;
  float carDistance = 0.0f;
  float playerDistance = 0.0f;

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<PedActivator>& t);

  static constexpr float kViewDistance = 80.0f;

  // The frame's two halves (PedActivators calls them): measure() says whether apply() has anything to do.
  // `p` and `cam` are the scene's object tagged "Player" and its "MoxMainCamera", found for the frame.
  bool measure(Object* p, Object* cam);
  void apply();

 private:
  friend class PedActivators;
  float viewDistance = kViewDistance;
  // Where the activator stands, kept while neither it nor its pedestrian moves (a switched-off pedestrian
  // never does), so that the city's many far activators only measure two distances a frame.
  ObjectHandle placedFor_;
  uint64_t pedVersion_ = ~0ull, selfVersion_ = ~0ull;
  glm::vec3 here_{0.0f};
  // What measure() found for apply() to do.
  bool move_ = false;    // stand on the pedestrian at here_
  bool switch_ = false;  // switch the pedestrian to want_
  bool want_ = false;
  int listed_ = -1;  // its place in the scene's list
};

// The scene's enabled activators, run once a frame after the components' update.
class PedActivators : public SceneSystem {
 public:
  explicit PedActivators(Scene& scene) : scene_(scene) {}
  void frame(float dt) override;
  void add(PedActivator& a);
  void remove(PedActivator& a);
  size_t size() const { return list_.size(); }

  // Below this many the measuring (some 25 ns each) is not handed out to the workers: waking them would
  // cost as much as it saves.
  static constexpr size_t kSpreadFrom = 3000;
  static constexpr size_t kPerJob = 256;

 private:
  Scene& scene_;
  std::vector<PedActivator*> list_;
  std::vector<PedActivator*> running_;  // this frame's list, kept while the halves run
  // Those with something to apply, by job: taken in job order, they are in the list's order.
  std::vector<std::vector<PedActivator*>> todo_;
};

}  // namespace hc
