// Audio headless: the mixer's gains, pans and voices, the synthesized sounds, distance fading from the
// listener, the silent back end's record of what played, one click per button press, and the SDL device
// on SDL's dummy driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Widgets.h"
#include "shell/MenuController.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

// With each sample at the same value, a mixed sample is simply that value times the gain, and it
// does not matter which frame is read.
Sound constant(float v, int frames) {
  Sound s;
  s.name = "test";
  s.samples.assign(static_cast<size_t>(frames), v);
  return s;
}

TEST(Mixer, PansWithConstantPowerAndScalesByTheMasterVolume) {
  Sound s = constant(0.5f, 1000);
  struct Case {
    float pan, master, left, right;
  };
  // At the centre each side gets 0.70711, the square root of one half, so the two squares add up
  // to 1 and the loudness holds as a sound moves across. With a master of 0.5, the sample 0.5
  // comes out as 0.5 * 0.5 * 0.70711, about 0.177.
  const Case cases[] = {
      {0.0f, 1.0f, 0.5f * 0.70711f, 0.5f * 0.70711f},   {1.0f, 1.0f, 0.0f, 0.5f}, {-1.0f, 1.0f, 0.5f, 0.0f},
      {0.0f, 0.5f, 0.25f * 0.70711f, 0.25f * 0.70711f}, {0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pan " << c.pan << " master " << c.master);
    AudioMixer m;
    m.setMaster(c.master);
    m.start(&s, 1.0f, c.pan, false);
    // Four stereo frames, interleaved: even places are left, odd places are right.
    float out[8];
    m.mix(out, 4);
    EXPECT_NEAR(out[0], c.left, 1e-4f);
    EXPECT_NEAR(out[1], c.right, 1e-4f);
  }
}

TEST(Mixer, OneShotsEndLoopsWrapAndAFullMixerStealsTheOldestOneShot) {
  Sound s = constant(0.5f, 100);
  AudioMixer m;
  int once = m.start(&s, 1.0f, 0.0f, false);
  int loop = m.start(&s, 1.0f, 0.0f, true);
  // 150 frames of a 100-frame sound: the one-shot runs out during the mix, while the loop is in
  // its second round, so the last frame still has sound.
  std::vector<float> out(2 * 150);
  m.mix(out.data(), 150);
  EXPECT_FALSE(m.playing(once));
  EXPECT_TRUE(m.playing(loop));
  EXPECT_GT(out[2 * 149], 0.0f) << "the loop goes round";
  m.skip(10000);
  EXPECT_TRUE(m.playing(loop));

  AudioMixer full;
  std::vector<int> ids;
  // Only the first voice is a one-shot and the rest loop, so the full mixer has exactly one voice
  // it may give up.
  for (int i = 0; i < AudioMixer::kVoices; ++i) ids.push_back(full.start(&s, 1.0f, 0.0f, i > 0));
  int extra = full.start(&s, 1.0f, 0.0f, false);
  EXPECT_GE(extra, 0);
  EXPECT_FALSE(full.playing(ids[0])) << "the only one-shot gave way";
  EXPECT_TRUE(full.playing(extra));
  full.stop(ids[0]);  // a stale id touches nothing
  EXPECT_TRUE(full.playing(extra));
  full.stop(extra);
  for (int i = 1; i < AudioMixer::kVoices; ++i) full.stop(ids[i]);
  EXPECT_EQ(full.activeVoices(), 0);

  AudioMixer loops;
  for (int i = 0; i < AudioMixer::kVoices; ++i) loops.start(&s, 1.0f, 0.0f, true);
  EXPECT_EQ(loops.start(&s, 1.0f, 0.0f, false), -1) << "loops are never cut off";
}

TEST(Sounds, EveryGameSoundIsMadeAudibleAndEndsWithoutAClick) {
  for (const std::string& name : SoundBank::names()) {
    SCOPED_TRACE(name);
    Sound s = synthesize(name);
    ASSERT_GT(s.seconds(), 0.02f);
    // maxStep is the largest jump between neighbouring samples, used below as the measure of what
    // the engine's seam may be.
    float peak = 0.0f, maxStep = 0.0f;
    for (size_t i = 0; i < s.samples.size(); ++i) {
      peak = std::max(peak, std::fabs(s.samples[i]));
      if (i) maxStep = std::max(maxStep, std::fabs(s.samples[i] - s.samples[i - 1]));
    }
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 1.0f);
    if (name == "engine") {
      // It repeats every 40 ms (its 25 Hz pulse): its end must be the same wave as a period earlier, not
      // faded out, and its start must follow on from its end.
      const size_t period = Sound::kRate / 25, n = s.samples.size();
      // The loop must hold whole periods, or the wave would break at the seam. The period is also
      // taken off the end in the next loop, so the sound must be at least that long.
      ASSERT_EQ(n % period, 0u);
      float drift = 0.0f;
      for (size_t i = n - period; i < n; ++i) drift = std::max(drift, std::fabs(s.samples[i] - s.samples[i - period]));
      EXPECT_LT(drift, 0.01f);
      // When the loop goes round, the last sample is followed by the first. That jump may be no
      // larger than one the wave already makes inside, so it does not stand out as a click.
      EXPECT_LE(std::fabs(s.samples.front() - s.samples.back()), maxStep);
    } else {
      EXPECT_LT(std::fabs(s.samples.back()), 0.01f);
    }
  }
  EXPECT_TRUE(synthesize("kazoo").samples.empty());
}

class Audio : public ::testing::Test {
 protected:
  AudioService& audio() { return *w.engine().service<AudioService>(); }
  // The cast result is dereferenced unchecked, so this is for tests that keep the silent back end.
  SilentAudioBackend& silent() { return *dynamic_cast<SilentAudioBackend*>(audio().backend()); }
  // The place and the clip are set before the object is woken, so the source starts up complete.
  AudioSource& source(const char* name, const std::string& clip, glm::vec3 at = glm::vec3(0)) {
    Object& o = w.object(name);
    o.transform().setLocalPosition(at);
    auto* s = o.add<AudioSource>();
    s->clip = clip;
    w.wake(o);
    return *s;
  }
  test::TestWorld w;
};

TEST_F(Audio, TheSilentBackEndRecordsWhatPlayedAndKeepsEachSoundForItsLength) {
  AudioSource& shot = source("Gun", "gunshot");
  shot.Play();
  ASSERT_EQ(audio().played().size(), 1u);
  EXPECT_EQ(audio().played().back().clip, "gunshot");
  EXPECT_EQ(audio().played().back().objectPath, "Gun");
  EXPECT_TRUE(shot.isPlaying());
  w.step(20);  // a third of a second: the 0.4 s shot still sounds
  EXPECT_TRUE(shot.isPlaying());
  // 30 steps in all are 0.5 s, past the shot's 0.4 s.
  w.step(10);
  EXPECT_FALSE(shot.isPlaying());

  AudioSource& engine = source("Car", "engine");
  engine.loop = true;
  engine.Play();
  w.engine().setTimeScale(0.0f);  // sound runs on real time, paused or not
  w.step(180);
  EXPECT_TRUE(engine.isPlaying());
  engine.object().setActive(false);
  EXPECT_FALSE(engine.isPlaying()) << "a source switched off goes quiet";

  AudioSource& odd = source("Odd", "kazoo");
  // Played twice on purpose: the missing sound must be reported once, not at each attempt.
  odd.Play();
  odd.Play();
  EXPECT_FALSE(odd.isPlaying());
  EXPECT_EQ(w.log().count("AudioSource on \"Odd\": no sound named \"kazoo\""), 1);
  EXPECT_EQ(audio().playedCount("gunshot"), 1);
}

TEST_F(Audio, SpatialSourcesFadeWithDistanceAndPanToTheListenersSides) {
  Object& ears = w.object("Camera");
  ears.add<AudioListener>();
  w.wake(ears);
  struct Case {
    glm::vec3 at;
    float blend, gain;
  };
  // Full volume inside 1 unit, 1/d beyond it, silent past 20.
  const Case cases[] = {{{0, 0, 0.5f}, 1, 1.0f},
                        {{0, 0, 4}, 1, 0.25f},
                        {{0, 0, 25}, 1, 0.0f},
                        {{0, 0, 4}, 0.5f, 0.625f},
                        {{0, 0, 40}, 0, 1.0f}};
  // The blend mixes full volume with the distance gain: at 4 units the distance gives 0.25, so a
  // blend of 0.5 gives 0.5 + 0.5 * 0.25 = 0.625. With a blend of 0 the distance does not count at
  // all, not even past the maximum.
  for (const Case& c : cases) {
    AudioSource& s = source("Horn", "crash", c.at);
    s.spatialBlend = c.blend;
    s.maxDistance = 20.0f;
    float gain, pan;
    audio().spatialise(s, gain, pan);
    EXPECT_NEAR(gain, c.gain, 1e-4f) << "at z " << c.at.z << " blend " << c.blend;
  }
  AudioSource& right = source("Right", "engine", glm::vec3(5, 0, 0));
  right.spatialBlend = 1.0f;
  // Large enough that the later move to 40 units stays in hearing and follows 1/d.
  right.maxDistance = 50.0f;
  float gain, pan;
  audio().spatialise(right, gain, pan);
  EXPECT_GT(pan, 0.99f);
  ears.transform().setLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  audio().spatialise(right, gain, pan);
  EXPECT_LT(pan, -0.99f) << "turned round, the sound is on the left";
  float near = gain;
  right.object().transform().setLocalPosition(glm::vec3(40, 0, 0));
  audio().spatialise(right, gain, pan);
  // From 5 to 40 units is eight times as far, so 1/5 becomes 1/40. Turning the listener changed
  // the pan but not the distance, so the gain taken after the turn serves as the base.
  EXPECT_NEAR(gain, near / 8.0f, 1e-4f);
}

TEST_F(Audio, ThePlayingVoiceFollowsItsSourceAsItMoves) {
  Object& ears = w.object("Camera");
  ears.add<AudioListener>();
  w.wake(ears);
  AudioSource& s = source("Car", "engine", glm::vec3(0, 0, 2));
  s.spatialBlend = 1.0f;
  s.loop = true;
  s.Play();
  w.step();
  // Reads the gain the back end holds for the voice, not a fresh calculation, so it changes only
  // if a step passes the new distance on: 1/2 at first, 1/10 after the move.
  auto voiceGain = [&] { return silent().gain(s.voice()); };
  EXPECT_NEAR(voiceGain(), 0.5f, 1e-3f);
  s.object().transform().setLocalPosition(glm::vec3(0, 0, 10));
  w.step();
  EXPECT_NEAR(voiceGain(), 0.1f, 1e-3f);
}

TEST_F(Audio, TheMasterVolumeStaysBetweenSilenceAndFull) {
  const std::pair<float, float> cases[] = {{0.4f, 0.4f}, {-1.0f, 0.0f}, {3.0f, 1.0f}};
  for (auto [set, got] : cases) {
    audio().setMasterVolume(set);
    EXPECT_FLOAT_EQ(audio().masterVolume(), got);
  }
}

// Counts the presses that reach it.
class Tapped : public Component {
 public:
  int taps = 0;
  void Tap() { ++taps; }
  static void describe(TypeBuilder<Tapped>& t) { t.op("Tap", &Tapped::Tap); }
};

TEST_F(Audio, EveryButtonPressClicksOnceWhetherOrNotItsOperationPlaysTheClick) {
  ComponentRegistry::instance().add<Tapped>("TestTapped");
  ComponentRegistry::instance().finish();
  Object& target = w.object("Target");
  auto* tapped = target.add<Tapped>();
  w.wake(target);
  Object& o = w.object("Button");
  auto* b = o.add<Button>();
  // The button calls its target by handle and operation name, and Tap plays no sound, so the
  // clicks counted here come from the button itself.
  b->onClick = {{target.handle(), "Tap"}};
  w.wake(o);
  for (int i = 0; i < 3; ++i) b->click();
  EXPECT_EQ(tapped->taps, 3);
  EXPECT_EQ(audio().playedCount("click"), 3);
  EXPECT_EQ(audio().played().back().objectPath, "Button");

  // The title menu's buttons run operations that play the menu's own click: still one per press.
  ASSERT_TRUE(w.load("Title"));
  // The three earlier presses may still be in the record, so the menu's clicks are counted from
  // here.
  int before = audio().playedCount("click");
  auto* settings = w.scene().find("Canvas/SettingsButton")->get<Button>();
  settings->click();
  EXPECT_EQ(audio().playedCount("click"), before + 1);
  // The sound is credited to the menu, so it was the operation's own click that played and the
  // button added none.
  EXPECT_EQ(audio().played().back().objectPath, "MenuController");
  w.scene().find("Canvas/SettingsPanel/BackButton")->get<Button>()->click();
  EXPECT_EQ(audio().playedCount("click"), before + 2);

  // The exit dialog's Yes quits at once, without a click.
  Object* panel = w.scene().find("Canvas")->transform().find("ExitPanel");  // inactive: not found by name
  ASSERT_TRUE(panel);
  panel->setActive(true);
  auto* yes = panel->transform().find("YesButton")->get<Button>();
  EXPECT_FALSE(yes->playsClick);
  yes->click();
  EXPECT_EQ(audio().playedCount("click"), before + 2);
}

TEST(SdlAudio, TheDeviceOpensOnTheDummyDriverAndPlaysAndStopsVoices) {
  // Set before the device is opened, since SDL reads the variable when it chooses its driver. It
  // stays set for the rest of the process.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestWorld w;
  AudioService& audio = *w.engine().service<AudioService>();
  if (!audio.useSdlDevice()) GTEST_SKIP() << "no SDL dummy audio driver here";
  EXPECT_STREQ(audio.backend()->name(), "sdl");
  audio.setMasterVolume(0.5f);
  Object& o = w.object("Car");
  auto* s = o.add<AudioSource>();
  s->clip = "engine";
  s->loop = true;
  w.wake(o);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  w.step(5);
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  audio.useSilentBackend();
  EXPECT_STREQ(audio.backend()->name(), "silent");
}

}  // namespace
}  // namespace hc
