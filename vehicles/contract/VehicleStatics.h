#pragma once
// What the rest of the game may read about the player's driving: the shared in-car flag. Only the game
// controller writes it.
namespace hc {

struct GameControllerStatics {
  bool isInCar = false;  // the player sits at the wheel of a car
};

}  // namespace hc
