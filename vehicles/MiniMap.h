#pragma once
// The minimap camera: every frame it slides over the player on foot, or over the car camera rig
// ("MoxMainCamera") while the player drives, keeping its own height and rotation. The map is north-up.
// With a `frame` (an interface element), the camera draws into that element's rectangle, so the map keeps
// its shape and its place in the HUD on any screen; the screen learns that part is covered (insetView).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class MiniMap : public Component {
 public:
  ObjectHandle player;     // the active object tagged "Player" found this frame, or none
  ObjectHandle playerCar;  // the active car camera rig found this frame, or none
  // The share of the map's half-width, either side of its top centre, that marks waiting at the edge keep
  // clear of: the north mark "N" stands there.
  float northClear = 0.2f;
  ObjectHandle frame;  // the element whose rectangle the map fills, or none (the camera's own rect)

  void lateUpdate() override;
  void onDisable() override;
  void fitFrame();
  static void describe(TypeBuilder<MiniMap>& t);
};

}  // namespace hc
