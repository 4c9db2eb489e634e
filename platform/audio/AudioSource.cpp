#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace hc {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip).field("volume", &AudioSource::volume).field("loop", &AudioSource::loop);
  t.field("playOnAwake", &AudioSource::playOnAwake).field("spatialBlend", &AudioSource::spatialBlend);
  t.field("minDistance", &AudioSource::minDistance).field("maxDistance", &AudioSource::maxDistance);
  t.op("Play", &AudioSource::Play).op("Stop", &AudioSource::Stop);
}

void AudioSource::awake() {
  if (playOnAwake) Play();
}

void AudioSource::onDisable() { Stop(); }

void AudioSource::Play() {
  ++plays_;
  AudioService* a = engine().service<AudioService>();
  if (!a) return;
  if (voice_ >= 0) a->stop(voice_);
  voice_ = a->play(*this);
}

void AudioSource::Stop() {
  if (voice_ < 0) return;
  if (AudioService* a = engine().service<AudioService>()) a->stop(voice_);
  voice_ = -1;
}

bool AudioSource::isPlaying() const {
  AudioService* a = engine().service<AudioService>();
  return a && voice_ >= 0 && a->playing(voice_);
}

AudioService::AudioService(Engine& engine) : engine_(engine) {}
AudioService::~AudioService() = default;

void AudioService::setMasterVolume(float v) { master_ = std::clamp(v, 0.0f, 1.0f); }

int AudioService::play(const AudioSource& s) {
  played_.push_back({s.clip, s.object().path(), engine_.realTime()});
  if (!backend_) return -1;
  return backend_->start(s.clip, s.volume * master_, s.loop);
}

void AudioService::stop(int voice) {
  if (backend_) backend_->stop(voice);
}

bool AudioService::playing(int voice) const { return backend_ && backend_->playing(voice); }

int AudioService::playedCount(const std::string& clip) const {
  return static_cast<int>(std::count_if(played_.begin(), played_.end(), [&](const PlayedSound& p) { return p.clip == clip; }));
}

void registerAudioComponents(ComponentRegistry& r) { r.add<AudioSource>("AudioSource"); }

}  // namespace hc
