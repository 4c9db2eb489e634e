/*
 * Builds the game's sounds from sine waves, filtered noise and exponential decays.
 * SoundBank::get() checks its cache, then the list of names, and has synthesize() pick the
 * generator. Each generator hands render() a function of time, which is called once per sample in
 * rising order; that order matters because noise, filters and running phases carry state from one
 * sample to the next. Levels inside a generator are only relative, since render() rescales the
 * result.
 */
#include "platform/audio/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace hc {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A small fixed-seed noise source, so every run (and every test) hears the same sound.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed) {}
  float next() {
    s_ = s_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 gives values from -1
    // up to just below 1.
    return static_cast<float>(s_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  uint32_t s_;
};

// One-pole low-pass: cutoff in Hz.
class LowPass {
 public:
  explicit LowPass(float cutoff) { set(cutoff); }
  // The share of the gap to the input closed per sample: 3500 Hz gives about 0.39. y_ is kept, so
  // the cutoff can change mid-sound without a jump.
  void set(float cutoff) { a_ = 1.0f - std::exp(-kTwoPi * cutoff / Sound::kRate); }
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1.0f, y_ = 0.0f;
};

// `loop`: the sound is played round and round, so its end must run straight into its start.
std::vector<float> render(float seconds, const std::function<float(float t)>& f, bool loop = false) {
  std::vector<float> out(static_cast<size_t>(seconds * Sound::kRate));
  for (size_t i = 0; i < out.size(); ++i) out[i] = f(static_cast<float>(i) / Sound::kRate);
  // Peak-normalise to 0.9 and ramp the last 5 ms out so a sound never ends on a click.
  float peak = 0.0f;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  // An all-zero sound is left as it is, as scaling it would divide by zero.
  if (peak > 0.0f)
    for (float& v : out) v *= 0.9f / peak;
  size_t ramp = loop ? 0 : std::min(out.size(), static_cast<size_t>(0.005f * Sound::kRate));
  // Counts back from the end: the last sample is multiplied by 0, the one before by 1/220, and so
  // on. A loop skips this, or it would dip on each pass.
  for (size_t i = 0; i < ramp; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(ramp);
  return out;
}

std::vector<float> click() {
  Noise n(1);
  return render(0.03f,
                [&](float t) { return (std::sin(kTwoPi * 2000.0f * t) + 0.3f * n.next()) * std::exp(-t / 0.006f); });
}

std::vector<float> gunshot() {
  Noise n(2);
  LowPass lp(3500.0f);
  return render(0.4f, [&](float t) {
    float crack = lp(n.next()) * std::exp(-t / 0.05f);
    // Decays more slowly than the crack, so the low thump is what remains at the tail.
    float thump = std::sin(kTwoPi * 70.0f * t) * std::exp(-t / 0.09f);
    return crack + 0.8f * thump;
  });
}

std::vector<float> punch() {
  Noise n(3);
  LowPass lp(900.0f);
  float phase = 0.0f;
  return render(0.18f, [&](float t) {
    // Phase is summed step by step because the pitch changes; multiplying the current frequency by
    // t would bend it at the wrong rate. It falls from 140 Hz to about 93 Hz at 0.18 s.
    phase += kTwoPi * (140.0f - 260.0f * t) / Sound::kRate;  // a falling thud
    return (std::sin(phase) + 0.6f * lp(n.next())) * std::exp(-t / 0.04f);
  });
}

std::vector<float> engine() {
  // 1 s of a 50 Hz idle with its harmonics and a 25 Hz firing pulse: whole cycles, so it loops cleanly.
  return render(
      1.0f,
      [](float t) {
        float v = 0.0f;
        for (int h = 1; h <= 6; ++h) v += std::sin(kTwoPi * 50.0f * h * t) / static_cast<float>(h);
        // The pulse swings the level between 0.4 and 1.0 at half the base frequency, so alternate
        // cycles differ in loudness.
        return v * (0.7f + 0.3f * std::sin(kTwoPi * 25.0f * t));
      },
      true);
}

std::vector<float> crash() {
  Noise n(5);
  LowPass lp(5000.0f);
  return render(0.9f, [&](float t) {
    // The three tones are not whole multiples of one another, so they clang rather than form a
    // single note, and they ring on after the noise fades.
    float metal =
        std::sin(kTwoPi * 420.0f * t) + 0.7f * std::sin(kTwoPi * 1130.0f * t) + 0.5f * std::sin(kTwoPi * 2210.0f * t);
    return lp(n.next()) * std::exp(-t / 0.12f) + 0.4f * metal * std::exp(-t / 0.25f);
  });
}

std::vector<float> cash() {
  return render(0.45f, [](float t) {
    float first = std::sin(kTwoPi * 1318.5f * t) * std::exp(-t / 0.08f);
    float u = t - 0.08f;
    // The second note waits 80 ms; without the test its envelope would be above 1 before its
    // start.
    float second = u < 0.0f ? 0.0f : std::sin(kTwoPi * 1760.0f * u) * std::exp(-u / 0.12f);
    return first + second;
  });
}

std::vector<float> explosion() {
  Noise n(7);
  LowPass lp(600.0f), rumble(120.0f);
  return render(1.6f, [&](float t) {
    // Rises over the first 10 ms, since render() softens only the end.
    float attack = std::min(1.0f, t / 0.01f);
    return attack * (lp(n.next()) * 2.0f * std::exp(-t / 0.35f) + rumble(n.next()) * 4.0f * std::exp(-t / 0.6f) +
                     0.5f * std::sin(kTwoPi * 40.0f * t) * std::exp(-t / 0.4f));
  });
}

std::vector<float> splash() {
  Noise n(8);
  LowPass lp(4000.0f);
  return render(0.8f, [&](float t) {
    // The cutoff slides from 4000 Hz to 500 Hz, passing 2250 Hz at 0.4 s.
    lp.set(4000.0f - 3500.0f * std::min(1.0f, t / 0.8f));  // bright at the hit, duller as it settles
    float env = std::min(1.0f, t / 0.02f) * std::exp(-t / 0.2f);
    return lp(n.next()) * env;
  });
}

// A car's horn: two notes a third apart, with their harmonics, held half a second.
std::vector<float> horn() {
  return render(0.5f, [](float t) {
    float v = 0.0f;
    for (float f : {415.0f, 523.0f})
      for (int h = 1; h <= 4; ++h) v += std::sin(kTwoPi * f * static_cast<float>(h) * t) / static_cast<float>(h);
    // There is no decay here; the note holds its level until render()'s closing ramp.
    return v * std::min(1.0f, t / 0.01f);
  });
}

}  // namespace

const std::vector<std::string>& SoundBank::names() {
  static const std::vector<std::string> n = {"click", "gunshot",   "punch",  "engine", "crash",
                                             "cash",  "explosion", "splash", "horn"};
  return n;
}

bool SoundBank::known(std::string_view name) {
  const auto& n = names();
  return std::find(n.begin(), n.end(), name) != n.end();
}

// A name listed in names() needs a branch here too, or the bank would cache it with no samples.
Sound synthesize(std::string_view name) {
  Sound s;
  s.name = std::string(name);
  if (name == "click")
    s.samples = click();
  else if (name == "gunshot")
    s.samples = gunshot();
  else if (name == "punch")
    s.samples = punch();
  else if (name == "engine")
    s.samples = engine();
  else if (name == "crash")
    s.samples = crash();
  else if (name == "cash")
    s.samples = cash();
  else if (name == "explosion")
    s.samples = explosion();
  else if (name == "splash")
    s.samples = splash();
  else if (name == "horn")
    s.samples = horn();
  return s;
}

const Sound* SoundBank::get(std::string_view name) {
  if (auto it = sounds_.find(name); it != sounds_.end()) return it->second.get();
  // Turned away before anything is built, so unknown names do not fill the cache.
  if (!known(name)) return nullptr;
  auto s = std::make_unique<Sound>(synthesize(name));
  // Entries are not replaced or erased, so the returned pointer stays valid while the bank lives,
  // as voices that hold it require.
  return sounds_.emplace(std::string(name), std::move(s)).first->second.get();
}

}  // namespace hc
