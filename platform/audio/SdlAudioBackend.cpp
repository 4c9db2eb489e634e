/*
 * Plays the game's voices through one SDL audio device. open() starts the audio subsystem, opens
 * the device and unpauses it; from then on SDL calls callback() on its own thread to pull mixed
 * samples out of mixer_. Calls that change or ask after a voice take the device lock, so they wait
 * until a running mix is done.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace hc {

namespace {
// Holds the device lock for one change to the voices, which the audio thread reads while mixing.
class DeviceLock {
 public:
  explicit DeviceLock(unsigned d) : d_(d) { SDL_LockAudioDevice(d_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(d_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  unsigned d_;
};
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(Log& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.warn(std::string("Audio: no audio device (") + SDL_GetError() + "); the game stays silent");
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  SDL_AudioSpec want{};
  want.freq = Sound::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::callback;
  // The callback gets a raw pointer to the heap object, which keeps its address when open() hands
  // the unique_ptr to its caller.
  want.userdata = b.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really takes.
  b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (b->device_ == 0) {
    log.warn(std::string("Audio: the audio device did not open (") + SDL_GetError() + "); the game stays silent");
    // With device_ at 0 the destructor does nothing, so the subsystem is given back here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  log.info(std::string("Audio: playing on \"") + SDL_GetCurrentAudioDriver() + "\"");
  SDL_PauseAudioDevice(b->device_, 0);
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_) {
    // Closing comes first: it ends the callbacks that read mixer_, which is destroyed after this
    // body.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioBackend::callback(void* self, unsigned char* stream, int bytes) {
  // A stereo frame is two floats, 8 bytes, so a request for 8192 bytes asks the mixer for 1024
  // frames.
  static_cast<SdlAudioBackend*>(self)->mixer_.mix(reinterpret_cast<float*>(stream),
                                                  bytes / static_cast<int>(2 * sizeof(float)));
}

int SdlAudioBackend::start(const Sound* sound, float gain, float pan, bool loop) {
  DeviceLock l(device_);
  return mixer_.start(sound, gain, pan, loop);
}

void SdlAudioBackend::stop(int voice) {
  DeviceLock l(device_);
  mixer_.stop(voice);
}

void SdlAudioBackend::setGain(int voice, float gain, float pan) {
  DeviceLock l(device_);
  mixer_.setGain(voice, gain, pan);
}

bool SdlAudioBackend::playing(int voice) const {
  DeviceLock l(device_);
  return mixer_.playing(voice);
}

void SdlAudioBackend::setMasterVolume(float v) {
  DeviceLock l(device_);
  mixer_.setMaster(v);
}

}  // namespace hc
