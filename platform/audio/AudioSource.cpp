/*
 * Turns play and stop requests on a component into voices of the run's AudioService. Play passes
 * the whole source and stores the voice number it gets back, Stop and isPlaying use that number,
 * and -1 means there is nothing to stop.
 */
#include "platform/audio/AudioSource.h"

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
  // Counted before the service is looked up, so playCount() rises even in a run without one.
  ++plays_;
  AudioService* a = engine().service<AudioService>();
  if (!a) return;
  // The old voice is stopped first; once voice_ is overwritten, nothing here could reach it.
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

}  // namespace hc
