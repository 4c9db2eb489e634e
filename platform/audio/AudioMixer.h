#pragma once
// Mixes the playing voices into interleaved stereo. The SDL back end runs it on the device's thread under
// the device lock; tests run it directly.
#include <array>
#include <cstdint>

#include "platform/audio/Sounds.h"

namespace hc {

class AudioMixer {
 public:
  static constexpr int kVoices = 32;

  // Starts a voice; when every voice is busy the oldest one-shot gives way. Returns its id, or -1.
  int start(const Sound* sound, float gain, float pan, bool loop);
  void stop(int voice);
  void setGain(int voice, float gain, float pan);
  bool playing(int voice) const;
  void setMaster(float m) { master_ = m; }
  // Adds `frames` stereo frames of every voice, times the master volume, into `out` (cleared first).
  void mix(float* out, int frames);
  // Moves every voice on by `frames` without mixing (the silent back end's clock).
  void skip(int frames);
  int activeVoices() const;
  float gain(int voice) const;
  float pan(int voice) const;

 private:
  struct Voice {
    const Sound* sound = nullptr;
    size_t pos = 0;
    float gain = 0.0f, pan = 0.0f;
    bool loop = false;
    uint32_t generation = 0;
    uint64_t startedAt = 0;
  };
  Voice* find(int voice);
  const Voice* find(int voice) const;
  std::array<Voice, kVoices> voices_{};
  float master_ = 1.0f;
  uint64_t starts_ = 0;
};

}  // namespace hc
