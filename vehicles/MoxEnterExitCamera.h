#pragma once
// On the player: notices a car in reach (a trigger tagged "Car"), shows the enter/exit button and the
// hint, and asks the car to take the player in (key E, or the button through UIGetIn): a traffic car is
// taken over first, as the button does.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class Canvas;

class MoxEnterExitCamera : public Component {
 public:
  bool showGui = false;     // a car is in reach
  Handle<Canvas> EECanvas;  // the canvas of the object named "EnterExit", found on first activation

  static constexpr const char* kHint = "Press ''E'' key to Use";
  static constexpr const char* kTouchHint = "Tap CAR to get in";  // on a touch-first screen
  static constexpr float kHintWidth = 800.0f, kHintHeight = 100.0f;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onTriggerStay(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;
  void onGui(Overlay& overlay) override;

  // The button's way in: asks the car in reach to take the player (a traffic car is taken over first).
  void UIGetIn();
  // The hint's rectangle on a screen of that many pixels: left, top, width, height.
  static void hintRect(float screenW, float screenH, float out[4]);

  static void describe(TypeBuilder<MoxEnterExitCamera>& t);

 private:
  ObjectHandle car;  // the car in reach
  void keyAction(Object& target);
  void askToGetIn(Object& target);
  void holdCar(bool on);                  // a traffic car in reach waits for the player
  uint64_t actionFrame_ = ~uint64_t{0};   // the frame key E last asked a car, so one press asks once
  uint64_t enabledFrame_ = ~uint64_t{0};  // the frame the player last came back (out of a car)
};

}  // namespace hc
