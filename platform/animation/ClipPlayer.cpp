/*
 * Plays one clip at a time by sampling it into a pose and writing that pose to the rig on each
 * tick. Play binds a clip's tracks to objects the first time its name is asked for and reuses that
 * binding later. Time adds up in seconds but is compared in passes of the clip, to find the events
 * crossed since the last tick. Events run before the pose is written, so an operation that changes
 * or stops the clip ends that tick early.
 */
#include "platform/animation/ClipPlayer.h"

#include <cmath>

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

void ClipPlayer::describe(TypeBuilder<ClipPlayer>& t) {
  t.field("clips", &ClipPlayer::clips).field("clip", &ClipPlayer::clip).field("rigPath", &ClipPlayer::rigPath);
  t.field("speed", &ClipPlayer::speed).field("playOnAwake", &ClipPlayer::playOnAwake);
  t.op("Play", &ClipPlayer::Play).op("Stop", &ClipPlayer::Stop);
}

void ClipPlayer::awake() {
  if (playOnAwake && !clip.empty()) Play(clip);
}

void ClipPlayer::onEnable() {
  if (auto* s = scene().system<AnimationSystem>()) s->add(*this);
}

void ClipPlayer::onDisable() {
  if (auto* s = scene().system<AnimationSystem>()) s->remove(*this);
}

ClipPlayer::Bound* ClipPlayer::bound(const std::string& name) {
  for (auto& b : bound_)
    if (b.clip->name == name) return &b;
  const AnimationClip* c = AnimationLibrary::of(engine()).clip(clips, name);
  if (!c) return nullptr;
  Object* root = rigPath.empty() ? &object() : object().transform().find(rigPath);
  if (!root) {
    log().error("ClipPlayer on \"" + object().path() + "\": rigPath \"" + rigPath + "\" names no child");
    root = &object();
  }
  // The index is taken before the push, because growing the vector can free the storage playing_
  // points into.
  const Bound* was = playing_;
  size_t wasIndex = was ? static_cast<size_t>(was - bound_.data()) : 0;
  bound_.push_back({c, rig_.bindClip(*root, *c, nullptr)});
  if (was) playing_ = &bound_[wasIndex];  // the list may have moved
  return &bound_.back();
}

void ClipPlayer::Play(const std::string& name) {
  if (playing_ && current_ == name) return;
  Bound* b = bound(name);
  // An unknown name changes nothing: the clip already playing runs on.
  if (!b) return;
  playing_ = b;
  current_ = name;
  time_ = 0.0f;
  ++epoch_;
}

// Writes nothing to the rig, which keeps the last pose applied.
void ClipPlayer::Stop() {
  playing_ = nullptr;
  current_.clear();
}

bool ClipPlayer::isPlaying(const std::string& name) const { return playing_ && current_ == name; }

void ClipPlayer::tick(float dt) {
  if (!playing_) return;
  const AnimationClip& c = *playing_->clip;
  float from = time_ / c.length;
  time_ += std::max(0.0f, dt * speed);
  float to = time_ / c.length;
  uint64_t epoch = epoch_;
  if (!c.events.empty() && to > from) {
    int first = static_cast<int>(std::floor(from));
    // One tick covers at most nine passes of a loop, which bounds the events after a long frame.
    // Going from 0.95 to 1.05 visits passes 0 and 1, so events at 0.96 and 0.02 both fire, the
    // second as 1.02.
    int last = c.loop ? std::min(static_cast<int>(std::floor(to)), first + 8) : 0;
    for (int pass = c.loop ? first : 0; pass <= last; ++pass)
      for (const auto& e : c.events) {
        float t = static_cast<float>(pass) + (c.loop ? e.time : std::min(e.time, 1.0f));
        bool hit = t >= from && (t < to || (!c.loop && t == 1.0f && to >= 1.0f && from < 1.0f));
        if (!hit) continue;
        object().sendMessage(e.op, e.arg);
        // The operation may have started another clip, stopped this one, or disabled or destroyed
        // the object; the remaining events and the pose would then belong to a run that is over.
        if (epoch != epoch_ || !playing_ || !isActiveAndEnabled() || object().destroying()) return;
      }
  }
  rig_.sample(c, playing_->targets, time_, pose_);
  rig_.apply(pose_);
}

}  // namespace hc
