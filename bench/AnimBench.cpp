// The animation workload: what animated figures and particle emitters cost a frame. N figures copied from
// the "CharacterRig" template walk, run and idle (a tenth of them punching every second, their events
// sent with no receiver, as most figures' are), among E continuous emitters. The same scene is measured in
// interleaved blocks with everything on, the figures alone, and nothing animated; the differences are
// the figures' and the particles' costs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "app/GameModules.h"
#include "bench/Bench.h"
#include "bench/GameRun.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/effects/EffectsWorld.h"
#include "platform/effects/ParticleSystem.h"

namespace hc::bench {

int anim(const Args& args) {
  const int figures = static_cast<int>(std::max(1LL, intArg(args, "--figures", 1000)));
  const int emitters = static_cast<int>(std::max(0LL, intArg(args, "--emitters", 100)));
  const int frames = static_cast<int>(std::max(20LL, intArg(args, "--frames", 600)));

  GameRun game(args);
  Engine& engine = game.engine;
  ContentLoader& content = game.content;
  engine.setScene(std::make_unique<Scene>(engine, "AnimBench"));
  Scene& scene = *engine.scene();

  std::vector<Animator*> anims;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(figures))));
  const char* states[] = {"Walk", "Run", "Idle"};
  for (int i = 0; i < figures; ++i) {
    glm::vec3 at(static_cast<float>(i % side) * 2.0f, 0.0f, static_cast<float>(i / side) * 2.0f);
    Object* o = content.instantiate(scene, "CharacterRig", at, glm::quat(1, 0, 0, 0));
    if (!o) {
      std::fprintf(stderr, "anim: the CharacterRig template did not load\n");
      return 1;
    }
    Animator* a = o->get<Animator>();
    a->Play(states[i % 3]);
    anims.push_back(a);
  }
  std::vector<ParticleSystem*> fx;
  for (int i = 0; i < emitters; ++i) {
    Object& o = scene.create("Emitter");
    o.transform().setLocalPosition(glm::vec3(static_cast<float>(i), 1.0f, -5.0f));
    auto* p = o.add<ParticleSystem>();
    p->rate = 100.0f;
    p->lifetime = 1.0f;
    p->speed = 3.0f;
    p->spread = 40.0f;
    p->gravity = 1.0f;
    p->endSize = 0.3f;
    p->maxParticles = 256;
    p->Play();  // it woke with the defaults when it was made in the live scene
    fx.push_back(p);
  }

  int frame = 0;
  auto run = [&](int n) {
    for (int i = 0; i < n; ++i, ++frame) {
      if (frame % 60 == 0)
        for (size_t k = static_cast<size_t>(frame / 60 % 10); k < anims.size(); k += 10) anims[k]->SetTrigger("Punch");
      engine.frame(1.0f / 60.0f);
    }
  };
  auto setOn = [&](bool figuresOn, bool fxOn) {
    for (Animator* a : anims) a->setEnabled(figuresOn);
    for (ParticleSystem* p : fx) p->setEnabled(fxOn);
  };
  run(120);  // warm up: every clip bound, the emitters full

  // Three set-ups in turn, ten frames each: everything on, the figures alone, everything still.
  const int block = 10;
  double seconds[3] = {0, 0, 0};
  int measured = 0;
  size_t particles = 0;
  while (measured < frames) {
    for (int k = 0; k < 3; ++k) {
      setOn(k < 2, k == 0);
      double t0 = nowSeconds();
      run(block);
      seconds[k] += nowSeconds() - t0;
      if (k == 0) particles = scene.system<EffectsWorld>()->liveParticles();
    }
    measured += block;
  }
  double all = seconds[0] * 1e3 / measured, figuresOnly = seconds[1] * 1e3 / measured,
         still = seconds[2] * 1e3 / measured;
  std::printf(
      "anim figures=%d emitters=%d frames=%d ms_per_frame=%.3f ms_per_frame_still=%.3f us_per_figure=%.3f "
      "ns_per_particle=%.1f particles_last=%zu\n",
      figures, emitters, measured, all, still, (figuresOnly - still) * 1e3 / figures,
      particles ? (all - figuresOnly) * 1e6 / static_cast<double>(particles) : 0.0, particles);
  return 0;
}

}  // namespace hc::bench
