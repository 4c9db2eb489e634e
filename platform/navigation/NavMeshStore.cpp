// The navigation world's mesh store: the static geometry gathered from the scene, the bake (or the stored
// bake read back), the mesh and its query.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/navigation/DetourBridge.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace hc {

namespace {

// The most nodes one search may visit; a search that runs out gives back a path toward its goal
// instead of one that reaches it.
constexpr int kMaxQueryNodes = 4096;
// A scene without a mesh looks again for geometry at most this often (frames), while agents wait.
constexpr uint64_t kLazyBakeEvery = 30;

// Each character outside letters, digits, '-' and '_' becomes '_', so "Main St/2" gives
// "Main_St_2". Two scene names can end up with the same file; the key checked on loading tells
// their meshes apart.
std::string fileSafe(const std::string& name) {
  std::string out;
  for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return out.empty() ? "scene" : out;
}

// Agents and character movers walk the mesh; they are not part of it.
bool movesByItself(const Object& o) {
  // The walk starts at the object and goes up through its parents, so a collider on a child of an
  // agent is left out as well.
  for (const Object* p = &o; p; p = p->transform().parent())
    if (p->get<NavMeshAgent>() || p->get<CharacterController>()) return true;
  return false;
}

}  // namespace

// Builds the mesh and query in locals and replaces the members only once both are ready, so a
// failure leaves the members as they were. Tiles the new mesh accepted are freed with it if a
// later step fails.
bool NavigationWorld::Impl::adopt(BakedTiles&& baked, std::string& error) {
  NavMeshPtr m(dtAllocNavMesh());
  if (!m) {
    error = "out of memory for the mesh";
    return false;
  }
  dtStatus s = m->init(&baked.params);
  if (dtStatusFailed(s)) {
    error = "Detour refused the mesh's tiling";
    return false;
  }
  int refused = 0;
  for (DtTileData& t : baked.tiles) {
    s = m->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr);
    if (dtStatusFailed(s)) {
      ++refused;  // the data stays ours and is freed with `t`
      continue;
    }
    // The mesh frees this data from here on; `t` has to let go of it or it would be freed twice.
    t.release();
  }
  // One refused tile fails the whole mesh, rather than leaving a hole in it.
  if (refused) {
    error = std::to_string(refused) + " tiles were refused by Detour";
    return false;
  }
  NavQueryPtr q(dtAllocNavMeshQuery());
  if (!q || dtStatusFailed(q->init(m.get(), kMaxQueryNodes))) {
    error = "could not make a mesh query";
    return false;
  }
  // The crowds and the old query point into the old mesh, so they go before it does. cutRegions
  // reads the new mesh and therefore comes last.
  regions.clear();
  query = std::move(q);
  mesh = std::move(m);
  cutRegions();
  return true;
}

// Looks for the closest polygon in the box reaching `half` to each side of `p`. `onMesh` is
// written only on success.
bool NavigationWorld::Impl::nearest(glm::vec3 p, glm::vec3 half, dtPolyRef& ref, glm::vec3& onMesh) const {
  if (!query) return false;
  float c[3], h[3], out[3];
  toDt(p, c);
  toDt(half, h);
  ref = 0;
  dtStatus s = query->findNearestPoly(c, h, &filter, &ref, out);
  // Detour also reports success when the box holds no polygon, leaving the reference at 0.
  if (dtStatusFailed(s) || !ref) return false;
  onMesh = toGlm(out);
  return true;
}

bool NavigationWorld::hasMesh() const { return impl_->mesh != nullptr; }

NavGeometry NavigationWorld::gatherGeometry() const {
  NavGeometry g;
  for (Object* o : scene_.findWithComponent(typeOf<NavArea>())) {
    if (!o->activeInHierarchy()) continue;
    for (NavArea* a : o->getAll<NavArea>())
      if (a->isActiveAndEnabled()) g.areas.push_back(a->box());
  }
  for (Object* o : scene_.findWithComponent(typeOf<Collider>())) {
    if (!o->activeInHierarchy() || movesByItself(*o)) continue;
    for (Collider* c : o->getAll<Collider>()) {
      if (!c->isActiveAndEnabled() || c->isTrigger) continue;
      // A body that physics moves would leave its shape behind in the mesh. A kinematic one is
      // baked where it stands now.
      if (RigidBody* rb = c->attachedRigidbody(); rb && !rb->isKinematic) continue;
      const Transform& t = o->transform();
      ColliderShapeDesc d = c->shapeDesc();
      // A mirrored object has a negative scale, which must not turn the half extents negative.
      glm::vec3 scale = glm::abs(t.lossyScale());
      glm::vec3 half;
      switch (d.kind) {
        case ColliderShape::Box:
        case ColliderShape::Plane:
          half = d.halfExtents * scale;
          break;
        case ColliderShape::Sphere:
          // A sphere counts as the cube around it, sized by the largest scale axis.
          half = glm::vec3(d.radius * std::max({scale.x, scale.y, scale.z}));
          break;
        case ColliderShape::Capsule: {
          // A capsule counts as its upright box, never lower than its own round ends: radius 0.5
          // and height 0.6 at scale 1 give a half height of 0.5, not 0.3.
          float r = d.radius * std::max(scale.x, scale.z);
          half = glm::vec3(r, std::max(r, d.height * scale.y * 0.5f), r);
          break;
        }
      }
      glm::vec3 mid = t.position() + t.rotation() * ((c->center + d.offset) * scale);
      g.addBox(mid, t.rotation(), half);
    }
  }
  return g;
}

// Notes the attempt before baking, so that maybeBakeLazily neither repeats it at once nor bakes
// the same geometry again.
void NavigationWorld::sceneStarted() {
  NavGeometry g = gatherGeometry();
  bool agents = !scene_.findWithComponent(typeOf<NavMeshAgent>()).empty();
  if (g.empty() && !agents) return;  // a menu: nothing to walk and nobody walking
  bakeTried_ = true;
  triedHash_ = g.hash(settings_);
  triedFrame_ = scene_.engine().frameCount();
  bake(g);
}

// Bakes even when the geometry's hash has not changed, though bake may still answer from the
// stored file.
bool NavigationWorld::rebuild() {
  NavGeometry g = gatherGeometry();
  bakeTried_ = true;
  triedHash_ = g.hash(settings_);
  triedFrame_ = scene_.engine().frameCount();
  return bake(g);
}

void NavigationWorld::maybeBakeLazily() {
  uint64_t frame = scene_.engine().frameCount();
  if (bakeTried_ && frame < triedFrame_ + kLazyBakeEvery) return;
  NavGeometry g = gatherGeometry();
  uint64_t h = g.hash(settings_);
  // The same geometry would give the same result, so only the wait starts over: tried at frame
  // 100, looked at again at 130, next at 160.
  if (bakeTried_ && h == triedHash_) {
    triedFrame_ = frame;
    return;
  }
  bakeTried_ = true;
  triedHash_ = h;
  triedFrame_ = frame;
  bake(g);
}

// Returns true only with a new mesh in place. The old one is dropped first, so every failure
// leaves the scene without a mesh.
bool NavigationWorld::bake(const NavGeometry& g) {
  Engine& engine = scene_.engine();
  Log& log = engine.log();
  auto t0 = std::chrono::steady_clock::now();
  // Agents leave the old mesh; they rejoin the new one where they stand, keeping their destinations.
  for (int i : impl_->order) {
    AgentSlot& slot = impl_->slots[static_cast<size_t>(i)];
    leave(slot);
    slot.placementFailed = false;  // the new mesh may reach where the old one did not
  }
  // Crowds, then query, then mesh: the first two hold pointers to the last.
  impl_->regions.clear();
  impl_->query.reset();
  impl_->mesh.reset();
  lastBake_ = BakeStats{};
  lastBake_.triangles = g.triangleCount();

  const std::string& sceneName = scene_.name();
  if (g.empty()) {
    log.warn("Navigation: scene \"" + sceneName +
             "\" has no walkable geometry; its navigation agents stay where they are");
    return false;
  }

  // The key covers geometry and settings, so a change to either makes the stored file stale.
  uint64_t key = g.hash(settings_);
  std::string store;
  if (!engine.dataDir().empty()) store = (engine.dataDir() / "navmesh" / (fileSafe(sceneName) + ".bin")).string();

  BakedTiles baked;
  BakeReport report;
  std::string error;
  bool fromStore = false;
  if (!store.empty() && std::filesystem::exists(store)) {
    // The reason is told apart by its exact wording: a file for other geometry is baked over
    // quietly, anything else is logged first.
    std::string why;
    if (loadBakedTiles(store, key, baked, why))
      fromStore = true;
    else if (why != "stored for other geometry")
      log.warn("Navigation: the stored mesh " + store + " is " + why + "; baking again");
  }
  if (!fromStore) {
    // The thread count may be reported as 0 when unknown, which becomes 1; 16 becomes 8.
    int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (!bakeNavTiles(g, settings_, threads, baked, report, error)) {
      log.error("Navigation: scene \"" + sceneName + "\" could not be baked: " + error);
      return false;
    }
    if (report.tilesFailed)
      log.warn("Navigation: scene \"" + sceneName + "\": " + std::to_string(report.tilesFailed) +
               " tiles could not be baked (" + report.firstError + ")");
  }
  int tiles = static_cast<int>(baked.tiles.size());
  if (tiles == 0) {
    log.warn("Navigation: scene \"" + sceneName +
             "\" has no walkable geometry; its navigation agents stay where they are");
    return false;
  }
  BakedTiles keep;
  bool storeIt = false;
  double bakeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Only a bake that took at least `storeAbove_` seconds is worth a file.
  if (!fromStore && !store.empty() && bakeSeconds >= storeAbove_) storeIt = true;
  if (storeIt) {
    std::string why;
    // Saving has to come before adopt, which hands the tile data over to the mesh.
    if (!saveBakedTiles(store, key, baked, why)) log.warn("Navigation: could not store the baked mesh: " + why);
  }
  if (!impl_->adopt(std::move(baked), error)) {
    log.error("Navigation: scene \"" + sceneName + "\" could not be baked: " + error);
    impl_->mesh.reset();
    impl_->query.reset();
    return false;
  }
  lastBake_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  lastBake_.tiles = tiles;
  lastBake_.polygons = report.polygons;
  lastBake_.fromStore = fromStore;
  // Nothing was baked, so the report holds no polygon count; it is summed from the tiles instead,
  // skipping empty slots, which have no header.
  if (fromStore) {
    for (int i = 0; i < impl_->mesh->getMaxTiles(); ++i) {
      // The cast picks Detour's public const getTile; the non-const one is private.
      const dtMeshTile* t = static_cast<const dtNavMesh*>(impl_->mesh.get())->getTile(i);
      if (t && t->header) lastBake_.polygons += t->header->polyCount;
    }
  }
  log.info(fmt::format("Navigation: scene \"{}\" {} in {:.0f} ms ({} tiles, {} polygons)", sceneName,
                       fromStore ? "read its stored mesh" : "baked", lastBake_.seconds * 1000.0, tiles,
                       lastBake_.polygons));
  return true;
}

// Empty when there is no mesh or no polygon within the box: half extents of (2, 4, 2) search 4
// wide and 8 high around `p`.
std::optional<glm::vec3> NavigationWorld::closestPoint(glm::vec3 p, glm::vec3 halfExtents) const {
  dtPolyRef ref;
  glm::vec3 on;
  if (!impl_->nearest(p, halfExtents, ref, on)) return std::nullopt;
  return on;
}

}  // namespace hc
