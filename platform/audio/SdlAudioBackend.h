#pragma once
// The SDL audio device: mixes the voices on SDL's audio thread (stereo floats at 44.1 kHz).
#include <memory>

#include "platform/audio/AudioService.h"

namespace hc {

class Log;

class SdlAudioBackend : public AudioBackend {
 public:
  // Opens the default device; null (after a log line saying why) when there is none.
  static std::unique_ptr<SdlAudioBackend> open(Log& log);
  ~SdlAudioBackend() override;

  int start(const Sound* sound, float gain, float pan, bool loop) override;
  void stop(int voice) override;
  void setGain(int voice, float gain, float pan) override;
  bool playing(int voice) const override;
  void setMasterVolume(float v) override;
  const char* name() const override { return "sdl"; }

 private:
  SdlAudioBackend() = default;
  static void callback(void* self, unsigned char* stream, int bytes);
  AudioMixer mixer_;
  unsigned device_ = 0;
};

}  // namespace hc
