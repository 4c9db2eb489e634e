// Path queries over the baked mesh, for whatever steers itself along the mesh rather than through the
// crowd (the console's autopilot).
#include <DetourCommon.h>

#include <array>

#include "platform/navigation/DetourBridge.h"
#include "platform/navigation/NavigationWorld.h"

namespace hc {

namespace {

constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
const glm::vec3 kStartHalf{2.0f, 4.0f, 2.0f};
const glm::vec3 kEndHalf{2.0f, 4.0f, 2.0f};
const glm::vec3 kEndWideHalf{20.0f, 20.0f, 20.0f};

}  // namespace

std::vector<glm::vec3> NavigationWorld::findPath(glm::vec3 from, glm::vec3 to, NavQueryFilter kind) const {
  const Impl& w = *impl_;
  std::vector<glm::vec3> corners;
  if (!w.query) return corners;
  dtQueryFilter filter;
  setUpFilter(filter, kind);
  // Both ends on ground the filter allows: a car that strayed onto a pavement heads back to the road.
  auto nearest = [&](glm::vec3 p, glm::vec3 half, dtPolyRef& ref, float* out) {
    float c[3], h[3];
    toDt(p, c);
    toDt(half, h);
    ref = 0;
    return dtStatusSucceed(w.query->findNearestPoly(c, h, &filter, &ref, out)) && ref != 0;
  };
  dtPolyRef startRef = 0, endRef = 0;
  float s[3], e[3];
  if (!nearest(from, kStartHalf, startRef, s) && !nearest(from, kEndWideHalf, startRef, s)) return corners;
  if (!nearest(to, kEndHalf, endRef, e) && !nearest(to, kEndWideHalf, endRef, e)) return corners;
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int n = 0;
  if (dtStatusFailed(w.query->findPath(startRef, endRef, s, e, &filter, polys.data(), &n, kMaxPathPolys)) || n == 0)
    return corners;
  // A path cut short ends at the nearest point of its last polygon.
  if (polys[static_cast<size_t>(n) - 1] != endRef) {
    float nearest[3];
    if (dtStatusSucceed(w.query->closestPointOnPoly(polys[static_cast<size_t>(n) - 1], e, nearest, nullptr)))
      dtVcopy(e, nearest);
  }
  std::vector<float> straight(kMaxCorners * 3);
  int count = 0;
  if (dtStatusFailed(
          w.query->findStraightPath(s, e, polys.data(), n, straight.data(), nullptr, nullptr, &count, kMaxCorners)))
    return corners;
  corners.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) corners.push_back(toGlm(straight.data() + i * 3));
  return corners;
}

}  // namespace hc
