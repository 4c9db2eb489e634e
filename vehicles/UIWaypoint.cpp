/*
 * Places a marker in front of a map camera so that, seen from there, it covers its target. The
 * start step settles the target, the camera list and the icon, and limits which cameras draw it;
 * the late update reads that shared state each frame to move, turn, show or hide the icon.
 * Enabling and disabling only toggle the icon.
 */
#include "vehicles/UIWaypoint.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "vehicles/MiniMap.h"

namespace hc {

namespace {

constexpr float kBelowCamera = 2.0f;  // how far under the map camera's near plane the icons float
constexpr float kDiscsBelowPointers = 0.5f;
const glm::vec4 kRim{1.0f, 1.0f, 1.0f, 1.0f};

void listCameras(Object& o, std::vector<Handle<Camera>>& out) {
  for (Camera* c : o.getAll<Camera>()) out.push_back(c->handleAs<Camera>());
}

// Gives every renderer under `root` that names no cameras of its own the marker's cameras.
void seenOnlyBy(Object& root, const std::vector<Handle<Camera>>& cams) {
  for (MeshRenderer* r : root.getAll<MeshRenderer>())
    if (r->cameras.empty()) r->cameras = cams;
  for (SpriteRenderer* r : root.getAll<SpriteRenderer>())
    if (r->cameras.empty()) r->cameras = cams;
  for (const ObjectHandle& h : root.transform().children())
    if (Object* c = h.get()) seenOnlyBy(*c, cams);
}

MeshRenderer& disc(Object& o, float across, float thick, glm::vec4 color) {
  auto* r = o.add<MeshRenderer>();
  r->shape = Shape::Cylinder;
  r->size = {across, thick, across};
  r->color = color;
  return *r;
}

// Heading in radians from the ground part of the forward vector, so pitch drops out: (0, 0, 1)
// gives zero and (1, 0, 0) a quarter turn.
float yawOf(const Transform& t) {
  glm::vec3 f = t.forward();
  return std::atan2(f.x, f.z);
}

}  // namespace

void UIWaypoint::describe(TypeBuilder<UIWaypoint>& t) {
  t.field("target", &UIWaypoint::target).field("icon", &UIWaypoint::icon).field("cameras", &UIWaypoint::cameras);
  t.field("color", &UIWaypoint::color).field("size", &UIWaypoint::size).field("pointer", &UIWaypoint::pointer);
  t.field("keepOnMap", &UIWaypoint::keepOnMap);
}

void UIWaypoint::start() {
  if (!target.get()) target = object().handle();
  cams_.clear();
  for (const ObjectHandle& h : cameras)
    if (Object* o = h.get()) listCameras(*o, cams_);
  // The fallback depends on the list being empty, not on cameras being found: a list whose objects
  // are gone leaves the icon hidden.
  if (cameras.empty())
    for (Object* o : scene().findWithComponent(typeOf<MiniMap>())) listCameras(*o, cams_);
  if (!icon.get()) makeIcon();
  if (Object* i = icon.get()) seenOnlyBy(*i, cams_);
  showIcon(isActiveAndEnabled());
}

// With size 7 the rim is 9.1 across and shows as a ring 1.05 wide around the disc. The pointer is
// a box of side 3.5 turned 45 degrees, so one corner reaches about 6.3 forward, past the rim's
// radius of 4.55.
void UIWaypoint::makeIcon() {
  Object& root = scene().create("MapIcon");
  disc(root, size, 0.2f, color);
  Object& rim = scene().create("Rim", &root);
  rim.transform().setLocalPosition({0.0f, -0.2f, 0.0f});
  disc(rim, size * 1.3f, 0.1f, kRim);
  if (pointer) {
    Object& tip = scene().create("Pointer", &root);
    tip.transform().setLocalPosition({0.0f, 0.1f, size * 0.55f});
    tip.transform().setLocalEulerAngles({0.0f, 45.0f, 0.0f});
    auto* r = tip.add<MeshRenderer>();
    r->shape = Shape::Box;
    r->size = {size * 0.5f, 0.2f, size * 0.5f};
    r->color = kRim;
  }
  icon = root.handle();
  ownsIcon_ = true;
}

void UIWaypoint::showIcon(bool on) {
  Object* i = icon.get();
  if (i && i->activeSelf() != on) i->setActive(on);
}

void UIWaypoint::onEnable() {
  // Before start the icon may not exist yet; start sets the first visibility itself.
  if (started()) showIcon(true);
}

void UIWaypoint::onDisable() {
  if (!scene().shuttingDown()) showIcon(false);
}

void UIWaypoint::onDestroy() {
  // An icon that was assigned rather than made here is left in the scene.
  if (Object* i = icon.get(); i && ownsIcon_ && !scene().shuttingDown()) scene().destroy(*i);
}

void UIWaypoint::lateUpdate() {
  Object* t = target.get();
  Object* i = icon.get();
  Camera* cam = nullptr;
  for (const Handle<Camera>& h : cams_)
    if ((cam = h.get())) break;
  if (!i) return;
  if (!t || !cam) {
    showIcon(false);
    return;
  }
  showIcon(true);

  // The target's place as the map camera sees it, at a depth just past the camera's near plane.
  const Transform& ct = cam->transform();
  // Turns the offset into the camera's own axes, where x and y lie across the view and z is depth;
  // z is then replaced, so the target's own depth has no effect.
  glm::quat inv = glm::inverse(ct.rotation());
  glm::vec3 local = inv * (t->transform().position() - ct.position());
  // A heading mark (the player's own) floats over the discs of marked places.
  local.z = cam->nearClipPlane + kBelowCamera + (pointer ? 0.0f : kDiscsBelowPointers);
  if (keepOnMap && cam->orthographic) {
    float halfH = cam->orthographicSize;
    float halfW = halfH * cam->aspect(Screen::of(engine()).size());
    // Equal to the rim's radius, so a clamped icon stays whole: at size 7 and a half height of 50,
    // y stops at 45.45.
    float margin = size * 0.65f;
    // The floor of zero keeps the clamp bounds in order when the view is smaller than the margin.
    const float top = std::max(halfH - margin, 0.0f);
    // Must be read before the clamp, after which y can no longer exceed the limit.
    const bool atTop = local.y > top;
    local.x = std::clamp(local.x, -std::max(halfW - margin, 0.0f), std::max(halfW - margin, 0.0f));
    local.y = std::clamp(local.y, -top, top);
    // Waiting at the top edge, a mark steps aside from the north mark to the nearer side.
    if (const MiniMap* map = cam->object().get<MiniMap>(); atTop && map) {
      const float clear = map->northClear * halfW + margin;
      if (std::abs(local.x) < clear) local.x = local.x < 0.0f ? -clear : clear;
    }
  }
  Transform& it = i->transform();
  it.setPosition(ct.position() + ct.rotation() * local);
  it.setRotation(pointer ? glm::angleAxis(yawOf(t->transform()), glm::vec3(0, 1, 0)) : glm::quat(1, 0, 0, 0));
}

}  // namespace hc
