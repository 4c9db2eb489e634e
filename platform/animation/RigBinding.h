#pragma once
// The transforms (and image/text alpha) that an animated object's clips move, found by path under its rig
// root, with the values they had when bound (the rest pose a clip returns to where it has no track).
// Animator and ClipPlayer share it.
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Handle.h"

namespace hc {

class Object;

class RigBinding {
 public:
  using Pose = std::vector<glm::vec4>;

  // Forgets every target, putting back their rest values first when `restore`.
  void clear(bool restore);
  // The target of each track of `clip` under `root` (-1 for a path that names nothing, reported through
  // `missing`), binding new targets as needed.
  std::vector<int> bindClip(Object& root, const AnimationClip& clip, std::vector<std::string>* missing);

  size_t size() const { return targets_.size(); }
  void restPose(Pose& pose) const;
  // The pose of the clip at `seconds` (wrapped for looping clips, held at the end otherwise).
  void sample(const AnimationClip& clip, const std::vector<int>& trackTargets, float seconds, Pose& pose) const;
  // a + (b - a) * w, rotations the short way round.
  void blend(const Pose& a, const Pose& b, float w, Pose& out) const;
  // Writes the pose to the targets that still exist, touching only values that change.
  void apply(const Pose& pose) const;

 private:
  struct Target {
    std::string path;
    TrackProperty property;
    ObjectHandle object;
    glm::vec4 rest;
  };
  static glm::vec4 read(Object& o, TrackProperty p);
  static void write(Object& o, TrackProperty p, const glm::vec4& v);
  std::vector<Target> targets_;
};

// Seconds into the clip's pass for a time since the state started.
float clipTime(const AnimationClip& clip, float seconds);

}  // namespace hc
