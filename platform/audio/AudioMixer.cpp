/*
 * Keeps a fixed array of voices and sums their mono samples into stereo. A voice is in use while
 * its sound pointer is set, and stopping it or reaching the end of a one-shot clears that pointer.
 * Calls that take an id go through find, so a stale id has no effect or reads as 0 or false. Only
 * the pointer to a sound is held, so the sound must outlive its voice.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace hc {

// A voice id holds its slot and the slot's generation, so a stale id never reaches a newer sound.
static int voiceId(int slot, uint32_t gen) { return static_cast<int>((gen & 0xFFFFFFu) * AudioMixer::kVoices + slot); }

// Slot 3 at generation 2 has id 2 * 32 + 3 = 67. Once the slot is reused its id is 99, and 67
// finds nothing.
AudioMixer::Voice* AudioMixer::find(int voice) {
  if (voice < 0) return nullptr;
  Voice& v = voices_[static_cast<size_t>(voice % kVoices)];
  if (!v.sound || voiceId(voice % kVoices, v.generation) != voice) return nullptr;
  return &v;
}

const AudioMixer::Voice* AudioMixer::find(int voice) const { return const_cast<AudioMixer*>(this)->find(voice); }

int AudioMixer::start(const Sound* sound, float gain, float pan, bool loop) {
  if (!sound || sound->samples.empty()) return -1;
  int slot = -1;
  for (int i = 0; i < kVoices && slot < 0; ++i)
    if (!voices_[static_cast<size_t>(i)].sound) slot = i;
  if (slot < 0) {
    // startedAt counts starts rather than time, so the lowest value is the oldest. Loops are
    // passed over, as they would not have ended by themselves.
    uint64_t oldest = UINT64_MAX;
    for (int i = 0; i < kVoices; ++i) {
      const Voice& v = voices_[static_cast<size_t>(i)];
      if (!v.loop && v.startedAt < oldest) {
        oldest = v.startedAt;
        slot = i;
      }
    }
    if (slot < 0) return -1;  // every voice a loop: a new sound waits its turn
  }
  Voice& v = voices_[static_cast<size_t>(slot)];
  // Read before the assignment below, which overwrites the whole voice, generation included.
  uint32_t gen = v.generation + 1;
  v = Voice{sound, 0, gain, pan, loop, gen, ++starts_};
  return voiceId(slot, gen);
}

void AudioMixer::stop(int voice) {
  if (Voice* v = find(voice)) v->sound = nullptr;
}

void AudioMixer::setGain(int voice, float gain, float pan) {
  if (Voice* v = find(voice)) {
    v->gain = gain;
    v->pan = std::clamp(pan, -1.0f, 1.0f);
  }
}

bool AudioMixer::playing(int voice) const { return find(voice) != nullptr; }

int AudioMixer::activeVoices() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound != nullptr; }));
}

void AudioMixer::skip(int frames) {
  for (Voice& v : voices_) {
    if (!v.sound) continue;
    size_t n = v.sound->samples.size();
    v.pos += static_cast<size_t>(frames);
    if (v.pos >= n) {
      // A loop of 100 samples at position 90 that skips 250 frames lands on 340 % 100 = 40.
      if (v.loop)
        v.pos %= n;
      else
        v.sound = nullptr;
    }
  }
}

float AudioMixer::gain(int voice) const {
  const Voice* v = find(voice);
  return v ? v->gain : 0.0f;
}

float AudioMixer::pan(int voice) const {
  const Voice* v = find(voice);
  return v ? v->pan : 0.0f;
}

void AudioMixer::mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (Voice& v : voices_) {
    if (!v.sound) continue;
    // Constant-power pan: centre gives each side 0.707.
    float angle = (v.pan + 1.0f) * 0.25f * 3.14159265f;
    // Pan -1 gives angle 0, all left; pan 1 gives a quarter turn, all right.
    float left = v.gain * master_ * std::cos(angle), right = v.gain * master_ * std::sin(angle);
    const std::vector<float>& s = v.sound->samples;
    for (int f = 0; f < frames; ++f) {
      // The end is tested before a read, so a one-shot whose last sample fills the buffer still
      // counts as playing until the next mix.
      if (v.pos >= s.size()) {
        if (!v.loop) {
          v.sound = nullptr;
          break;
        }
        v.pos = 0;
      }
      float x = s[v.pos++];
      out[2 * f] += x * left;
      out[2 * f + 1] += x * right;
    }
  }
  // Clamped only after all voices are summed, so loud overlaps are cut at full scale.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace hc
