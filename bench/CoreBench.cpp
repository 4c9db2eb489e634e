// The core workload: look-ups, messages, stored settings and a whole frame in a scene of 10,000 objects.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameModules.h"
#include "bench/Bench.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace hc::bench {

namespace {

// The ticking load of the frame measurement: fill() puts one on each object it numbers.
class Accumulate : public Component {
 public:
  float total = 0;
  void update() override { total += dt(); }
};
// Has no update and no ApplyDamage, so on the receiver it is a component without a handler for the
// message.
class Inert : public Component {};
class Damageable : public Component {
 public:
  // Floats near 1e9 lie 64 apart, so taking off 0.5 rounds back to the same value and life holds
  // steady through millions of messages.
  float life = 1e9f;
  void ApplyDamage(float d) { life -= d; }
  static void describe(TypeBuilder<Damageable>& t) { t.op("ApplyDamage", &Damageable::ApplyDamage); }
};

// Fills a scene with n objects under 50 tags and n/4 distinct names, each with one ticking component.
void fill(Scene& s, int n) {
  for (int i = 0; i < n; ++i) {
    // With n = 10000 the names run from Obj0 to Obj2500, so each is shared by three or four
    // objects, and each tag by 200. The + 1 keeps the divisor above zero when n is under 4.
    Object& o = s.create("Obj" + std::to_string(i % (n / 4 + 1)));
    o.setTag("Tag" + std::to_string(i % 50));
    o.add<Accumulate>();
  }
  Object& target = s.create("Target");
  target.setTag("Player");
}

// Average wall time of one call in nanoseconds, loop overhead included: 2,000,000 calls in 0.05 s
// give 25. The index starts again at 0 after the warm-up, and reps must be above zero because it
// divides the total.
template <class F>
double nsPer(int reps, F&& f) {
  for (int i = 0; i < reps / 10; ++i) f(i);  // warm up
  double t0 = nowSeconds();
  for (int i = 0; i < reps; ++i) f(i);
  return (nowSeconds() - t0) * 1e9 / reps;
}

// Volatile, so the compiler must carry out each store and cannot drop the look-up whose result
// goes in.
volatile uintptr_t sink;

}  // namespace

int core(const Args& args) {
  registerGame();
  ComponentRegistry::instance().add<Accumulate>("BenchAccumulate");
  ComponentRegistry::instance().add<Inert>("BenchInert");
  ComponentRegistry::instance().add<Damageable>("BenchDamageable");
  // registerGame() has already finished its own batch, so the three types added since need another
  // finish().
  ComponentRegistry::instance().finish();

  EngineConfig cfg;
  cfg.logToStderr = false;
  Engine big(cfg), small(cfg);
  big.setScene(std::make_unique<Scene>(big, "Big"));
  small.setScene(std::make_unique<Scene>(small, "Small"));
  const int kObjects = static_cast<int>(std::max(100LL, intArg(args, "--objects", 10000)));
  fill(*big.scene(), kObjects);
  fill(*small.scene(), 100);
  big.frame();
  small.frame();

  const int reps = static_cast<int>(std::max(100LL, intArg(args, "--reps", 2'000'000)));
  // Keys made up front, as the components that look up every frame keep theirs: the look-up, not the
  // key's construction, is what is measured.
  std::vector<NameKey> tags, names;
  std::string tagText[8], nameText[8];
  // Tags step by 7 from Tag0 to Tag49, within the 50 that both scenes hold. Names wrap at the
  // modulus fill() uses, so each exists in the big scene. Eight keys let i & 7 pick one cheaply.
  for (int i = 0; i < 8; ++i) {
    tagText[i] = "Tag" + std::to_string(i * 7);
    nameText[i] = "Obj" + std::to_string((i * 311) % (kObjects / 4 + 1));
    tags.emplace_back(tagText[i]);
    names.emplace_back(nameText[i]);
  }
  double findTag =
      nsPer(reps, [&](int i) { sink = reinterpret_cast<uintptr_t>(big.scene()->findWithTag(tags[i & 7])); });
  double findName = nsPer(reps, [&](int i) { sink = reinterpret_cast<uintptr_t>(big.scene()->find(names[i & 7])); });
  // The same tag keys against 100 objects, to show how far the cost depends on scene size.
  double findTagSmall =
      nsPer(reps, [&](int i) { sink = reinterpret_cast<uintptr_t>(small.scene()->findWithTag(tags[i & 7])); });
  // The same by text, hashed at each look-up (what a one-off look-up costs).
  double findTagText =
      nsPer(reps, [&](int i) { sink = reinterpret_cast<uintptr_t>(big.scene()->findWithTag(tagText[i & 7])); });
  double findNameText =
      nsPer(reps, [&](int i) { sink = reinterpret_cast<uintptr_t>(big.scene()->find(nameText[i & 7])); });
  std::fprintf(stderr, "core: by text: find_tag_ns=%.1f find_name_ns=%.1f\n", findTagText, findNameText);

  Object& receiver = big.scene()->create("Receiver");
  receiver.add<Inert>();
  receiver.add<Accumulate>();
  // Added last, behind two components that do not declare ApplyDamage.
  receiver.add<Damageable>();
  const Value arg = 0.5f;
  double message = nsPer(reps, [&](int) { sink = static_cast<uintptr_t>(receiver.sendMessage("ApplyDamage", arg)); });

  Settings& prefs = big.settings();
  prefs.setFloat("TotalCash", 300);
  float acc = 0;
  double prefGet = nsPer(reps, [&](int) { acc += prefs.getFloat("TotalCash"); });
  // The value changes from call to call, so this times real changes rather than repeats of one
  // number.
  double prefSet = nsPer(reps, [&](int i) { prefs.setFloat("TotalCash", static_cast<float>(i)); });
  // Uses the sum, so the timed reads cannot be optimised away.
  sink = static_cast<uintptr_t>(acc);

  // Sixty unmeasured frames come first, after the settings work above.
  for (int i = 0; i < 60; ++i) big.frame();
  const int frames = static_cast<int>(std::max(1LL, intArg(args, "--frames", 600)));
  double t0 = nowSeconds();
  for (int i = 0; i < frames; ++i) big.frame();
  double frameMs = (nowSeconds() - t0) * 1e3 / frames;

  std::printf(
      "core objects=%d find_tag_ns=%.1f find_name_ns=%.1f find_tag_small_ns=%.1f message_ns=%.1f pref_get_ns=%.1f "
      "pref_set_ns=%.1f frame_10k_ms=%.3f\n",
      kObjects, findTag, findName, findTagSmall, message, prefGet, prefSet, frameMs);
  return 0;
}

}  // namespace hc::bench
