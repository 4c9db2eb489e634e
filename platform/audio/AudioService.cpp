/*
 * Turns requests for named clips into back-end voices and keeps those voices matched to the scene.
 * A play call records the clip, looks up its samples and starts a voice; one started for a source
 * is also listed in active_, with gain and pan worked out from where it stands. Once a frame
 * update() walks that list, refreshing live voices and dropping the rest. Voice ids mean something
 * only to the back end that issued them, so swapping it empties the list.
 */
#include "platform/audio/AudioService.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace hc {

namespace {
constexpr size_t kPlayedKept = 4096;
}

void SilentAudioBackend::advance(float realSeconds) {
  // The fraction of a frame left over is carried to the next call, so the clock does not drift: at
  // 144 updates a second each is worth 306.25 frames, so about every fourth skips 307 instead of
  // 306.
  carry_ += static_cast<double>(realSeconds) * Sound::kRate;
  int frames = static_cast<int>(carry_);
  carry_ -= frames;
  if (frames > 0) mixer_.skip(frames);
}

void ButtonClicks::pressing(const Button&) { startedBefore_.push_back(audio_.startedCount()); }

// Compares the start count with the one saved by pressing(): saved at 7 and now 8 means something
// already sounded, so no click. The saved count is popped even for a null button, which keeps
// nested presses paired. An inner press's click raises the count too, so the outer press stays
// quiet.
void ButtonClicks::pressed(const Button* b) {
  if (startedBefore_.empty()) return;
  uint64_t before = startedBefore_.back();
  startedBefore_.pop_back();
  if (b && b->playsClick && audio_.startedCount() == before) audio_.playInterface("click", b->object().path());
}

AudioService::AudioService(Engine& engine) : engine_(engine), backend_(std::make_unique<SilentAudioBackend>()) {
  // Every sound is made now, at start-up, rather than in the frame that first plays it.
  for (const std::string& n : SoundBank::names()) sounds_.get(n);
  engine.setService<ButtonPressListener>(&clicks_);
  // Looked up each time rather than captured: a service made again replaces this one.
  engine.addFrameHook([](Engine& e) {
    if (auto* a = e.service<AudioService>()) a->update();
  });
}

AudioService::~AudioService() = default;

void AudioService::setMasterVolume(float v) {
  master_ = std::clamp(v, 0.0f, 1.0f);
  applyOutputVolume();
}

void AudioService::applyOutputVolume() {
  // master_ is left alone while held, so the chosen volume returns on release.
  output_ = engine_.held() ? 0.0f : master_;
  if (backend_) backend_->setMasterVolume(output_);
}

void AudioService::setBackend(std::unique_ptr<AudioBackend> b) {
  // The old back end's voices end with it.
  active_.clear();
  backend_ = b ? std::move(b) : std::make_unique<SilentAudioBackend>();
  backend_->setMasterVolume(output_);
}

bool AudioService::useSdlDevice() {
  // Opened before the current back end is replaced, so a failure leaves playing voices untouched.
  auto b = SdlAudioBackend::open(engine_.log());
  if (!b) return false;
  setBackend(std::move(b));
  return true;
}

void AudioService::useSilentBackend() { setBackend(std::make_unique<SilentAudioBackend>()); }

void AudioService::addListener(const AudioListener& l) {
  // Taking it out first avoids a duplicate and makes a listener enabled again the newest, which
  // listener() tries first.
  removeListener(l);
  listeners_.push_back(l.handleAs<AudioListener>());
}

void AudioService::removeListener(const AudioListener& l) {
  auto h = l.handleAs<AudioListener>();
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [&](const Handle<AudioListener>& x) { return x == h || !x; }),
                   listeners_.end());
}

AudioListener* AudioService::listener() const {
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
    if (AudioListener* l = it->get(); l && l->isActiveAndEnabled()) return l;
  return nullptr;
}

void AudioService::spatialise(const AudioSource& s, float& gain, float& pan) const {
  gain = std::max(0.0f, s.volume);
  pan = 0.0f;
  float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  AudioListener* l = blend > 0.0f ? listener() : nullptr;
  if (!l) return;  // nobody to be near: heard as a flat sound
  glm::vec3 offset = s.transform().position() - l->transform().position();
  float d = glm::length(offset);
  // The floors keep the minimum positive and the maximum no smaller than it. With 1 and 200, a
  // source 4 units away gets 0.25; at a blend of 0.5 its gain is then scaled by 0.5 + 0.125 =
  // 0.625.
  float minD = std::max(0.01f, s.minDistance), maxD = std::max(minD, s.maxDistance);
  // Inverse-distance roll-off beyond the minimum distance, silent past the maximum.
  float att = d <= minD ? 1.0f : d >= maxD ? 0.0f : minD / d;
  gain *= (1.0f - blend) + blend * att;
  // At almost no distance there is no direction to divide out, so pan stays centred.
  if (d > 1e-4f) pan = blend * glm::dot(offset / d, l->transform().right());
}

void AudioService::record(const std::string& clip, const std::string& who) {
  // Drops the oldest 2048 entries in one go, so the shifting cost is not paid on each start; the
  // counters below are unaffected.
  if (played_.size() >= kPlayedKept) played_.erase(played_.begin(), played_.begin() + kPlayedKept / 2);
  played_.push_back({clip, who, engine_.realTime()});
  ++counts_[clip];
  ++started_;
}

int AudioService::playInterface(const std::string& clip, const std::string& who) {
  record(clip, who);
  const Sound* sound = sounds_.get(clip);
  // Not added to active_, so update() leaves its gain and pan as started.
  return sound ? backend_->start(sound, 1.0f, 0.0f, false) : -1;
}

int AudioService::play(const AudioSource& s) {
  // Recorded before the lookup, so a name with no sound still counts as started.
  record(s.clip, s.object().path());
  const Sound* sound = sounds_.get(s.clip);
  if (!sound) {
    // The insert succeeds only the first time, giving one warning per unknown name however often
    // it is played.
    if (!s.clip.empty() && unknown_.insert(s.clip).second)
      engine_.log().warn("AudioSource on \"" + s.object().path() + "\": no sound named \"" + s.clip + "\"");
    return -1;
  }
  float gain, pan;
  spatialise(s, gain, pan);
  int voice = backend_->start(sound, gain, pan, s.loop);
  if (voice >= 0) active_.push_back({voice, s.handleAs<AudioSource>()});
  return voice;
}

void AudioService::stop(int voice) {
  backend_->stop(voice);
  active_.erase(std::remove_if(active_.begin(), active_.end(), [&](const Active& a) { return a.voice == voice; }),
                active_.end());
}

bool AudioService::playing(int voice) const { return backend_->playing(voice); }

int AudioService::playedCount(const std::string& clip) const {
  auto it = counts_.find(clip);
  return it == counts_.end() ? 0 : it->second;
}

void AudioService::update() {
  if ((engine_.held() ? 0.0f : master_) != output_) applyOutputVolume();
  // Runs before the loop so that voices ending in this step are dropped in the same frame.
  backend_->advance(engine_.unscaledDeltaTime());
  size_t out = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    Active a = active_[i];
    AudioSource* s = a.source.get();
    if (!s || !backend_->playing(a.voice)) {
      // A source destroyed mid-sound stops it; a finished one just drops off the list.
      if (!s) backend_->stop(a.voice);
      continue;
    }
    float gain, pan;
    spatialise(*s, gain, pan);
    backend_->setGain(a.voice, gain, pan);
    // Compacts the list in place, keeping its order: if the second of three has finished, the
    // third moves to slot 1 and the list shrinks to 2.
    active_[out++] = a;
  }
  active_.resize(out);
}

}  // namespace hc
