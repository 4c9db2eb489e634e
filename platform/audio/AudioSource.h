#pragma once
// An audio source on a scene object: a clip by name, played once or looped, at a volume, fading with the
// distance from the listener. What it plays goes to the run's AudioService (the SDL mixer with a window,
// a silent recorder headless).
#include <string>

#include "platform/core/Component.h"

namespace hc {

class AudioSource : public Component {
 public:
  std::string clip;  // a synthesized sound: "click", "gunshot", "punch", "engine", "crash", "cash", ...
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  float spatialBlend = 0.0f;  // 0: heard everywhere alike; 1: fades with distance
  float minDistance = 1.0f;
  float maxDistance = 200.0f;

  void Play();
  void Stop();
  bool isPlaying() const;
  int playCount() const { return plays_; }
  int voice() const { return voice_; }  // the back end's voice of the latest Play, or -1

  void awake() override;
  void onDisable() override;
  static void describe(TypeBuilder<AudioSource>& t);

 private:
  int plays_ = 0;
  int voice_ = -1;
};

}  // namespace hc
