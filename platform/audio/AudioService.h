#pragma once
// The run's audio: the master volume of all game audio (kept for the whole run, never stored), the
// synthesized sounds, the listener that spatial sources fade with, and the back end that sounds play on:
// a silent one by default (headless runs and tests), which keeps time and records every sound started,
// or the SDL audio device that the window front end switches to.
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/Sounds.h"
#include "platform/core/Handle.h"
#include "platform/ui/Widgets.h"

namespace hc {

class Engine;
class AudioSource;
class AudioListener;

struct PlayedSound {
  std::string clip;
  std::string objectPath;
  double time;  // real time of the run when it started
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a voice; returns its id, or -1. `pan` runs from -1 (left) to 1 (right).
  virtual int start(const Sound* sound, float gain, float pan, bool loop) = 0;
  virtual void stop(int voice) = 0;
  virtual void setGain(int voice, float gain, float pan) = 0;
  virtual bool playing(int voice) const = 0;
  virtual void setMasterVolume(float v) = 0;
  // Real time passing (the silent back end's voices end on this clock; a device keeps its own).
  virtual void advance(float /*realSeconds*/) {}
  virtual const char* name() const = 0;
};

// Plays nothing but keeps each voice for its sound's length, so isPlaying reads as it would with sound.
class SilentAudioBackend : public AudioBackend {
 public:
  int start(const Sound* sound, float gain, float pan, bool loop) override {
    return mixer_.start(sound, gain, pan, loop);
  }
  void stop(int voice) override { mixer_.stop(voice); }
  void setGain(int voice, float gain, float pan) override { mixer_.setGain(voice, gain, pan); }
  bool playing(int voice) const override { return mixer_.playing(voice); }
  void setMasterVolume(float) override {}
  void advance(float realSeconds) override;
  const char* name() const override { return "silent"; }
  // The gain and pan a voice would sound at (tests).
  float gain(int voice) const { return mixer_.gain(voice); }
  float pan(int voice) const { return mixer_.pan(voice); }

 private:
  AudioMixer mixer_;
  double carry_ = 0.0;
};

class AudioService;

// Every button press clicks once: unless an operation it ran started a sound of its own (the menus play
// their own click through their audio source), the press plays "click" when its bindings are done.
class ButtonClicks : public ButtonPressListener {
 public:
  explicit ButtonClicks(AudioService& audio) : audio_(audio) {}
  void pressing(const Button& b) override;
  void pressed(const Button* b) override;

 private:
  AudioService& audio_;
  std::vector<uint64_t> startedBefore_;  // a press inside a press keeps its own count
};

class AudioService {
 public:
  explicit AudioService(Engine& engine);
  ~AudioService();
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  float masterVolume() const { return master_; }
  void setMasterVolume(float v);
  // What the back end plays at: the master volume, or nothing while the game is held (a full-screen
  // advert covers it and has the sound to itself).
  float outputVolume() const { return output_; }
  void setBackend(std::unique_ptr<AudioBackend> b);
  AudioBackend* backend() const { return backend_.get(); }
  // Switches to the default SDL audio device; false (staying silent) when none opens.
  bool useSdlDevice();
  void useSilentBackend();
  SoundBank& sounds() { return sounds_; }

  int play(const AudioSource& source);
  // A flat sound of the interface (not from a scene source), recorded as played by `who`.
  int playInterface(const std::string& clip, const std::string& who);
  // Sounds started in the run, ever (the played() list keeps only the latest).
  uint64_t startedCount() const { return started_; }
  void stop(int voice);
  bool playing(int voice) const;

  // The listener spatial sources fade with: the one most recently enabled that is still enabled.
  void addListener(const AudioListener& l);
  void removeListener(const AudioListener& l);
  AudioListener* listener() const;
  // What a source at that place would be heard at (gain before the master volume, and pan).
  void spatialise(const AudioSource& s, float& gain, float& pan) const;

  // Every sound started (the latest few thousand), and how many times a clip was started in the run.
  const std::vector<PlayedSound>& played() const { return played_; }
  int playedCount(const std::string& clip) const;

  // Once a frame (an engine frame hook): the back end's clock, and the gains of playing sources as
  // they and the listener move.
  void update();

 private:
  struct Active {
    int voice;
    Handle<AudioSource> source;
  };
  Engine& engine_;
  float master_ = 1.0f;
  float output_ = 1.0f;
  void applyOutputVolume();
  SoundBank sounds_;  // before the back end: a device must close before the samples it reads go
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Active> active_;
  std::vector<Handle<AudioListener>> listeners_;
  void record(const std::string& clip, const std::string& who);
  std::vector<PlayedSound> played_;
  uint64_t started_ = 0;
  ButtonClicks clicks_{*this};
  std::map<std::string, int, std::less<>> counts_;
  std::set<std::string, std::less<>> unknown_;
};

}  // namespace hc
