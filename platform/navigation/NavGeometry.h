#pragma once
// What the navigation mesh is baked from: world-space triangles of the scene's static geometry, and the
// settings of the walker it is baked for.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace hc {

struct NavBakeSettings {
  float cellSize = 0.3f;        // horizontal voxel size
  float cellHeight = 0.1f;      // vertical voxel size
  float agentHeight = 2.0f;     // clearance a walker needs under a ceiling
  float agentRadius = 0.5f;     // how far the mesh keeps from walls
  float agentMaxClimb = 0.4f;   // steps a walker takes without a ramp
  float agentMaxSlope = 45.0f;  // degrees; steeper faces are not walkable
  int tileSize = 96;            // cells along a tile's side
  // How the walkable area is cut into regions: 0 watershed (best polygons, slowest), 1 monotone
  // (fastest, long thin polygons), 2 layers (fast, good for tiles).
  int partition = 2;
  float regionMinSize = 8.0f;  // cells along the side of the smallest island kept
  float regionMergeSize = 20.0f;
  float edgeMaxLength = 12.0f;        // units
  float edgeMaxError = 1.3f;          // cells
  float detailSampleDistance = 6.0f;  // cells
  float detailSampleMaxError = 1.0f;  // cell heights
  // A scene larger than this many cells along a side is baked with proportionally larger cells.
  int maxCellsAcross = 2048;
};

// The kinds of walkable ground the mesh tells apart. Cars keep to roads (and the crossings over them);
// walkers prefer pavements and crossings to the open road.
enum class NavAreaType : uint8_t { Ground = 0, Road = 1, Pavement = 2, Crossing = 3 };

// Which ground a path may use: walkers anywhere (the road costs them more than a pavement or a crossing),
// vehicles on roads and crossings only.
enum class NavQueryFilter : uint8_t { Walker = 0, Vehicle = 1 };

// An upright box of ground of one kind, marked on the mesh after it is baked; later boxes win.
struct NavAreaBox {
  glm::vec3 min{0.0f}, max{0.0f};
  NavAreaType type = NavAreaType::Ground;
};

struct NavGeometry {
  std::vector<NavAreaBox> areas;
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indexes each, counter-clockwise seen from outside
  glm::vec3 min{0.0f}, max{0.0f};

  bool empty() const { return triangles.empty(); }
  size_t triangleCount() const { return triangles.size() / 3; }
  // A box at `mid`, turned by `rotation`, of half extents `half`: twelve triangles facing out.
  void addBox(glm::vec3 mid, glm::quat rotation, glm::vec3 half);
  // Identifies the geometry together with the settings, so that a stored bake can be recognised.
  uint64_t hash(const NavBakeSettings& s) const;
};

}  // namespace hc
