/*
 * Keeps a camera behind and above a target, easing towards a point worked out in the target's own
 * space and turning to look at it. Each engine has one chosen instance, which the static accessors
 * go through and which alone moves in lateUpdate. A frame first applies the controls to distance,
 * height and pans, then places the camera from them, with an optional bumper correcting the point
 * before and after the easing.
 */
#include "vehicles/SmoothCameraAdvanced.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/norm.hpp>

#include "platform/camerakit/CameraProp.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

namespace hc {

namespace {

// The engine's vector equality: closer than this squared distance counts as the same point.
constexpr float kSamePointSq = 9.99999944e-11f;

float unit(float t) { return std::clamp(t, 0.0f, 1.0f); }

// The rotation whose forward (+z) runs along `dir` with `up` as near its up as can be (left-handed axes).
bool lookRotation(glm::vec3 dir, glm::vec3 up, glm::quat& out) {
  // Without a length there is no direction to face: `out` is left untouched, so callers must check
  // the result.
  if (glm::length2(dir) < 1e-12f) return false;
  dir = glm::normalize(dir);
  if (glm::length2(up) < 1e-12f) up = {0, 1, 0};
  up = glm::normalize(up);
  // An up within about 0.8 degrees of the view line would make the cross product below nearly
  // zero. Looking straight down, (0, -1, 0), z is 0, so (0, 0, 1) stands in as up.
  if (std::abs(glm::dot(dir, up)) > 0.9999f) up = std::abs(dir.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  glm::vec3 right = glm::normalize(glm::cross(up, dir));
  glm::vec3 u = glm::cross(dir, right);
  out = glm::normalize(glm::quat_cast(glm::mat3(right, u, dir)));
  return true;
}

// Normalised linear blend along the shorter way round.
glm::quat nlerp(glm::quat a, glm::quat b, float t) {
  if (glm::dot(a, b) < 0.0f) b = -b;
  glm::quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return glm::normalize(q);
}

}  // namespace

// Swings the direction from a to b at an even angle and blends the length separately. From (2, 0,
// 0) to (0, 0, 4) at 0.5 the length is 3 and the direction halfway round the right angle, giving
// about (2.12, 0, 2.12), where a straight blend would cut inside to (1, 0, 2).
glm::vec3 slerpVector(glm::vec3 a, glm::vec3 b, float t) {
  t = unit(t);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  glm::vec3 na = a / la, nb = b / lb;
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
  float cosine = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
  float angle = std::acos(cosine);
  float length = la + (lb - la) * t;
  // Nearly parallel: the sine that divides below tends to zero, and a straight blend is as good
  // over so small an angle.
  if (angle < 1e-5f) return glm::normalize(na + (nb - na) * t) * length;
  glm::vec3 dir;
  if (std::sin(angle) < 1e-5f) {
    // Opposite directions: turn about any axis square to them.
    glm::vec3 axis = glm::cross(na, std::abs(na.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    dir = glm::angleAxis(angle * t, glm::normalize(axis)) * na;
  } else {
    float s = std::sin(angle);
    dir = na * (std::sin((1.0f - t) * angle) / s) + nb * (std::sin(t * angle) / s);
  }
  return dir * length;
}

void SmoothCameraAdvanced::describe(TypeBuilder<SmoothCameraAdvanced>& t) {
  t.field("target", &SmoothCameraAdvanced::target).field("bumper", &SmoothCameraAdvanced::bumper);
  t.field("controls", &SmoothCameraAdvanced::controls).field("lookAtOffset", &SmoothCameraAdvanced::lookAtOffset);
  t.field("rotationType", &SmoothCameraAdvanced::rotationType);
  t.field("translationType", &SmoothCameraAdvanced::translationType);
  t.field("distance", &SmoothCameraAdvanced::distance).field("height", &SmoothCameraAdvanced::height);
  t.field("panX", &SmoothCameraAdvanced::panX).field("panY", &SmoothCameraAdvanced::panY);
  t.field("damping", &SmoothCameraAdvanced::damping).field("rotationDamping", &SmoothCameraAdvanced::rotationDamping);
  t.op("Reset", &SmoothCameraAdvanced::Reset).op("ResetPosition", &SmoothCameraAdvanced::resetPosition);
}

// The wheel drives distance, height and panY together, weighted 2, 1 and 0.5, so the camera rises
// as it backs away.
std::vector<CameraControl> SmoothCameraAdvanced::defaultControls() {
  return {
      {TargetEnum::Distance, MouseCodeEnum::ScrollWheel, 2.0f},
      {TargetEnum::Height, MouseCodeEnum::ScrollWheel, 1.0f},
      {TargetEnum::PanY, MouseCodeEnum::ScrollWheel, 0.5f},
      {TargetEnum::PanX, Key::Left, -1.0f},
      {TargetEnum::PanX, Key::Right, 1.0f},
  };
}

// The target is cleared while the old bumper is still set, because setTarget has to tell that
// bumper to stop ignoring the old target.
void SmoothCameraAdvanced::Reset() {
  setTarget(nullptr);
  bumper = {};
  controls = defaultControls();
  lookAtOffset = glm::vec3(0.0f);
  rotationType = translationType = MovementType::SphericalLinearInterpolation;
  distance = LimitedFloat(3.0f, 1.0f, 10.0f);
  height = LimitedFloat(1.0f, 1.0f, 5.0f);
  panX = LimitedFloat(0.0f, -1.0f, 1.0f);
  panY = LimitedFloat(0.0f, 0.0f, 2.0f);
  damping = 5.0f;
  rotationDamping = 10.0f;
}

// ------------------------------------------------------------------------------------------ the instance

SmoothCameraAdvanced* SmoothCameraAdvanced::Instance(Engine& engine) {
  // The choice is kept as a handle: once that component is gone it reads as null and the search
  // below runs again.
  auto& statics = engine.statics<SmoothCameraAdvancedStatics>();
  if (SmoothCameraAdvanced* c = statics.instance.get()) return c;
  Scene* scene = engine.scene();
  if (!scene) return nullptr;
  SmoothCameraAdvanced* found = scene->findComponent<SmoothCameraAdvanced>();
  if (!found) {
    // One on an inactive object still counts: it is placed in the scene.
    for (Object* o : scene->findWithComponent(typeOf<SmoothCameraAdvanced>()))
      if (!o->destroying() && (found = o->get<SmoothCameraAdvanced>())) break;
  }
  // The last resort creates the component, so even a plain getter can add one to the main camera.
  // Null is left for a scene without a main camera, or no scene.
  if (!found)
    if (Camera* main = Camera::main(*scene)) found = main->object().add<SmoothCameraAdvanced>();
  statics.instance = found ? found->handleAs<SmoothCameraAdvanced>() : Handle<SmoothCameraAdvanced>();
  return found;
}

Object* SmoothCameraAdvanced::Target(Engine& e) {
  SmoothCameraAdvanced* c = Instance(e);
  return c ? c->target.get() : nullptr;
}
void SmoothCameraAdvanced::Target(Engine& e, Object* t) {
  if (SmoothCameraAdvanced* c = Instance(e)) c->setTarget(t);
}
CameraBumper* SmoothCameraAdvanced::Bumper(Engine& e) {
  SmoothCameraAdvanced* c = Instance(e);
  return c ? c->bumper.get() : nullptr;
}
void SmoothCameraAdvanced::Bumper(Engine& e, CameraBumper* b) {
  if (SmoothCameraAdvanced* c = Instance(e)) c->bumper = b ? b->handleAs<CameraBumper>() : Handle<CameraBumper>();
}

namespace {
// Plain access to one field of the instance.
template <class F>
F read(Engine& e, F SmoothCameraAdvanced::*field, F otherwise = {}) {
  // With no instance to be had the caller gets `otherwise`, by default a value-initialised F,
  // which is 0 for the dampings.
  SmoothCameraAdvanced* c = SmoothCameraAdvanced::Instance(e);
  return c ? c->*field : otherwise;
}
template <class F>
void write(Engine& e, F SmoothCameraAdvanced::*field, F v) {
  if (SmoothCameraAdvanced* c = SmoothCameraAdvanced::Instance(e)) c->*field = std::move(v);
}
}  // namespace

std::vector<CameraControl> SmoothCameraAdvanced::Controls(Engine& e) {
  return read(e, &SmoothCameraAdvanced::controls);
}
void SmoothCameraAdvanced::Controls(Engine& e, std::vector<CameraControl> v) {
  write(e, &SmoothCameraAdvanced::controls, std::move(v));
}
glm::vec3 SmoothCameraAdvanced::LookAtOffset(Engine& e) { return read(e, &SmoothCameraAdvanced::lookAtOffset); }
void SmoothCameraAdvanced::LookAtOffset(Engine& e, glm::vec3 v) { write(e, &SmoothCameraAdvanced::lookAtOffset, v); }
SmoothCameraAdvanced::MovementType SmoothCameraAdvanced::TranslationType(Engine& e) {
  return read(e, &SmoothCameraAdvanced::translationType, MovementType::SphericalLinearInterpolation);
}
void SmoothCameraAdvanced::TranslationType(Engine& e, MovementType m) {
  write(e, &SmoothCameraAdvanced::translationType, m);
}
SmoothCameraAdvanced::MovementType SmoothCameraAdvanced::RotationType(Engine& e) {
  return read(e, &SmoothCameraAdvanced::rotationType, MovementType::SphericalLinearInterpolation);
}
void SmoothCameraAdvanced::RotationType(Engine& e, MovementType m) { write(e, &SmoothCameraAdvanced::rotationType, m); }
LimitedFloat SmoothCameraAdvanced::Distance(Engine& e) { return read(e, &SmoothCameraAdvanced::distance); }
void SmoothCameraAdvanced::Distance(Engine& e, LimitedFloat v) { write(e, &SmoothCameraAdvanced::distance, v); }
LimitedFloat SmoothCameraAdvanced::Height(Engine& e) { return read(e, &SmoothCameraAdvanced::height); }
void SmoothCameraAdvanced::Height(Engine& e, LimitedFloat v) { write(e, &SmoothCameraAdvanced::height, v); }
LimitedFloat SmoothCameraAdvanced::PanX(Engine& e) { return read(e, &SmoothCameraAdvanced::panX); }
void SmoothCameraAdvanced::PanX(Engine& e, LimitedFloat v) { write(e, &SmoothCameraAdvanced::panX, v); }
LimitedFloat SmoothCameraAdvanced::PanY(Engine& e) { return read(e, &SmoothCameraAdvanced::panY); }
void SmoothCameraAdvanced::PanY(Engine& e, LimitedFloat v) { write(e, &SmoothCameraAdvanced::panY, v); }
float SmoothCameraAdvanced::Damping(Engine& e) { return read(e, &SmoothCameraAdvanced::damping); }
void SmoothCameraAdvanced::Damping(Engine& e, float v) { write(e, &SmoothCameraAdvanced::damping, v); }
float SmoothCameraAdvanced::RotationDamping(Engine& e) { return read(e, &SmoothCameraAdvanced::rotationDamping); }
void SmoothCameraAdvanced::RotationDamping(Engine& e, float v) { write(e, &SmoothCameraAdvanced::rotationDamping, v); }

void SmoothCameraAdvanced::FocusOn(Engine& e, Object* t) {
  if (SmoothCameraAdvanced* c = Instance(e)) c->focusOn(t);
}
void SmoothCameraAdvanced::ResetPosition(Engine& e) {
  if (SmoothCameraAdvanced* c = Instance(e)) c->resetPosition();
}

// ------------------------------------------------------------------------------------------- behaviour

Transform& SmoothCameraAdvanced::CameraTransform() {
  if (!cameraCached_) {
    cameraCached_ = true;
    if (CameraBumper* b = bumper.get()) b->ignore(object());
  }
  return transform();
}

// Moves the bumper's exemption from the old target to the new one. The old one is released before
// the handle is overwritten, as it could not be reached afterwards.
void SmoothCameraAdvanced::setTarget(Object* t) {
  CameraBumper* b = bumper.get();
  if (Object* old = target.get(); old && b) b->unignore(*old);
  target = t ? t->handle() : ObjectHandle();
  if (t && b) b->ignore(*t);
}

// Frames a target that has a CameraProp with a renderer by its height: at 1.8 the camera looks at
// a point 1.8 up and asks for height 2.3 and distance 2.8, with both pans at 0. For other objects
// only the target changes.
void SmoothCameraAdvanced::focusOn(Object* t) {
  setTarget(t);
  CameraProp* prop = t ? t->get<CameraProp>() : nullptr;
  if (!prop || !prop->targetRenderer()) return;
  float h = prop->height();
  lookAtOffset = {0.0f, h, 0.0f};
  height.Current(h + 0.5f);
  distance.Current(h + 1.0f);
  panY.Current(0.0f);
  panX.Current(0.0f);
}

// Unlike focusOn, leaves height, distance and panY alone, so the current zoom survives.
void SmoothCameraAdvanced::resetPosition() {
  Object* t = target.get();
  CameraProp* prop = t ? t->get<CameraProp>() : nullptr;
  if (!prop || !prop->targetRenderer()) return;
  lookAtOffset = {0.0f, prop->height(), 0.0f};
  panX.Current(0.0f);
}

void SmoothCameraAdvanced::awake() {
  if (Object* t = target.get()) focusOn(t);
}

// Controls come before placement so that input shows in the same frame. Components other than the
// instance stay still.
void SmoothCameraAdvanced::lateUpdate() {
  if (Instance(engine()) != this) return;
  UpdateControls();
  UpdateCameraPosition();
}

void SmoothCameraAdvanced::UpdateControls() {
  const float frame = dt();
  for (const CameraControl& c : controls) {
    float v = c.Value(input(), frame);
    if (v == 0.0f) continue;
    switch (c.target) {
      case TargetEnum::Height:
        height = height + v;
        break;
      case TargetEnum::Distance:
        distance = distance + v;
        break;
      case TargetEnum::PanX:
        panX = panX + v;
        break;
      case TargetEnum::PanY:
        panY = panY + v;
        break;
      default:
        break;
    }
  }
}

void SmoothCameraAdvanced::UpdateCameraPosition() {
  Object* t = target.get();
  if (!t) return;
  const Transform& tt = t->transform();
  Transform& cam = CameraTransform();
  const float frame = dt();

  // In the target's space +z is ahead: pan 0, height 1 and distance 3 give (0, 1, -3), behind and
  // above, and the point swings round as the target turns.
  glm::vec3 wanted = tt.transformPoint({panX.current, height.current, -distance.current});
  // The first placement jumps, with a full step of 1 for the bumper; easing would sweep the camera
  // in from wherever it stood in the scene.
  if (!placed_) {
    placed_ = true;
    glm::quat desired;
    if (CameraBumper* b = bumper.get()) wanted = b->UpdatePosition(*t, object(), wanted, 1.0f);
    cam.setPosition(wanted);
    if (lookRotation(tt.transformPoint(lookAtOffset + RuntimeOffset()) - wanted, tt.up(), desired))
      cam.setRotation(desired);
    return;
  }
  // Compared before the bumper corrects the point; when the camera already stands there the rest
  // is skipped, rotation included.
  if (glm::length2(wanted - cam.position()) < kSamePointSq) return;
  if (CameraBumper* b = bumper.get()) wanted = b->UpdatePosition(*t, object(), wanted, frame * damping);

  switch (translationType) {
    case MovementType::Instant:
      cam.setPosition(wanted);
      break;
    case MovementType::LinearInterpolation: {
      glm::vec3 p = cam.position();
      // A frame of 0.02 s with damping 5 covers a tenth of the remaining way; unit() stops a long
      // frame from overshooting.
      cam.setPosition(p + (wanted - p) * unit(frame * damping));
      break;
    }
    case MovementType::SphericalLinearInterpolation:
      cam.setPosition(slerpVector(cam.position(), wanted, frame * damping));
      break;
  }
  // Easing towards a pulled-in point can still cut through a corner on the way: where the eased position
  // itself is out of the target's sight, the camera goes straight to the wall on its side.
  if (CameraBumper* b = bumper.get()) cam.setPosition(b->UpdatePosition(*t, object(), cam.position(), 1.0f));

  glm::vec3 lookPoint = tt.transformPoint(lookAtOffset + RuntimeOffset());
  glm::quat desired;
  // The direction is taken from where the camera ended up this frame. If that is the look point
  // itself, the old rotation stays.
  if (!lookRotation(lookPoint - cam.position(), tt.up(), desired)) return;
  switch (rotationType) {
    case MovementType::Instant:
      cam.setRotation(desired);
      break;
    case MovementType::LinearInterpolation:
      cam.setRotation(nlerp(cam.rotation(), desired, unit(frame * rotationDamping)));
      break;
    case MovementType::SphericalLinearInterpolation:
      // Turns at an even rate along the arc, where nlerp's speed varies a little; normalising
      // again keeps rounding from building up over frames.
      cam.setRotation(glm::normalize(glm::slerp(cam.rotation(), desired, unit(frame * rotationDamping))));
      break;
  }
}

}  // namespace hc
