#pragma once
// A place marked on the minimap. One component on the marked object is enough: with no `target` it marks
// its own object, with no `icon` it makes one (a disc in `color`, `size` units across, with a pointer
// along the target's heading when `pointer` is set), and with no `cameras` the icon is drawn by every
// minimap camera (the objects carrying MiniMap) and by no other camera.
//
// Every frame the icon floats over its target just under the first of those cameras (a mark with a
// pointer over the others); with `keepOnMap`, a
// target beyond the map's edge keeps its icon at the edge, on the way to it. The icon shows while the
// waypoint is active and its target exists.
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Camera.h"

namespace hc {

class UIWaypoint : public Component {
 public:
  ObjectHandle target;                // the marked object (none: this object)
  ObjectHandle icon;                  // the marker (none: one is made)
  std::vector<ObjectHandle> cameras;  // the cameras that show the marker (none: the minimap cameras)
  glm::vec4 color{1.0f, 0.78f, 0.1f, 1.0f};
  float size = 7.0f;
  bool pointer = false;
  bool keepOnMap = true;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;
  void onDestroy() override;

  static void describe(TypeBuilder<UIWaypoint>& t);

 private:
  void makeIcon();
  void showIcon(bool on);
  std::vector<Handle<Camera>> cams_;  // the cameras of `cameras`, or of the minimaps
  bool ownsIcon_ = false;
};

}  // namespace hc
