#pragma once
// The one header that sees Detour: owning pointers for its handles and the navigation world's insides.
// Everything else in the engine talks to the navigation world in GLM types.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <algorithm>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/navigation/NavigationWorld.h"

namespace hc {

class NavMeshAgent;

struct DtNavMeshFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct DtQueryFree {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct DtCrowdFree {
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, DtNavMeshFree>;
using NavQueryPtr = std::unique_ptr<dtNavMeshQuery, DtQueryFree>;
using CrowdPtr = std::unique_ptr<dtCrowd, DtCrowdFree>;

// Tile data made by the baker, owned until the mesh takes it (Detour frees it with dtFree).
struct DtTileData {
  DtTileData() = default;
  DtTileData(unsigned char* d, int n) : data(d), size(n) {}
  DtTileData(DtTileData&& o) noexcept : data(o.data), size(o.size) {
    o.data = nullptr;
    o.size = 0;
  }
  DtTileData& operator=(DtTileData&& o) noexcept {
    if (this != &o) {
      reset();
      data = o.data;
      size = o.size;
      o.data = nullptr;
      o.size = 0;
    }
    return *this;
  }
  ~DtTileData() { reset(); }
  void reset() {
    if (data) dtFree(data);
    data = nullptr;
    size = 0;
  }
  unsigned char* release() {
    unsigned char* d = data;
    data = nullptr;
    size = 0;
    return d;
  }
  unsigned char* data = nullptr;
  int size = 0;
};

// A baked mesh before it is handed to Detour: its tiling and every tile's data.
struct BakedTiles {
  dtNavMeshParams params{};
  std::vector<DtTileData> tiles;
};

inline glm::vec3 toGlm(const float* v) { return {v[0], v[1], v[2]}; }
inline void toDt(glm::vec3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// Polygon flags: every walkable polygon has kWalkFlag; roads and crossings also kRoadFlag (and all the
// ground, where a scene marks no roads).
constexpr unsigned short kWalkFlag = 1;
constexpr unsigned short kRoadFlag = 2;

// Area ids of the kinds of ground on the mesh, by NavAreaType (plain ground is Recast's walkable area).
constexpr unsigned char kGroundAreaId = 63;
inline unsigned char areaId(NavAreaType t) {
  return t == NavAreaType::Ground ? kGroundAreaId : static_cast<unsigned char>(t);
}
inline unsigned short polyFlags(unsigned char area) {
  if (area == 0) return 0;
  const bool road = area == areaId(NavAreaType::Road) || area == areaId(NavAreaType::Crossing);
  return static_cast<unsigned short>(kWalkFlag | (road ? kRoadFlag : 0));
}
// What a walker pays for a metre of open road, against one of pavement, crossing or plain ground.
constexpr float kWalkerRoadCost = 6.0f;
inline void setUpFilter(dtQueryFilter& f, NavQueryFilter kind) {
  f.setExcludeFlags(0);
  for (int a = 0; a < DT_MAX_AREAS; ++a) f.setAreaCost(a, 1.0f);
  if (kind == NavQueryFilter::Vehicle) {
    f.setIncludeFlags(kRoadFlag);
  } else {
    f.setIncludeFlags(kWalkFlag);
    f.setAreaCost(areaId(NavAreaType::Road), kWalkerRoadCost);
  }
}

// What the world keeps for one enabled agent: its place in the crowd and what it made of the agent's request.
struct NavigationWorld::AgentSlot {
  Handle<NavMeshAgent> agent;
  int region = -1;            // the region whose crowd holds it
  int crowdIndex = -1;        // its index in that crowd
  uint32_t request = 0;       // the agent's request that the flags below are about
  bool targetSent = false;    // planned by the crowd (or found off the mesh)
  bool targetFailed = false;  // no point of the mesh near the destination
  bool arrived = false;
  glm::vec3 arrivedAt{0.0f};  // where its object stood when it arrived
  bool wasStopped = false;
  bool drove = false;          // it carried its object's rigid body along last frame
  uint64_t placedVersion = 0;  // the transform's version when the world last placed the object
  glm::vec3 crowdPosition{0.0f};
  bool placementFailed = false;  // not near the mesh at the version below
  uint64_t failedVersion = 0;
  // Its stand-ins in the crowds of the regions it is near (at most three: a corner), by region.
  struct Ghost {
    int region = -1;
    int crowdIndex = -1;
    bool kept = false;  // still near that region this frame
  };
  Ghost ghosts[3];
  int ghostCount = 0;
  // Held still on its way (stopped, or given no speed): the crowd keeps it as an obstacle with no path to
  // follow, and the path waits here until it may move again.
  bool resting = false;
  std::vector<dtPolyRef> restPath;
  float restEnd[3] = {0, 0, 0};  // the end of the path
  dtPolyRef restTargetRef = 0;
  float restTargetPos[3] = {0, 0, 0};
  bool restPartial = false;
  float restLength = 0.0f;  // the path's length from where it rests
};

// The mesh is cut into regions, each with a crowd of its own, so that the crowds can step at once on
// several threads. An agent belongs to the region it stands in; an agent near another region also has a
// stand-in there (a ghost: no path, its owner's place and velocity each frame), so that the agents on
// either side of the line still see, avoid and push each other.
struct NavigationWorld::Region {
  CrowdPtr crowd;
  int capacity = 0;
  int inCrowd = 0;  // agents and ghosts placed in the crowd
  float maxRadius = 0.0f;
  float x0 = 0.0f, x1 = 0.0f, z0 = 0.0f, z1 = 0.0f;  // its bounds; the outer ones reach on for ever
};

struct NavigationWorld::Impl {
  NavMeshPtr mesh;
  NavQueryPtr query;
  dtQueryFilter filter;
  std::vector<NavigationWorld::Region> regions;  // x-major, regionsX by regionsZ
  int regionsX = 1, regionsZ = 1;
  float regionMinX = 0.0f, regionMinZ = 0.0f, regionSizeX = 1.0f, regionSizeZ = 1.0f;
  float ghostMargin = 0.0f;                       // how near another region an agent is given a ghost there
  std::vector<NavigationWorld::AgentSlot> slots;  // one per enabled agent; freed slots are reused
  std::vector<int> freeSlots;
  std::vector<int> order;    // the slots of enabled agents, in the order they were enabled
  uint32_t crowdFrames = 0;  // crowd updates so far

  // Builds a mesh from baked tiles; false (with the reason in `error`) when Detour refuses it.
  bool adopt(BakedTiles&& baked, std::string& error);
  // Cuts the mesh into regions (fewer, larger ones for a small mesh: one for a street).
  void cutRegions();
  int regionAt(glm::vec3 p) const;
  // How far `p` lies outside region `r` (0 inside).
  float outside(int r, glm::vec3 p) const {
    const NavigationWorld::Region& g = regions[static_cast<size_t>(r)];
    const float dx = std::max(std::max(g.x0 - p.x, p.x - g.x1), 0.0f);
    const float dz = std::max(std::max(g.z0 - p.z, p.z - g.z1), 0.0f);
    return std::max(dx, dz);
  }
  // How far `p` lies inside region `r`, from its nearest inner edge (negative outside).
  float inside(int r, glm::vec3 p) const {
    const NavigationWorld::Region& g = regions[static_cast<size_t>(r)];
    return std::min(std::min(p.x - g.x0, g.x1 - p.x), std::min(p.z - g.z0, g.z1 - p.z));
  }
  dtCrowd* crowdOf(const NavigationWorld::AgentSlot& s) const {
    return s.region >= 0 ? regions[static_cast<size_t>(s.region)].crowd.get() : nullptr;
  }
  // The polygon nearest to `p` within the box of half extents `half`, and the point on it.
  bool nearest(glm::vec3 p, glm::vec3 half, dtPolyRef& ref, glm::vec3& onMesh) const;
};

}  // namespace hc

namespace hc {

struct NavGeometry;
struct NavBakeSettings;

struct BakeReport {
  int tilesBuilt = 0;   // tiles holding walkable polygons
  int tilesFailed = 0;  // tiles that Recast could not build
  int polygons = 0;
  float cellSize = 0.0f;
  std::string firstError;
};

// Bakes a tiled navigation mesh from the geometry on up to `threads` threads. False with `error` when no
// mesh can be made at all (for example a scene too large to tile); a scene with nothing walkable bakes to
// zero tiles and returns true.
bool bakeNavTiles(const NavGeometry& geometry, const NavBakeSettings& settings, int threads, BakedTiles& out,
                  BakeReport& report, std::string& error);

// The stored form of a bake, keyed by the hash of its geometry and settings.
bool saveBakedTiles(const std::string& path, uint64_t key, const BakedTiles& baked, std::string& error);
bool loadBakedTiles(const std::string& path, uint64_t key, BakedTiles& out, std::string& error);

}  // namespace hc
