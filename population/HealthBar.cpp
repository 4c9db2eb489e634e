/*
 * Pins a widget over a character by projecting a point `position` units above him through the main
 * camera each late update. start() runs first: it finds the slider and sets its range, and
 * showLife() then copies the Ped's life into it. The covered test is compared with hidden_, so the
 * widget tree is walked only when the answer changes.
 */
#include "population/HealthBar.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "population/Ped.h"

namespace hc {

void HealthBar::describe(TypeBuilder<HealthBar>& t) {
  t.field("target", &HealthBar::target).field("position", &HealthBar::position);
}

void HealthBar::start() {
  Slider* s = object().get<Slider>();
  bar_ = s ? s->handleAs<Slider>() : Handle<Slider>{};
  if (!s) return;
  // Without a living Ped the slider keeps the maximum it already had.
  if (Object* followed = target.get())
    if (const Ped* ped = followed->get<Ped>(); ped && ped->life > 0) s->maxValue = ped->life;
  s->minValue = 0;
}

void HealthBar::showLife(const Object& followed) {
  Slider* s = bar_.get();
  const Ped* ped = followed.get<Ped>();
  if (s && ped) s->value = std::max(ped->life, 0.0f);
}

void HealthBar::lateUpdate() {
  Object* followed = target.get();
  if (!followed) {
    scene().destroy(object());
    return;
  }
  showLife(*followed);
  Camera* cam = Camera::main(scene());
  auto* rect = object().get<RectTransform>();
  if (!cam || !rect) return;
  glm::vec3 p = followed->transform().position();
  const Screen& screen = Screen::of(engine());
  glm::vec3 onScreen = cam->worldToScreenPoint({p.x, p.y + position, p.z}, screen.size());
  rect->placeAt({onScreen.x, onScreen.y}, screen.size());
  bool covered = false;
  if (screen.insetView) {
    const ScreenRect r = rect->rect(screen.size()), v = *screen.insetView;
    // Strict comparisons: a bar spanning x 100 to 150 beside a view starting at 150 gives 150 <
    // 150, so touching edges do not hide it.
    covered = r.x < v.x + v.w && v.x < r.x + r.w && r.y < v.y + v.h && v.y < r.y + r.h;
  }
  if (covered != hidden_) show(!covered);
}

void HealthBar::show(bool on) {
  hidden_ = !on;
  // The bar's pictures and its slider, down the whole tree (a fill inside a frame).
  auto set = [on](auto& self, Object& o) -> void {
    // Only the widgets are disabled, not the object, so lateUpdate() can show them again.
    if (auto* img = o.get<Image>()) img->setEnabled(on);
    if (auto* slider = o.get<Slider>()) slider->setEnabled(on);
    for (const ObjectHandle& h : o.transform().children())
      if (Object* c = h.get()) self(self, *c);
  };
  set(set, object());
}

}  // namespace hc
