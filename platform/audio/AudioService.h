#pragma once
// The run's audio: the master volume of all game audio (kept for the whole run, never stored) and the back
// end that sounds play on. The silent back end records every sound started, which tests read.
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace hc {

class Engine;
class AudioSource;

struct PlayedSound {
  std::string clip;
  std::string objectPath;
  double time;  // real time of the run when it started
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a voice; returns its id, or -1.
  virtual int start(const std::string& clip, float gain, bool loop) = 0;
  virtual void stop(int voice) = 0;
  virtual void setGain(int voice, float gain) = 0;
  virtual bool playing(int voice) const = 0;
};

class AudioService {
 public:
  explicit AudioService(Engine& engine);
  ~AudioService();

  float masterVolume() const { return master_; }
  void setMasterVolume(float v);
  void setBackend(std::unique_ptr<AudioBackend> b) { backend_ = std::move(b); }
  AudioBackend* backend() const { return backend_.get(); }

  int play(const AudioSource& source);
  void stop(int voice);
  bool playing(int voice) const;

  const std::vector<PlayedSound>& played() const { return played_; }
  int playedCount(const std::string& clip) const;

 private:
  Engine& engine_;
  float master_ = 1.0f;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<PlayedSound> played_;
};

}  // namespace hc
