/*
 * Resolves the paths in a clip's tracks into one list of targets, then samples, blends and writes
 * poses over that list. A pose holds one vec4 per target in the same order, so the indexes
 * bindClip returns also index poses. Positions and scales use xyz, a rotation is a quaternion
 * stored x, y, z, w, and alpha sits in x. Binding only appends, so indexes hold until clear
 * empties the list.
 */
#include "platform/animation/RigBinding.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace hc {

float clipTime(const AnimationClip& clip, float seconds) {
  if (clip.loop) {
    // fmod keeps the sign of its input, so a negative time is moved up one length: -0.25 in a clip
    // of length 1 reads at 0.75.
    float t = std::fmod(seconds, clip.length);
    return t < 0.0f ? t + clip.length : t;
  }
  return seconds < clip.length ? seconds : clip.length;
}

void RigBinding::clear(bool restore) {
  if (restore)
    for (const auto& t : targets_)
      if (Object* o = t.object.get()) write(*o, t.property, t.rest);
  targets_.clear();
}

std::vector<int> RigBinding::bindClip(Object& root, const AnimationClip& clip, std::vector<std::string>* missing) {
  std::vector<int> out;
  out.reserve(clip.tracks.size());
  for (const auto& track : clip.tracks) {
    int found = -1;
    // Tracks of different clips that move the same property at the same path share one target,
    // which lets their poses be blended. The root is not part of the match: a path already bound
    // keeps its object even if another root is passed.
    for (size_t i = 0; i < targets_.size(); ++i)
      if (targets_[i].path == track.path && targets_[i].property == track.property) found = static_cast<int>(i);
    if (found < 0) {
      Object* o = track.path.empty() ? &root : root.transform().find(track.path);
      if (!o) {
        if (missing) missing->push_back(track.path);
        // The -1 keeps the result in step with the clip's tracks; sample skips such entries.
        out.push_back(-1);
        continue;
      }
      // The rest value is whatever the property holds at this moment, so binding should happen
      // before anything else has moved the object.
      targets_.push_back({track.path, track.property, o->handle(), read(*o, track.property)});
      found = static_cast<int>(targets_.size() - 1);
    }
    out.push_back(found);
  }
  return out;
}

void RigBinding::restPose(Pose& pose) const {
  pose.resize(targets_.size());
  for (size_t i = 0; i < targets_.size(); ++i) pose[i] = targets_[i].rest;
}

void RigBinding::sample(const AnimationClip& clip, const std::vector<int>& trackTargets, float seconds,
                        Pose& pose) const {
  // Filling in the rest pose first clears what the buffer held from its last use.
  restPose(pose);
  float t = clipTime(clip, seconds);
  for (size_t k = 0; k < clip.tracks.size() && k < trackTargets.size(); ++k)
    if (int i = trackTargets[k]; i >= 0) pose[static_cast<size_t>(i)] = clip.tracks[k].sample(t);
}

void RigBinding::blend(const Pose& a, const Pose& b, float w, Pose& out) const {
  out.resize(targets_.size());
  for (size_t i = 0; i < targets_.size(); ++i) {
    // A pose made before a target was bound is shorter: the rest value stands in.
    const glm::vec4& va = i < a.size() ? a[i] : targets_[i].rest;
    const glm::vec4& vb = i < b.size() ? b[i] : targets_[i].rest;
    if (targets_[i].property == TrackProperty::Rotation) {
      // The quaternion constructor takes w first while the vec4 keeps it last, hence the
      // reordering here and on the way back.
      glm::quat qa(va.w, va.x, va.y, va.z), qb(vb.w, vb.x, vb.y, vb.z);
      glm::quat q = glm::slerp(qa, qb, w);
      out[i] = {q.x, q.y, q.z, q.w};
    } else {
      out[i] = va + (vb - va) * w;
    }
  }
}

void RigBinding::apply(const Pose& pose) const {
  for (size_t i = 0; i < targets_.size() && i < pose.size(); ++i)
    if (Object* o = targets_[i].object.get()) write(*o, targets_[i].property, pose[i]);
}

glm::vec4 RigBinding::read(Object& o, TrackProperty p) {
  Transform& t = o.transform();
  switch (p) {
    case TrackProperty::Position:
      return glm::vec4(t.localPosition(), 0.0f);
    case TrackProperty::Scale:
      return glm::vec4(t.localScale(), 0.0f);
    case TrackProperty::Rotation: {
      glm::quat q = t.localRotation();
      return {q.x, q.y, q.z, q.w};
    }
    case TrackProperty::Alpha:
      // An image's alpha wins over a text's, and 1 stands in when the object has neither.
      if (auto* img = o.get<Image>()) return {img->color.a, 0, 0, 0};
      if (auto* txt = o.get<Text>()) return {txt->color.a, 0, 0, 0};
      return {1, 0, 0, 0};
  }
  return {};
}

void RigBinding::write(Object& o, TrackProperty p, const glm::vec4& v) {
  Transform& t = o.transform();
  switch (p) {
    case TrackProperty::Position:
      if (t.localPosition() != glm::vec3(v)) t.setLocalPosition(glm::vec3(v));
      break;
    case TrackProperty::Scale:
      if (t.localScale() != glm::vec3(v)) t.setLocalScale(glm::vec3(v));
      break;
    case TrackProperty::Rotation: {
      // Blended or sampled values may not have unit length, so the rotation is normalized before
      // it is compared and set.
      glm::quat q = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
      if (t.localRotation() != q) t.setLocalRotation(q);
      break;
    }
    case TrackProperty::Alpha:
      // Every image and text on the target fades together (a panel with its labels).
      for (const auto& c : o.components()) {
        if (auto* img = dynamic_cast<Image*>(c.get()))
          img->color.a = v.x;
        else if (auto* txt = dynamic_cast<Text*>(c.get()))
          txt->color.a = v.x;
      }
      break;
  }
}

}  // namespace hc
