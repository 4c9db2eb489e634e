/*
 * Connects the population code to the engine in two steps: one function enters the component types
 * in the registry under their names, the other arranges for the scene system that some of them
 * depend on.
 */
#include "population/PopulationModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "population/AICarFrontCollider.h"
#include "population/AIChecking.h"
#include "population/AIWheels.h"
#include "population/AnimalWanderScript.h"
#include "population/Bag.h"
#include "population/BoatTarget.h"
#include "population/Boatsman.h"
#include "population/CarAI.h"
#include "population/CarBreakerWeapon.h"
#include "population/Cone.h"
#include "population/DestroyNKill.h"
#include "population/EnemyCar.h"
#include "population/HealthBar.h"
#include "population/Hostage.h"
#include "population/Hostage2.h"
#include "population/Ped.h"
#include "population/PedActivator.h"
#include "population/PlayerHealth.h"
#include "population/RandomAIPed.h"
#include "population/RunningMan.h"
#include "population/RunningManController.h"
#include "population/SetDes.h"
#include "population/TempAI.h"
#include "population/Thief.h"

namespace hc {

// The names are strings written apart from the types, so renaming a class does not change the name
// it is registered under.
void registerPopulationComponents(ComponentRegistry& r) {
  // CharacterLife goes in ahead of Ped, which is registered with it as its base.
  registerCharacterLife(r);
  r.add<Ped, CharacterLife>("Ped");
  r.add<AIChecking>("AIChecking");
  r.add<PedActivator>("PedActivator");
  r.add<RandomAIPed>("RandomAIPed");
  r.add<AnimalWanderScript>("AnimalWanderScript");
  r.add<RunningMan>("RunningMan");
  r.add<RunningManController>("RunningManController");
  r.add<PlayerHealth>("PlayerHealth");
  r.add<HealthBar>("HealthBar");
  r.add<CarAI>("CarAI");
  r.add<AIWheels>("AIWheels");
  r.add<AICarFrontCollider>("AICarFrontCollider");
  r.add<TempAI>("TempAI");
  r.add<Cone>("Cone");
  r.add<SetDes>("SetDes");
  r.add<Thief>("Thief");
  r.add<Bag>("Bag");
  r.add<Hostage>("Hostage");
  r.add<Hostage2>("Hostage2");
  r.add<Boatsman>("Boatsman");
  r.add<EnemyCar>("EnemyCar");
  r.add<DestroyNKill>("DestroyNKill");
  r.add<CarBreakerWeapon>("CarBreakerWeapon");
  r.add<BoatTarget>("BoatTarget");
}

void installPopulation(Engine& engine) {
  // PedActivator looks this system up when it is enabled. In a scene without it the activator
  // joins no list, is never measured, and leaves its pedestrian as it was.
  engine.addSceneSystemFactory([](Scene& s) { s.addSystem(std::make_unique<PedActivators>(s)); });
}

}  // namespace hc
