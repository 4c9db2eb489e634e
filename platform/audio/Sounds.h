#pragma once
// The game's sounds, synthesized by code the first time each is asked for: nothing is read from disk or
// downloaded. Mono, 44.1 kHz, floats in [-1, 1]. Looping sounds ("engine") hold whole cycles so that the
// loop point does not click.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

struct Sound {
  static constexpr int kRate = 44100;
  std::string name;
  std::vector<float> samples;
  float seconds() const { return static_cast<float>(samples.size()) / kRate; }
};

class SoundBank {
 public:
  // The sound of that name, or null for a name the game does not have.
  const Sound* get(std::string_view name);
  static bool known(std::string_view name);
  // "click", "gunshot", "punch", "engine", "crash", "cash", "explosion", "splash".
  static const std::vector<std::string>& names();

 private:
  std::map<std::string, std::unique_ptr<Sound>, std::less<>> sounds_;
};

// Builds one sound (the bank's cache aside); empty samples for an unknown name.
Sound synthesize(std::string_view name);

}  // namespace hc
