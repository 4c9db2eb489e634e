#pragma once
// The trigger at a traffic car's front: while another car is inside it the car's body is held kinematic,
// so the two do not shove each other about; when the other car leaves it is dynamic again.
#include "platform/core/Component.h"

namespace hc {

class RigidBody;

class AICarFrontCollider : public Component {
 public:
  void onTriggerStay(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;
  static void describe(TypeBuilder<AICarFrontCollider>& t);

 private:
  RigidBody* body() const;
};

}  // namespace hc
