// Bakes the navigation mesh with Recast, one tile at a time, the tiles spread over a few threads. Each
// tile is voxelised with a border of cells from its neighbours so that the tiles' edges meet.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/navigation/DetourBridge.h"
#include "platform/navigation/NavGeometry.h"

namespace hc {

namespace {

// Recast's working objects must go back through their own free functions, so each gets a deleter
// for unique_ptr. That is what lets buildTile return early at a failed step without freeing
// anything by hand.
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A tiling of the geometry's bounds, and which triangles reach into each tile (with its border).
struct Tiling {
  // Shared by all tiles. Its bmin and bmax stay zero here; buildTile fills them in on its own
  // copy.
  rcConfig cfg{};
  float orig[3] = {0, 0, 0};
  float top = 0.0f;
  float tileWorld = 0.0f;
  int tilesX = 0, tilesZ = 0;
  int partition = 0;
  // Rows run along x, so tile (x, z) is at z * tilesX + x. buildTile and the workers in
  // bakeNavTiles count the same way. A triangle near an edge is listed in several tiles.
  std::vector<std::vector<int>> trianglesOf;  // per tile, indexes of triangles
};

// Rounds up to a power of two: 10 gives 16, 16 stays 16, and anything up to 1 gives 1.
int nextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// The whole part of the base-2 logarithm: 16 gives 4, and so would 17. Meant for v of at least 1.
int ilog2(int v) {
  int r = 0;
  while ((1 << (r + 1)) <= v) ++r;
  return r;
}

Tiling makeTiling(const NavGeometry& g, const NavBakeSettings& s) {
  Tiling t;
  rcConfig& c = t.cfg;
  float across = std::max(g.max.x - g.min.x, g.max.z - g.min.z);
  // Cells grow with the scene so that its longer side never takes more than maxCellsAcross of
  // them: 2000 units across with a limit of 4000 makes cells of at least 0.5, even if 0.3 was
  // asked for.
  c.cs = std::max(s.cellSize, across / static_cast<float>(std::max(1, s.maxCellsAcross)));
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentMaxSlope;
  // Sizes in whole cells, each rounded to the strict side: headroom and clearance up, climb down.
  // With cells 0.2 high a climb of 0.5 is 2.5 cells and becomes 2; with cells 0.3 wide a radius of
  // 0.5 becomes 2.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(s.edgeMaxLength / c.cs);
  c.maxSimplificationError = s.edgeMaxError;
  // The settings give the side of a square in cells, Recast wants its area: a size of 8 becomes 64
  // cells.
  c.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  c.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.tileSize = s.tileSize;
  // Erosion eats walkableRadius cells inward from the edge of the voxel grid, so the border must
  // be wider than that or neighbouring tiles would not meet. With a radius of 2 the border is 5,
  // and a tile of 64 cells is voxelised as 74 x 74.
  c.borderSize = c.walkableRadius + 3;
  c.width = c.tileSize + c.borderSize * 2;
  c.height = c.tileSize + c.borderSize * 2;
  // Below 0.9 cells the detail mesh takes no extra height samples inside the polygons; 0 is how
  // Recast is told so.
  c.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : c.cs * s.detailSampleDistance;
  c.detailSampleMaxError = c.ch * s.detailSampleMaxError;

  // The grid is aligned to whole cells of the world, so that a floor at a whole number of cell heights
  // (the usual ground at 0) is baked at its height.
  t.orig[0] = std::floor(g.min.x / c.cs) * c.cs;
  // A hair above the boundary, so that rounding does not lift a floor lying on it by a whole cell.
  t.orig[1] = std::floor(g.min.y / c.ch) * c.ch + c.ch * 0.01f;
  t.orig[2] = std::floor(g.min.z / c.cs) * c.cs;
  t.top = g.max.y + s.agentHeight;
  t.tileWorld = static_cast<float>(c.tileSize) * c.cs;
  t.partition = s.partition;
  // At least one tile each way, so that geometry with no extent along an axis still gets a grid.
  t.tilesX = std::max(1, static_cast<int>(std::ceil((g.max.x - t.orig[0]) / t.tileWorld)));
  t.tilesZ = std::max(1, static_cast<int>(std::ceil((g.max.z - t.orig[2]) / t.tileWorld)));

  t.trianglesOf.resize(static_cast<size_t>(t.tilesX) * static_cast<size_t>(t.tilesZ));
  float border = static_cast<float>(c.borderSize) * c.cs;
  const float* v = g.vertices.data();
  for (size_t i = 0; i < g.triangleCount(); ++i) {
    // The triangle's bounds seen from above: index 0 is x, index 1 is z.
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* p = v + static_cast<size_t>(g.triangles[i * 3 + k]) * 3;
      lo[0] = std::min(lo[0], p[0]);
      hi[0] = std::max(hi[0], p[0]);
      lo[1] = std::min(lo[1], p[2]);
      hi[1] = std::max(hi[1], p[2]);
    }
    // Widening the triangle by the border finds each tile whose bordered grid it touches. With
    // tiles of 10 and a border of 1, a triangle from 9.5 to 9.8 gives floor(8.5 / 10) = 0 and
    // floor(10.8 / 10) = 1, so both tiles get it. The clamps keep the indexes inside the grid.
    int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - border - t.orig[0]) / t.tileWorld)));
    int x1 = std::min(t.tilesX - 1, static_cast<int>(std::floor((hi[0] + border - t.orig[0]) / t.tileWorld)));
    int z0 = std::max(0, static_cast<int>(std::floor((lo[1] - border - t.orig[2]) / t.tileWorld)));
    int z1 = std::min(t.tilesZ - 1, static_cast<int>(std::floor((hi[1] + border - t.orig[2]) / t.tileWorld)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        t.trianglesOf[static_cast<size_t>(z) * t.tilesX + x].push_back(static_cast<int>(i));
  }
  return t;
}

// One tile: voxelise, filter what a walker cannot stand on, carve the clearance, and turn the rest into
// polygons. Returns the tile's data (empty when nothing in it is walkable); `error` says what failed.
DtTileData buildTile(const NavGeometry& g, const Tiling& t, int tx, int tz, int& polygons, std::string& error) {
  const std::vector<int>& tris = t.trianglesOf[static_cast<size_t>(tz) * t.tilesX + tx];
  // No data and no error: the caller counts such a tile neither as built nor as failed.
  if (tris.empty()) return {};
  // Logging and timers are off, and the context belongs to this call, so threads share none.
  rcContext ctx(false);
  // A copy, because the bounds differ per tile while `t` is read by all the threads at once.
  rcConfig cfg = t.cfg;
  // The grid starts one border before the tile's own corner. cfg.width already counts both
  // borders, so the far side comes out one border past the tile.
  cfg.bmin[0] = t.orig[0] + static_cast<float>(tx) * t.tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[1] = t.orig[1];
  cfg.bmin[2] = t.orig[2] + static_cast<float>(tz) * t.tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] = cfg.bmin[0] + static_cast<float>(cfg.width) * cfg.cs;
  cfg.bmax[1] = t.top;
  cfg.bmax[2] = cfg.bmin[2] + static_cast<float>(cfg.height) * cfg.cs;

  // Only the triangle list is cut down to the tile; its indexes still point into the whole vertex
  // array, which is why nv is the full count.
  std::vector<int> local(tris.size() * 3);
  for (size_t i = 0; i < tris.size(); ++i)
    for (int k = 0; k < 3; ++k) local[i * 3 + k] = g.triangles[static_cast<size_t>(tris[i]) * 3 + k];
  const int nv = static_cast<int>(g.vertices.size() / 3);
  const int nt = static_cast<int>(tris.size());
  // Everything starts as unwalkable; the marking below only raises triangles that are flat enough.
  std::vector<unsigned char> areas(tris.size(), RC_NULL_AREA);

  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "could not make a heightfield";
    return {};
  }
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), nv, local.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nv, local.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
    error = "could not rasterise the geometry";
    return {};
  }
  // This filter comes first because it makes low obstacles such as kerbs walkable again, and would
  // undo the verdicts of the two after it. Those then drop ledges and places without headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    error = "could not compact the heightfield";
    return {};
  }
  // The compact field holds all that the later steps need, so the larger one is freed early;
  // several threads may each be holding one.
  solid.reset();
  // Clearance is carved before the kinds of ground are marked, so that it is measured from walls
  // and drops and not from the edge of a pavement.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    error = "could not erode the walkable area";
    return {};
  }
  // The kinds of ground (roads, pavements, crossings) over what stayed walkable, in order.
  for (const NavAreaBox& a : g.areas) {
    float lo[3] = {a.min.x, a.min.y, a.min.z}, hi[3] = {a.max.x, a.max.y, a.max.z};
    // Where boxes overlap the later one wins. Spans already unwalkable stay so, so an area cannot
    // open ground that was filtered or eroded away.
    rcMarkBoxArea(&ctx, lo, hi, areaId(a.type), *chf);
  }
  // Recast's layer partition merges spans of different kinds of ground into one region (its polygons
  // all come out plain ground), so ground with kinds marked on it is cut into regions by watershed.
  const int partition = t.partition == 2 && !g.areas.empty() ? 0 : t.partition;
  bool partitioned = false;
  switch (partition) {
    case 0:
      // Watershed grows its regions from the distance field, so that has to be built first; the &&
      // skips the second step if the first fails.
      partitioned = rcBuildDistanceField(&ctx, *chf) &&
                    rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case 1:
      partitioned = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    default:
      partitioned = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
      break;
  }
  if (!partitioned) {
    error = "could not partition the walkable area";
    return {};
  }
  std::unique_ptr<rcContourSet, ContoursFree> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    error = "could not trace contours";
    return {};
  }
  if (cset->nconts == 0) return {};
  std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    error = "could not build polygons";
    return {};
  }
  std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "could not build the detail mesh";
    return {};
  }
  if (pmesh->npolys == 0) return {};
  // Ground where no roads are marked at all (a small scene, a level made in code) is open to vehicles too.
  const bool roadsMarked = std::any_of(g.areas.begin(), g.areas.end(), [](const NavAreaBox& a) {
    return a.type == NavAreaType::Road || a.type == NavAreaType::Crossing;
  });
  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->flags[i] = polyFlags(pmesh->areas[i]);
    // Polygons with no flags are passable to nobody and must not be opened by this.
    if (!roadsMarked && pmesh->flags[i]) pmesh->flags[i] |= kRoadFlag;
  }

  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  // Turned back from whole cells, so Detour gets the rounded sizes the mesh was really built with:
  // a climb of 0.5 that became 2 cells of 0.2 is packed as 0.4.
  p.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  p.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
  p.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  p.tileX = tx;
  // Detour's second tile axis is the world's z.
  p.tileY = tz;
  p.tileLayer = 0;
  // Recast has already taken the border off these bounds, so they are the tile's own.
  std::memcpy(p.bmin, pmesh->bmin, sizeof p.bmin);
  std::memcpy(p.bmax, pmesh->bmax, sizeof p.bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  // Packs copies of the arrays into one block from Detour's allocator. The Recast meshes can then
  // go, and the DtTileData returned owns the block.
  if (!dtCreateNavMeshData(&p, &data, &size)) {
    error = "could not pack the tile";
    return {};
  }
  polygons = pmesh->npolys;
  return DtTileData(data, size);
}

}  // namespace

// False only when the grid has too many tiles. Empty geometry gives true with no tiles, and single
// tiles that fail are left out and counted in `report`, so callers must look there too.
bool bakeNavTiles(const NavGeometry& geometry, const NavBakeSettings& settings, int threads, BakedTiles& out,
                  BakeReport& report, std::string& error) {
  out = BakedTiles{};
  report = BakeReport{};
  if (geometry.empty()) return true;
  Tiling t = makeTiling(geometry, settings);
  report.cellSize = t.cfg.cs;
  const int tileCount = t.tilesX * t.tilesZ;
  // Detour's tile count is a power of two here: 10 tiles round up to 16, which takes 4 bits.
  const int tileBits = ilog2(nextPow2(tileCount));
  // Tile and polygon indexes share 22 bits of a 32-bit polygon reference. At 14 bits, 16384 tiles,
  // 8 are left, or 256 polygons a tile; with 4 tile bits it is 1 << 18.
  if (tileBits > 14) {
    error = "the walkable area is too large to tile (" + std::to_string(t.tilesX) + " x " + std::to_string(t.tilesZ) +
            " tiles)";
    return false;
  }
  std::memcpy(out.params.orig, t.orig, sizeof t.orig);
  out.params.tileWidth = t.tileWorld;
  out.params.tileHeight = t.tileWorld;
  out.params.maxTiles = 1 << tileBits;
  out.params.maxPolys = 1 << (22 - tileBits);

  std::vector<DtTileData> tiles(static_cast<size_t>(tileCount));
  std::vector<int> polys(static_cast<size_t>(tileCount), 0);
  std::vector<std::string> errors(static_cast<size_t>(tileCount));
  // Workers draw the next tile from this counter, so a slow tile holds up only its own thread.
  // Each writes just the elements at its index in vectors that are never resized meanwhile, so no
  // lock is needed. With tilesX = 3, index 7 is tile (1, 2).
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < tileCount; i = next++)
      tiles[static_cast<size_t>(i)] = buildTile(geometry, t, i % t.tilesX, i / t.tilesX, polys[static_cast<size_t>(i)],
                                                errors[static_cast<size_t>(i)]);
  };
  // The calling thread is one of the n, so the pool gets n - 1. There are never more threads than
  // tiles.
  int n = std::clamp(threads, 1, tileCount);
  std::vector<std::thread> pool;
  for (int i = 1; i < n; ++i) pool.emplace_back(work);
  work();
  for (auto& th : pool) th.join();

  // Collected after the join and in index order, so neither the tile order nor firstError depends
  // on which thread finished first.
  for (int i = 0; i < tileCount; ++i) {
    const std::string& e = errors[static_cast<size_t>(i)];
    if (!e.empty()) {
      ++report.tilesFailed;
      if (report.firstError.empty())
        report.firstError = "tile " + std::to_string(i % t.tilesX) + "," + std::to_string(i / t.tilesX) + ": " + e;
    }
    if (tiles[static_cast<size_t>(i)].data) {
      ++report.tilesBuilt;
      report.polygons += polys[static_cast<size_t>(i)];
      out.tiles.push_back(std::move(tiles[static_cast<size_t>(i)]));
    }
  }
  return true;
}

// ---------------------------------------------------------------- the stored bake
//
// "HCNAVMESH" and a format number, the key, the mesh's tiling, the tile count, then each tile's size and
// bytes. Written to a temporary file that replaces the old one, so a crash never leaves half a file.

namespace {
constexpr char kMagic[8] = {'H', 'C', 'N', 'A', 'V', 'M', 'S', 'H'};
// Goes up whenever the layout changes, including that of the Detour params, which are stored as
// they lie in memory, or the way the checksum is made.
constexpr uint32_t kFormat = 1;
// FNV-1a over the tiles' bytes, so that a damaged file is never handed to Detour.
uint64_t checksum(uint64_t h, const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}
constexpr uint64_t kChecksumSeed = 1469598103934665603ull;
}  // namespace

bool saveBakedTiles(const std::string& path, uint64_t key, const BakedTiles& baked, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A failure here is not looked at; it shows up as the temporary file refusing to open.
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) {
      error = "cannot write " + tmp;
      return false;
    }
    uint32_t count = static_cast<uint32_t>(baked.tiles.size());
    f.write(kMagic, sizeof kMagic);
    f.write(reinterpret_cast<const char*>(&kFormat), sizeof kFormat);
    f.write(reinterpret_cast<const char*>(&key), sizeof key);
    f.write(reinterpret_cast<const char*>(&baked.params), sizeof baked.params);
    f.write(reinterpret_cast<const char*>(&count), sizeof count);
    uint64_t sum = kChecksumSeed;
    for (const DtTileData& t : baked.tiles) {
      int32_t size = t.size;
      f.write(reinterpret_cast<const char*>(&size), sizeof size);
      f.write(reinterpret_cast<const char*>(t.data), size);
      sum = checksum(sum, t.data, static_cast<size_t>(size));
    }
    f.write(reinterpret_cast<const char*>(&sum), sizeof sum);
    f.flush();
    // A stream that failed once stays failed, so this one test after the flush covers every write
    // above.
    if (!f) {
      error = "cannot write " + tmp;
      fs::remove(tmp, ec);
      return false;
    }
  }
  // The block above has closed the stream by now, so the finished file is what gets renamed.
  fs::rename(tmp, path, ec);
  if (ec) {
    error = "cannot replace " + path + ": " + ec.message();
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

// On false `out` holds no tiles and `error` is a phrase that the caller puts into its log line.
bool loadBakedTiles(const std::string& path, uint64_t key, BakedTiles& out, std::string& error) {
  out = BakedTiles{};
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "no stored mesh";
    return false;
  }
  char magic[sizeof kMagic];
  uint32_t format = 0, count = 0;
  uint64_t storedKey = 0;
  f.read(magic, sizeof magic);
  f.read(reinterpret_cast<char*>(&format), sizeof format);
  f.read(reinterpret_cast<char*>(&storedKey), sizeof storedKey);
  f.read(reinterpret_cast<char*>(&out.params), sizeof out.params);
  f.read(reinterpret_cast<char*>(&count), sizeof count);
  // One stream test covers all five reads, since a short file leaves it failed.
  if (!f || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || format != kFormat) {
    error = "not a stored navigation mesh";
    return false;
  }
  if (storedKey != key) {
    // NavigationWorld::bake compares against this exact text to stay quiet about an outdated
    // store; change both together.
    error = "stored for other geometry";
    return false;
  }
  if (count > static_cast<uint32_t>(out.params.maxTiles) || out.params.maxTiles <= 0) {
    error = "damaged (tile count)";
    return false;
  }
  uint64_t sum = kChecksumSeed;
  for (uint32_t i = 0; i < count; ++i) {
    int32_t size = 0;
    f.read(reinterpret_cast<char*>(&size), sizeof size);
    // Checked before allocating, so a damaged size cannot ask for more than 64 MB.
    if (!f || size <= 0 || size > (64 << 20)) {
      error = "damaged (tile size)";
      out.tiles.clear();
      return false;
    }
    // Must come from Detour's allocator, since the mesh takes the block over and frees it itself.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM));
    if (!data) {
      error = "too large to read";
      out.tiles.clear();
      return false;
    }
    // Owned before it is filled, so a truncated read still frees it.
    DtTileData tile(data, size);
    f.read(reinterpret_cast<char*>(data), size);
    if (!f) {
      error = "damaged (truncated)";
      out.tiles.clear();
      return false;
    }
    sum = checksum(sum, data, static_cast<size_t>(size));
    out.tiles.push_back(std::move(tile));
  }
  uint64_t storedSum = 0;
  f.read(reinterpret_cast<char*>(&storedSum), sizeof storedSum);
  if (!f || storedSum != sum) {
    error = "damaged (checksum)";
    out.tiles.clear();
    return false;
  }
  return true;
}

}  // namespace hc
