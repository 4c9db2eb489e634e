#pragma once
// A simple clip player: plays one clip of a clip library by name on the rig under its object, with no
// state machine. Play of the clip already playing leaves it running (a walker may ask every frame);
// another clip starts from its beginning. Clips follow the game speed; their events call operations by
// name on this object, once per pass.
#include <string>
#include <vector>

#include "platform/animation/RigBinding.h"
#include "platform/core/Component.h"

namespace hc {

class ClipPlayer : public Component {
 public:
  std::string clips;  // the clip library (animations/clips/NAME.json)
  std::string clip;   // the clip played when it wakes; empty: none until Play
  std::string rigPath;
  float speed = 1.0f;
  bool playOnAwake = true;

  void Play(const std::string& name);
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool isPlaying(const std::string& name) const;
  const std::string& currentClip() const { return current_; }
  float time() const { return time_; }

  void tick(float dt);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<ClipPlayer>& t);

 private:
  friend class AnimationSystem;
  struct Bound {
    const AnimationClip* clip;
    std::vector<int> targets;
  };
  Bound* bound(const std::string& name);

  RigBinding rig_;
  std::vector<Bound> bound_;
  RigBinding::Pose pose_;
  const Bound* playing_ = nullptr;
  std::string current_;
  float time_ = 0.0f;
  uint64_t epoch_ = 0;
  int systemSlot_ = -1;
};

}  // namespace hc
