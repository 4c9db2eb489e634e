#pragma once
// A flat picture in the world that always faces the camera (markers over passengers, pointers over
// enemies' heads). Sprites are named procedural pictures: "" (a plain square), "circle", "ring", "arrow",
// "marker", "cross".
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class Camera;

class SpriteRenderer : public Component {
 public:
  glm::vec4 color{1.0f};
  std::string sprite;
  glm::vec2 size{1.0f};  // world units before the object's scale
  bool visible = true;
  std::vector<Handle<Camera>> cameras;  // the cameras that draw it; empty: every camera

  bool seenBy(const Camera* camera) const;

  static void describe(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace hc
