#include "shell/SetPlayerPosition.h"

#include <array>
#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationWorld.h"

namespace hc {

namespace {
// How far from the marker's centre the player comes back: clear of its ring and its trigger.
constexpr float kBeside = 3.0f;
// A spot counts as free when the walkable mesh (kept clear of walls by the walker's radius) lies under it.
constexpr glm::vec3 kUnderfoot{0.3f, 2.0f, 0.3f};

bool walkable(const NavigationWorld* nav, glm::vec3 p) {
  if (!nav || !nav->hasMesh()) return false;
  const auto on = nav->closestPoint(p, kUnderfoot);
  return on && glm::distance(glm::vec2(on->x, on->z), glm::vec2(p.x, p.z)) < 0.05f;
}
}  // namespace

void SetPlayerPosition::describe(TypeBuilder<SetPlayerPosition>& t) { t.field("player", &SetPlayerPosition::player); }

void SetPlayerPosition::start() {
  Object* p = scene().findWithTag("Player");
  player = p ? p->handle() : ObjectHandle{};
  auto& back = engine().statics<SetPlayerPositionStatics>();
  const NavigationWorld* nav = scene().system<NavigationWorld>();
  if (back.fromCar) {
    // Out of a job's car: where he stepped out, facing as the car did.
    back.fromCar = false;
    if (!p) return;
    glm::vec3 at = back.carExitPos;
    if (!walkable(nav, at) && nav && nav->hasMesh())
      if (const auto on = nav->closestPoint(at)) at = glm::vec3(on->x, at.y, on->z);
    p->transform().setPosition(at);
    p->transform().setEulerAngles({0.0f, back.carExitYaw, 0.0f});
    return;
  }
  const glm::vec3 last = back.playerLastPos;
  if (glm::dot(last, last) < 1e-10f || !p) return;
  // Beside the marker: behind it along +z where that is open ground, else the first open side.
  static constexpr std::array<glm::vec3, 8> kSides{{{0, 0, 1},
                                                    {1, 0, 0},
                                                    {-1, 0, 0},
                                                    {0, 0, -1},
                                                    {0.7071f, 0, 0.7071f},
                                                    {-0.7071f, 0, 0.7071f},
                                                    {0.7071f, 0, -0.7071f},
                                                    {-0.7071f, 0, -0.7071f}}};
  glm::vec3 at = last + kSides[0] * kBeside;
  for (const glm::vec3& side : kSides) {
    if (walkable(nav, last + side * kBeside)) {
      at = last + side * kBeside;
      break;
    }
  }
  p->transform().setPosition(at);
}

}  // namespace hc
