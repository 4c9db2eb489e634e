/*
 * Describes the UI components to the engine's type system and runs the operations that content
 * binds to buttons. A click copies the button's bindings, tells the press listener, then hands
 * each live target to runBinding, which looks the operation up by name in the target's component
 * types and calls it. Bindings reach a button through the codec functions, which read them from
 * JSON or a line of words and write them back as text. An operation may tear down the scene it was
 * started from, so the click path takes what it needs from the button before the first one runs.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiModule.h"

namespace hc {

void Canvas::describe(TypeBuilder<Canvas>& t) { t.field("sortOrder", &Canvas::sortOrder); }

void Canvas::awake() { CanvasIndex::of(scene()).add(*this); }

void Text::describe(TypeBuilder<Text>& t) {
  t.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color);
  t.field("alignment", &Text::alignment).field("touchText", &Text::touchText);
}

const std::string& Text::shownText() const {
  // An empty `touchText` means there is no touch variant, so `text` is shown even on a touch-first
  // screen.
  return !touchText.empty() && Screen::of(engine()).touchFirst ? touchText : text;
}

void Image::describe(TypeBuilder<Image>& t) {
  t.field("color", &Image::color).field("sprite", &Image::sprite).field("fillAmount", &Image::fillAmount);
}

// Needs minValue <= maxValue, as std::clamp is undefined otherwise. With the default range 0 to 1,
// 1.5 is stored as 1. Assigning `value` directly skips this limit.
void Slider::setValue(float v) { value = std::clamp(v, minValue, maxValue); }

void Slider::describe(TypeBuilder<Slider>& t) {
  t.field("value", &Slider::value).field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue);
  t.field("interactable", &Slider::interactable)
      .field("fillColor", &Slider::fillColor)
      .field("handle", &Slider::handle);
  t.op("SetValue", &Slider::setValue);
}

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("playsClick", &Button::playsClick)
      .field("onClick", &Button::onClick);
}

// The search starts at the button's own object and climbs through the parents, so with nested
// canvases the nearest one wins.
Canvas* Button::canvas() const {
  for (Object* o = &object(); o; o = o->transform().parent())
    if (Canvas* c = o->get<Canvas>()) return c;
  return nullptr;
}

// The checks run in a fixed order and the first that fails gives the reason; `why` is left
// untouched when the button is pressable. The canvas must be found before its visibility can be
// asked.
bool Button::pressable(std::string* why) const {
  auto fail = [&](const char* w) {
    if (why) *why = w;
    return false;
  };
  if (!object().activeInHierarchy()) return fail("is not active");
  if (!enabled()) return fail("has its button switched off");
  Canvas* c = canvas();
  if (!c) return fail("is not on a canvas");
  if (!c->shown()) return fail("is on a hidden canvas");
  if (!interactable) return fail("is not interactable");
  return true;
}

// The name is split at its first dot: "Slider.SetValue" gives type "Slider" and operation
// "SetValue", while plain "SetValue" leaves the type empty and matches the first component that
// has such an operation.
std::string runBinding(Object& target, std::string_view op, const Value& arg) {
  std::string_view typeName, opName = op;
  if (size_t dot = op.find('.'); dot != std::string_view::npos) {
    typeName = op.substr(0, dot);
    opName = op.substr(dot + 1);
  }
  for (const auto& c : target.components()) {
    if (!typeName.empty() && c->type().name != typeName) continue;
    const OpDesc* d = c->type().op(opName);
    if (!d) continue;
    Value v;
    // An operation that takes no argument still runs when the binding supplies one; the extra
    // value is dropped.
    if (d->arg == ValueKind::None)
      v = {};
    else if (!coerce(arg, d->arg, v))
      return std::string(op) + " takes " + kindName(d->arg);
    // Return straight after the call: the operation may destroy the target or change its
    // components, which would invalidate this loop.
    d->call(*c, v);
    return {};
  }
  if (!typeName.empty()) {
    bool has = std::any_of(target.components().begin(), target.components().end(),
                           [&](const auto& c) { return c->type().name == typeName; });
    if (!has) return "\"" + target.path() + "\" has no component " + std::string(typeName);
  }
  return "\"" + target.path() + "\" has no operation " + std::string(op);
}

// Does not ask pressable() itself, so a caller that wants that rule must check first. A failing
// binding does not stop the later ones; each problem is logged, but the returned text is that of
// the last.
std::string Button::click() {
  std::string problems;
  // Copy: an operation may load a scene or change this button's bindings.
  std::vector<ButtonBinding> bindings = onClick;
  ButtonPressListener* listener = engine().service<ButtonPressListener>();
  if (listener) listener->pressing(*this);
  // From the first binding on, `this` may be gone. The handle, path and log are taken now, and the
  // code below must not touch members.
  Handle<Button> alive = handleAs<Button>();
  const std::string path = object().path();
  Log& engineLog = log();
  for (const ButtonBinding& b : bindings) {
    // A target destroyed in play (the player, when he is gone) is passed over, as the game would.
    Object* target = b.target.get();
    if (!target) continue;
    Value arg = b.hasArg ? Value(b.arg) : Value();
    std::string e = runBinding(*target, b.op, arg);
    if (!e.empty()) {
      engineLog.error("Button \"" + path + "\": " + e);
      problems = e;
    }
  }
  // An operation may have loaded a scene and so destroyed this button.
  if (listener) listener->pressed(alive.get());
  return problems;
}

std::string FieldCodec<ButtonBinding>::fromJson(ButtonBinding& f, const nlohmann::json& j, RefResolver& r) {
  if (!j.is_object()) return "expected a binding {\"target\": ..., \"op\": ...}, got " + codec::jsonKind(j);
  // Filled in a local and copied to `f` at the end, so a failed read leaves the old binding
  // intact.
  ButtonBinding b;
  for (const auto& [k, v] : j.items()) {
    if (k == "target") {
      if (auto e = FieldCodec<ObjectHandle>::fromJson(b.target, v, r); !e.empty()) return "target: " + e;
    } else if (k == "op") {
      if (!v.is_string()) return "op: expected a text";
      b.op = v.get<std::string>();
    } else if (k == "arg") {
      if (auto e = FieldCodec<int>::fromJson(b.arg, v, r); !e.empty()) return "arg: " + e;
      // Records that the key was present, so an explicit 0 stays distinct from no argument.
      b.hasArg = true;
    } else {
      return "unknown binding key \"" + k + "\"";
    }
  }
  if (!b.target.table() || b.op.empty()) return "a binding needs a target and an op";
  f = b;
  return {};
}

std::string FieldCodec<ButtonBinding>::fromText(ButtonBinding& f, std::string_view s, RefResolver& r) {
  auto w = codec::splitWords(s);
  if (w.size() < 2 || w.size() > 3) return "expected TARGET OP [ARG]";
  ButtonBinding b;
  if (auto e = FieldCodec<ObjectHandle>::fromText(b.target, w[0], r); !e.empty()) return e;
  b.op = w[1];
  if (w.size() == 3) {
    if (!parseInt(w[2], b.arg)) return "expected an integer argument";
    b.hasArg = true;
  }
  f = b;
  return {};
}

std::string FieldCodec<ButtonBinding>::toText(const ButtonBinding& f, const RefResolver& r) {
  std::string s = FieldCodec<ObjectHandle>::toText(f.target, r) + ":" + f.op;
  // With op "SetValue" and argument 3 the text ends in ":SetValue:3"; without an argument it stops
  // after the op.
  if (f.hasArg) s += ":" + std::to_string(f.arg);
  return s;
}

void installUi(Engine& engine) {
  engine.addSceneSystemFactory([](Scene& s) { CanvasIndex::of(s); });
}

void registerUiComponents(ComponentRegistry& r) {
  r.add<RectTransform>("RectTransform");
  r.add<Canvas>("Canvas");
  r.add<Text>("Text");
  r.add<Image>("Image");
  r.add<Button>("Button");
  r.add<Slider>("Slider");
}

}  // namespace hc
