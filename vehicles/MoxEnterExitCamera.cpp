#include "vehicles/MoxEnterExitCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widgets.h"
#include "vehicles/AIPlayerCar.h"

namespace hc {

void MoxEnterExitCamera::describe(TypeBuilder<MoxEnterExitCamera>& t) {
  t.field("showGui", &MoxEnterExitCamera::showGui).field("EECanvas", &MoxEnterExitCamera::EECanvas);
  t.op("UIGetIn", &MoxEnterExitCamera::UIGetIn);
}

// On first activation, once every object of the scene is awake (the canvas may come after the player).
void MoxEnterExitCamera::start() {
  if (Object* ee = scene().find("EnterExit"))
    if (auto* canvas = ee->get<Canvas>()) EECanvas = canvas->handleAs<Canvas>();
  if (Canvas* canvas = EECanvas.get()) canvas->setShown(false);
}

void MoxEnterExitCamera::onTriggerStay(const Contact& c) {
  Object* other = c.other.get();
  if (!other || other->tag() != "Car") return;
  showGui = true;
  if (Canvas* canvas = EECanvas.get()) canvas->setShown(true);
  if (car != c.other) holdCar(false);
  car = c.other;
  holdCar(true);
  if (input().keyDown(Key::E)) keyAction(*other);
}

void MoxEnterExitCamera::onEnable() { enabledFrame_ = engine().frameCount(); }

// Getting in (or dying, or the scene going) takes the player away from the car's door without a contact's end.
void MoxEnterExitCamera::onDisable() { holdCar(false); }

void MoxEnterExitCamera::holdCar(bool on) {
  if (Object* target = car.get())
    if (auto* ai = target->get<AIPlayerCar>()) ai->holdForPlayer(on);
}

// A frame may hold several physics steps, or none: a press of E is also seen here, so that it is never
// lost, and asks once. The frame the player steps out of a car, the press that let him out is not
// taken as a wish to get back in.
void MoxEnterExitCamera::update() {
  if (!input().keyDown(Key::E) || !showGui || enabledFrame_ == engine().frameCount()) return;
  if (Object* target = car.get()) keyAction(*target);
}

void MoxEnterExitCamera::keyAction(Object& target) {
  const uint64_t frame = engine().frameCount();
  if (actionFrame_ == frame) return;
  actionFrame_ = frame;
  askToGetIn(target);
}

// The car switches the controls to driving as the player gets in; a car that does not take him (a traffic
// car, taken over first; a car still locked) leaves them as they are, so `isInCar` never reads true with
// the player on foot.
void MoxEnterExitCamera::askToGetIn(Object& target) {
  if (target.get<AIPlayerCar>())
    target.sendMessage("GetInAI");
  else
    target.sendMessage("Action");
}

void MoxEnterExitCamera::onTriggerExit(const Contact& c) {
  Object* other = c.other.get();
  if (other ? other->tag() != "Car" : car.get() != nullptr) return;  // a car gone away reads as none
  holdCar(false);
  showGui = false;
  if (Canvas* canvas = EECanvas.get()) canvas->setShown(false);
  car = {};
}

void MoxEnterExitCamera::UIGetIn() {
  if (!showGui) return;
  if (Object* target = car.get()) askToGetIn(*target);
}

void MoxEnterExitCamera::hintRect(float w, float h, float out[4]) {
  out[0] = w + w / -1.7f;
  out[1] = h + h / -1.4f;
  out[2] = kHintWidth;
  out[3] = kHintHeight;
}

void MoxEnterExitCamera::onGui(Overlay& overlay) {
  if (!showGui) return;
  const Screen& screen = Screen::of(engine());
  float r[4];
  hintRect(static_cast<float>(screen.width), static_cast<float>(screen.height), r);
  overlay.label(r[0], r[1], r[2], r[3], screen.touchFirst ? kTouchHint : kHint);
}

}  // namespace hc
