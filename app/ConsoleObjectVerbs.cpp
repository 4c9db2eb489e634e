// The console's verbs on the scene's objects: activate, move, spawn, get, set, find, call, send, static
// and raycast.
#include "app/Console.h"
#include "app/ConsoleParser.h"
#include "app/ConsoleResolver.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace hc {

using namespace console;

namespace {

// How fast the object moves, from what moves it: its rigid body while in the physics world, else its enabled
// character mover, else its enabled navigation agent.
bool velocityOf(const Object& o, glm::vec3& velocity) {
  // A body counts only while it is in the physics world; one that is out of it does not end the
  // search, and the character mover or the agent may still answer.
  if (const auto* rb = o.get<RigidBody>(); rb && rb->inWorld()) {
    velocity = rb->velocity();
    return true;
  }
  if (const auto* cc = o.get<CharacterController>(); cc && cc->isActiveAndEnabled()) {
    velocity = cc->velocity;
    return true;
  }
  if (const auto* agent = o.get<NavMeshAgent>(); agent && agent->isActiveAndEnabled()) {
    velocity = agent->velocity();
    return true;
  }
  // The velocity is left unwritten here, so a caller may read it only after a true result, as
  // doGet does.
  return false;
}

}  // namespace

// The comparison with the two literal words narrows whatever else parseBool accepts. The lookup
// can return an inactive object, which lets `activate X true` reach one that is off; but among
// objects of one name an active one is preferred, so an inactive twin needs its `#N`.
std::string Console::doActivate(const Words& w) {
  bool on;
  if (!parseBool(w[2], on) || (w[2] != "true" && w[2] != "false")) return err("activate takes true or false");
  std::string e;
  Object* o = findObject(w[1], e);
  if (!o) return err(e);
  o->setActive(on);
  return ok();
}

// The three numbers are parsed before the object is looked up, so a bad number leaves the object
// where it was.
std::string Console::doMove(const Words& w) {
  glm::vec3 p;
  if (!parseReal(w[2], p.x) || !parseReal(w[3], p.y) || !parseReal(w[4], p.z)) return err("move takes three numbers");
  std::string e;
  Object* o = findObject(w[1], e);
  if (!o) return err(e);
  o->transform().setPosition(p);
  return ok();
}

// The words are the verb, the template, three coordinates and perhaps a yaw. Five words leave the
// yaw at 0, which is no turn; a sixth of 90 becomes a quarter turn about the Y axis.
std::string Console::doSpawn(const Words& w) {
  glm::vec3 p;
  float yaw = 0;
  if (!parseReal(w[2], p.x) || !parseReal(w[3], p.y) || !parseReal(w[4], p.z) ||
      (w.size() == 6 && !parseReal(w[5], yaw)))
    return err("spawn takes a position and an optional yaw in degrees");
  if (!engine_.content() || !engine_.content()->hasTemplate(w[1])) return err("unknown template " + w[1]);
  Object* o = engine_.spawn(w[1], p, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  if (!o) return err("template " + w[1] + " could not be copied");
  // The reply is a name that findObject reads back: a new object that comes second among the
  // scene's objects called Crate answers `ok Crate#2`.
  return ok(nameOf(*o));
}

// Serves two verbs. A message goes to the object as a whole with an argument of guessed type; a
// call looks for one component's described operation and parses the argument as the kind it
// declares.
std::string Console::doCall(const Words& w, bool message) {
  std::string e;
  Object* o = findObject(w[1], e);
  if (!o) return err(e);
  if (message) {
    // The ok reply says only that the object was found, not that anything handled the message.
    o->sendMessage(w[2], guessArg(w, 3));
    return ok();
  }
  std::string_view op = w[2], typeName;
  // `Door.open` limits the search to components of type Door; a plain `open` leaves typeName empty
  // and lets the first component with that operation answer.
  if (size_t dot = op.find('.'); dot != std::string_view::npos) {
    typeName = op.substr(0, dot);
    op = op.substr(dot + 1);
  }
  for (const auto& c : o->components()) {
    if (!typeName.empty() && c->type().name != typeName) continue;
    const OpDesc* d = c->type().op(op);
    if (!d) continue;
    Value arg;
    std::string why;
    // A bad argument ends the search at once: a later component with an operation of the same name
    // is not tried.
    if (!parseArg(w, 3, d->arg, arg, why)) return err(c->type().name + "." + std::string(op) + " " + why);
    d->call(*c, arg);
    return ok();
  }
  // Reached only when nothing was called. The tests go from the type being unknown, to its absence
  // from this object, to the missing operation, so that the reply names the first thing that
  // failed.
  if (!typeName.empty()) {
    if (!ComponentRegistry::instance().find(typeName)) return err("unknown component " + std::string(typeName));
    bool has = false;
    for (const auto& c : o->components()) has |= c->type().name == typeName;
    if (!has) return err("\"" + w[1] + "\" has no component " + std::string(typeName));
  }
  return err("\"" + w[1] + "\" has no operation " + w[2]);
}

// The object's own properties are tried first; a name that is none of them must read as
// Component.field, split at its first dot.
std::string Console::doGet(const Words& w) {
  std::string e;
  Object* o = findObject(w[1], e);
  if (!o) return err(e);
  const std::string& prop = w[2];
  if (prop == "position") return ok(vec3Text(o->transform().position()));
  if (prop == "rotation") return ok(vec3Text(o->transform().eulerAngles()));
  // This is the state with the parents counted, so an object that was itself set active can still
  // answer false under an inactive parent.
  if (prop == "active") return ok(o->activeInHierarchy() ? "true" : "false");
  if (prop == "tag") return ok(o->tag());
  if (prop == "name") return ok(o->name());
  if (prop == "velocity" || prop == "speed") {
    glm::vec3 vel;
    // Speed is the length of the vector: a velocity of 3 0 4 answers 5.
    if (velocityOf(*o, vel)) return ok(prop == "speed" ? realText(glm::length(vel)) : vec3Text(vel));
    return err("\"" + w[1] + "\" has no rigid body or navigation agent");
  }
  size_t dot = prop.find('.');
  if (dot == std::string::npos) return err("unknown property " + prop);
  std::string typeName = prop.substr(0, dot), field = prop.substr(dot + 1);
  const ComponentType* type = ComponentRegistry::instance().find(typeName);
  if (!type) return err("unknown component " + typeName);
  Component* c = o->get(*type);
  if (!c) return err("\"" + w[1] + "\" has no component " + typeName);
  // Enabled belongs to every component, not to its field table, so it is answered before the table
  // is searched.
  if (field == "enabled") return ok(c->enabled() ? "true" : "false");
  const FieldDesc* f = type->field(field);
  if (!f) return err(typeName + " has no field " + field);
  ConsoleResolver r(*this);
  return ok(f->toText(*c, r));
}

std::string Console::doSet(const Words& w) {
  std::string e;
  Object* o = findObject(w[1], e);
  if (!o) return err(e);
  size_t dot = w[2].find('.');
  if (dot == std::string::npos) return err("set takes Component.field, not " + w[2]);
  std::string typeName = w[2].substr(0, dot), field = w[2].substr(dot + 1);
  const ComponentType* type = ComponentRegistry::instance().find(typeName);
  if (!type) return err("unknown component " + typeName);
  Component* c = o->get(*type);
  if (!c) return err("\"" + w[1] + "\" has no component " + typeName);
  // All the remaining words form the value: in `set X A.b 1 0 2` the field receives the text `1 0
  // 2`. Quotes are gone by now, and words are parted by single spaces.
  std::string value = join(w, 3);
  if (field == "enabled") {
    bool on;
    if (!parseBool(value, on)) return err("enabled takes true or false");
    c->setEnabled(on);
    return ok();
  }
  const FieldDesc* f = type->field(field);
  if (!f) return err(typeName + " has no field " + field);
  ConsoleResolver r(*this);
  // An empty text means success; anything else is the reason, passed on with the field's name
  // before it.
  std::string why = f->fromText(*c, value, r);
  if (!why.empty()) return err(typeName + "." + field + ": " + why);
  return ok();
}

std::string Console::doFind(const Words& w) {
  if (w[1] != "tag" && w[1] != "name" && w[1] != "component") return usageError(w[0]);
  Scene* s = engine_.scene();
  if (!s) return err("no scene is loaded");
  std::vector<Object*> found;
  if (w[1] == "tag") {
    found = s->findAllWithTag(w[2]);
  } else if (w[1] == "name") {
    found = s->findAllNamed(w[2]);
  } else {
    const ComponentType* type = ComponentRegistry::instance().find(w[2]);
    // An unknown type is an error, while a known type that no object carries answers `ok 0`.
    if (!type) return err("unknown component " + w[2]);
    found = s->findWithComponent(*type);
  }
  // The count comes first, so two lamps answer `ok 2 Lamp#1 Lamp#2`.
  std::string v = std::to_string(found.size());
  for (Object* o : found) v += " " + nameOf(*o);
  return ok(v);
}

std::string Console::doStatic(const Words& w) {
  const StaticDesc* d = StaticsRegistry::instance().find(w[1]);
  if (!d) return err("unknown static " + w[1]);
  ConsoleResolver r(*this);
  // Two words read the static; any further words are joined into the value to set.
  if (w.size() == 2) return ok(d->get(engine_, r));
  std::string why = d->set(engine_, join(w, 2), r);
  if (!why.empty()) return err(w[1] + ": " + why);
  return ok();
}

std::string Console::doRaycast(const Words& w) {
  float v[6];
  // The word at 0 is the verb, so number i sits in word i + 1: three for the origin, then three
  // for the direction.
  for (int i = 0; i < 6; ++i)
    if (!parseReal(w[static_cast<size_t>(i) + 1], v[i]))
      return err("raycast takes six numbers, not " + w[static_cast<size_t>(i) + 1]);
  glm::vec3 dir(v[3], v[4], v[5]);
  // Written as "not greater than zero" so that a length that is not a number is refused too.
  if (!(glm::length(dir) > 0.0f)) return err("raycast needs a direction that is not zero");
  PhysicsWorld* world = engine_.scene() ? engine_.scene()->system<PhysicsWorld>() : nullptr;
  if (!world) return err("this scene has no physics world");
  glm::vec3 from(v[0], v[1], v[2]);
  auto hit = world->raycast(from, dir);
  // A hit whose object is null answers `none`, just as a miss does.
  Object* o = hit ? hit->object.get() : nullptr;
  if (!o) return ok("none");
  return ok(o->path() + " " + realText(hit->distance));
}

}  // namespace hc
