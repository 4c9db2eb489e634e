#include "vehicles/MoxEnterExitCar.h"

#include <cmath>

#include "jobs/contract/JobCar.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarCameraRig.h"
#include "platform/vehicle/CarCameraSettings.h"
#include "platform/vehicle/CarController.h"
#include "shell/contract/PlayerReturn.h"
#include "vehicles/GameController.h"

namespace hc {

namespace {

template <class T>
T* on(const ObjectHandle& h) {
  Object* o = h.get();
  return o ? o->get<T>() : nullptr;
}

template <class T>
void enable(const ObjectHandle& h, bool on_) {
  if (T* c = on<T>(h)) c->setEnabled(on_);
}

void setControl(const ObjectHandle& vehicle, bool on_) {
  if (auto* car = on<CarController>(vehicle)) car->canControl = on_;
}

void play(const ObjectHandle& h, const std::string& state) {
  if (auto* a = on<Animator>(h)) a->Play(state);
}

}  // namespace

void MoxEnterExitCar::describe(TypeBuilder<MoxEnterExitCar>& t) {
  t.field("mainCamera", &MoxEnterExitCar::mainCamera)
      .field("vehicle", &MoxEnterExitCar::vehicle)
      .field("player", &MoxEnterExitCar::player)
      .field("playerCamera", &MoxEnterExitCar::playerCamera)
      .field("getOutPosition", &MoxEnterExitCar::getOutPosition)
      .field("driver", &MoxEnterExitCar::driver)
      .field("opened", &MoxEnterExitCar::opened)
      .field("temp", &MoxEnterExitCar::temp)
      .field("waitTime", &MoxEnterExitCar::waitTime);
  t.op("Action", &MoxEnterExitCar::Action)
      .op("UIGetOut", &MoxEnterExitCar::UIGetOut)
      .op("GetIn", &MoxEnterExitCar::GetIn)
      .op("GetOut", &MoxEnterExitCar::GetOut);
}

// A root object of that name, active or not (the car camera rig is off while the player walks).
static Object* findRoot(Scene& scene, std::string_view name) {
  if (Object* o = scene.find(name)) return o;
  for (Object* o : scene.roots())
    if (o->name() == name) return o;
  return nullptr;
}

// The game controller, looked for again while it has not been found: a car that wakes before it (earlier in
// the scene) would otherwise never switch the canvases.
GameController* MoxEnterExitCar::controller() {
  if (!gc.get())
    if (Object* g = scene().find("GameController"))
      if (auto* c = g->get<GameController>()) gc = c->handleAs<GameController>();
  return gc.get();
}

void MoxEnterExitCar::awake() {
  // A car copied from a template (a traffic car's twin) does not know the scene's objects: it finds the
  // car camera rig, the player and the on-foot camera by their names.
  if (!mainCamera.get())
    if (Object* o = findRoot(scene(), "MoxMainCamera")) mainCamera = o->handle();
  if (!player.get())
    if (Object* o = scene().findWithTag("Player")) player = o->handle();
  if (!playerCamera.get()) {
    Object* cam = findRoot(scene(), "Main Camera");
    if (!cam)
      if (Object* p = player.get())
        for (const ObjectHandle& h : p->transform().children())
          if (Object* c = h.get(); c && c->name() == "Main Camera") cam = c;
    if (cam) playerCamera = cam->handle();
  }
  if (!vehicle.get()) vehicle = object().handle();
  controller();
  if (auto* a = object().get<Animator>()) anim = a->handleAs<Animator>();
  enable<Camera>(mainCamera, false);
  enable<AudioListener>(mainCamera, false);
  setControl(vehicle, false);
  if (Object* d = driver.get()) d->setActive(false);
}

void MoxEnterExitCar::Action() { startRoutine(GetInRoutine()); }

Routine MoxEnterExitCar::GetInRoutine() {
  if (opened || temp) co_return;
  GetIn();
  opened = true;
  temp = true;
  co_await wait(waitTime);
  temp = false;
}

void MoxEnterExitCar::update() {
  if (input().keyDown(Key::E)) UIGetOut();
}

void MoxEnterExitCar::UIGetOut() {
  if (!opened || temp) return;
  // The flags first: getting out of a taxi or an ambulance loads the city, which may free this car at once.
  opened = false;
  temp = false;
  GetOut();
}

void MoxEnterExitCar::callJobs(Object& car) {
  for (JobCar* job : car.getAll<JobCar>()) job->StartMission();
}

void MoxEnterExitCar::GetIn() {
  Object& car = object();
  if (auto* rb = car.get<RigidBody>()) rb->isKinematic = false;
  callJobs(car);
  if (GameController* g = controller()) g->EnterExitVehicle(true);
  if (Object* d = driver.get()) d->setActive(true);
  if (Animator* a = anim.get()) a->Play("Open");
  play(driver, "Sit");
  if (auto* rig = on<CarCameraRig>(mainCamera)) rig->playerCar = vehicle;
  Object* v = vehicle.get();
  for (const ObjectHandle* h : {&player, &playerCamera}) {
    if (Object* o = h->get()) {
      o->setActive(false);
      o->transform().setParent(v, false);
      o->transform().setLocalPosition(glm::vec3(0.0f));
    }
  }
  if (Object* cam = mainCamera.get()) cam->setActive(true);
  enable<Camera>(mainCamera, true);
  enable<CarCameraSettings>(vehicle, true);
  setControl(vehicle, true);
  enable<AudioListener>(mainCamera, true);
  if (v) v->sendMessageRequired("KillOrStartEngine", 1);
}

void MoxEnterExitCar::GetOut() {
  if (GameController* g = controller()) g->EnterExitVehicle(false);
  if (Object* d = driver.get()) d->setActive(false);
  if (Animator* a = anim.get()) a->Play("Open");
  play(driver, "Stand");
  Object* out = getOutPosition.get();
  const glm::vec3 where = out ? out->transform().position() : transform().position();
  const glm::quat turn = out ? out->transform().rotation() : transform().rotation();
  if (Object* p = player.get()) {
    p->transform().setParent(nullptr, true);
    p->transform().setPosition(where);
    const glm::vec3 ahead = turn * glm::vec3(0, 0, 1);  // upright: the heading alone
    p->transform().setEulerAngles({0.0f, glm::degrees(std::atan2(ahead.x, ahead.z)), 0.0f});
    p->setActive(true);
  }
  if (Object* c = playerCamera.get()) {
    c->transform().setParent(nullptr, true);
    c->transform().setPosition(where);
    c->transform().setRotation(turn);
    c->setActive(true);
  }
  enable<Camera>(mainCamera, false);
  enable<CarCameraSettings>(vehicle, false);
  enable<AudioListener>(mainCamera, false);
  setControl(vehicle, false);
  if (Object* cam = mainCamera.get()) cam->setActive(false);
  const std::string& name = object().name();
  if (name == "Ambulance" || name == "Taxi") {
    // The city comes back with the player standing where he got out, not at the last mission's marker.
    const glm::vec3 ahead = turn * glm::vec3(0, 0, 1);
    engine().statics<SetPlayerPositionStatics>().steppedOut(where, glm::degrees(std::atan2(ahead.x, ahead.z)));
    engine().loadScene("Main");  // the last thing done here
  }
}

}  // namespace hc
