#pragma once
// The on-foot follow camera. Every frame it applies its input bindings (distance, height, pans), works out
// where it wants to be in its target's own frame (behind by `distance`, above by `height`, aside by `panX`),
// lets the camera bumper pull that point out of walls, and eases its position and rotation there.
//
// There is one live instance, reached through the static accessors: the first one found in the scene, or
// one made on the main camera when none is there. Only that instance moves.
//
// The camera is never parented to its target: it follows from outside, so that a target that goes away
// (a player who dies) leaves the camera standing where it was. Each time it is switched on (the scene's
// start, the player stepping out of a car) it starts in place behind its target, even while the game is
// paused, and eases from there on.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/camerakit/CameraBumper.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "vehicles/CameraControl.h"
#include "vehicles/LimitedFloat.h"

namespace hc {

class SmoothCameraAdvanced : public Component {
 public:
  enum class MovementType { Instant = 0, LinearInterpolation = 1, SphericalLinearInterpolation = 2 };

  // --- saved with the scene
  ObjectHandle target;
  Handle<CameraBumper> bumper;
  std::vector<CameraControl> controls;
  glm::vec3 lookAtOffset{0.0f};
  MovementType rotationType = MovementType::SphericalLinearInterpolation;
  MovementType translationType = MovementType::SphericalLinearInterpolation;
  LimitedFloat distance{3.0f, 1.0f, 10.0f};
  LimitedFloat height{1.0f, 1.0f, 5.0f};
  LimitedFloat panX{0.0f, -1.0f, 1.0f};
  LimitedFloat panY{0.0f, 0.0f, 2.0f};
  float damping = 5.0f;
  float rotationDamping = 10.0f;

  // The five bindings a camera starts with when its values are reset: the scroll wheel zooms (distance,
  // height and the look point's height together), the left and right arrows pan.
  static std::vector<CameraControl> defaultControls();
  // Back to the designer defaults, with the five bindings.
  void Reset();

  // --- the one instance and its static accessors (each does nothing, or gives a default, without one)
  static SmoothCameraAdvanced* Instance(Engine& engine);
  static Object* Target(Engine& engine);
  static void Target(Engine& engine, Object* t);
  static CameraBumper* Bumper(Engine& engine);
  static void Bumper(Engine& engine, CameraBumper* b);
  static std::vector<CameraControl> Controls(Engine& engine);
  static void Controls(Engine& engine, std::vector<CameraControl> c);
  static glm::vec3 LookAtOffset(Engine& engine);
  static void LookAtOffset(Engine& engine, glm::vec3 v);
  static MovementType TranslationType(Engine& engine);
  static void TranslationType(Engine& engine, MovementType m);
  static LimitedFloat Distance(Engine& engine);
  static void Distance(Engine& engine, LimitedFloat v);
  static LimitedFloat Height(Engine& engine);
  static void Height(Engine& engine, LimitedFloat v);
  static LimitedFloat PanX(Engine& engine);
  static void PanX(Engine& engine, LimitedFloat v);
  static LimitedFloat PanY(Engine& engine);
  static void PanY(Engine& engine, LimitedFloat v);
  static float Damping(Engine& engine);
  static void Damping(Engine& engine, float v);
  static float RotationDamping(Engine& engine);
  static void RotationDamping(Engine& engine, float v);

  // Aims the camera at `t` and, when t carries a CameraProp, fits the view to the height h of its renderer:
  // look at (0, h, 0), height h + 0.5, distance h + 1, no pan.
  static void FocusOn(Engine& engine, Object* t);
  // With a CameraProp on the target: look at the top of its renderer again, no sideways pan.
  static void ResetPosition(Engine& engine);

  void awake() override;
  void onEnable() override { placed_ = false; }
  void lateUpdate() override;

  // The per-frame steps, in the order the frame runs them (public for the console and tests).
  void UpdateControls();
  void UpdateCameraPosition();

  static void describe(TypeBuilder<SmoothCameraAdvanced>& t);

 private:
  static MovementType RotationType(Engine& engine);
  static void RotationType(Engine& engine, MovementType m);
  Transform& CameraTransform();
  glm::vec3 RuntimeOffset() const { return {panX.current, panY.current, 0.0f}; }
  void setTarget(Object* t);
  void focusOn(Object* t);
  void resetPosition();

  bool cameraCached_ = false;  // ourCameraTransform: the camera's own transform, cached on first use
  bool placed_ = false;        // put in place since it was last switched on
};

struct SmoothCameraAdvancedStatics {
  Handle<SmoothCameraAdvanced> instance;
};

// Unity-style vector slerp: the direction turns about the world origin by the fraction t of the angle
// between a and b, the length blends linearly. t is clamped to [0, 1].
glm::vec3 slerpVector(glm::vec3 a, glm::vec3 b, float t);

}  // namespace hc
