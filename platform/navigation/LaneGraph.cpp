/*
 * Turns flat, axis-aligned road boxes into a directed graph of lanes and answers questions about
 * place and route on it. The constructor does all the building, in an order that matters: overlaps
 * of crossing roads become junctions, the roads are cut at them into stretches, stretches get
 * lanes, and only then can connectors and turns round join lane ends. Lanes refer to each other by
 * index in one growing list. A grid over the road lanes comes last and serves the nearest-lane
 * search, which in turn gives the route search its goal. Distances are measured in plan, ignoring
 * height.
 */
#include "platform/navigation/LaneGraph.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace hc {

namespace {

constexpr float kMinStretch = 1.0f;  // shorter stretches between junctions carry no lanes

// Drops the height, so lane lengths, headings and gaps do not change with a slope.
glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
// To the right of a heading (+x is to the right of +z).
glm::vec3 rightOf(glm::vec3 d) { return {d.z, 0.0f, -d.x}; }
// Negative when `b` points to the right of `a`: from +z (0,0,1) to +x (1,0,0) it gives 0*0 - 1*1 =
// -1.
float crossY(glm::vec3 a, glm::vec3 b) { return a.x * b.z - a.z * b.x; }

// A piece of one road between two cuts; `lo` and `hi` are coordinates along that road's axis, and
// `road` indexes the list of roads.
struct Stretch {
  int road;
  float lo, hi;
  int startJunction, endJunction;  // -1 at an open end
};

// Points of a lane every `step` along it, for measuring how near two connectors come.
std::vector<glm::vec3> dense(const LaneGraph::Lane& l, float step) {
  std::vector<glm::vec3> out;
  for (size_t i = 0; i + 1 < l.points.size(); ++i) {
    glm::vec3 a = l.points[i], b = l.points[i + 1];
    // Rounding up keeps the spacing at or below `step`: 1.2 units at a step of 0.5 make 3 pieces
    // of 0.4. The minimum of 1 keeps the start of a segment with no length.
    int n = std::max(1, static_cast<int>(std::ceil(glm::length(flat(b - a)) / step)));
    // Leaves out the segment's end, which the next segment adds as its start; the last point of
    // the lane is added after the loop.
    for (int k = 0; k < n; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
  }
  if (!l.points.empty()) out.push_back(l.points.back());
  return out;
}

}  // namespace

// Fills in the running distance at each point and the total, then appends. The new lane's index is
// the list's size before the call, so callers read that first. Appending may move the list, which
// invalidates references into it.
void LaneGraph::addLane(Lane lane) {
  lane.at.assign(lane.points.size(), 0.0f);
  for (size_t i = 1; i < lane.points.size(); ++i)
    lane.at[i] = lane.at[i - 1] + glm::length(flat(lane.points[i] - lane.points[i - 1]));
  lane.length = lane.at.empty() ? 0.0f : lane.at.back();
  lanes_.push_back(std::move(lane));
}

LaneGraph::LaneGraph(const std::vector<LaneRoad>& roads, const LaneGraphSettings& settings) : settings_(settings) {
  struct RoadInfo {
    int axis;  // 0: along x, 2: along z
    float lo, hi, mid, width, y;
    int oneWay;
    std::vector<std::pair<float, float>> cuts;  // junction extents along the road
    std::vector<int> cutJunction;
  };
  std::vector<RoadInfo> info;
  for (const LaneRoad& r : roads) {
    glm::vec3 size = r.max - r.min;
    RoadInfo ri{};
    // A road runs along its longer side; a square one counts as running along x.
    ri.axis = size.x >= size.z ? 0 : 2;
    const int c = ri.axis == 0 ? 2 : 0;
    ri.lo = r.min[ri.axis];
    ri.hi = r.max[ri.axis];
    ri.mid = (r.min[c] + r.max[c]) * 0.5f;
    ri.width = r.max[c] - r.min[c];
    ri.y = (r.min.y + r.max.y) * 0.5f;
    // Reduced to -1, 0 or 1 because it later serves as the sign of the lanes' heading.
    ri.oneWay = r.oneWay > 0 ? 1 : (r.oneWay < 0 ? -1 : 0);
    info.push_back(ri);
  }
  // Junctions: where two roads across each other overlap.
  for (size_t i = 0; i < roads.size(); ++i)
    for (size_t j = i + 1; j < roads.size(); ++j) {
      // Roads on the same axis never form a junction, even where they overlap.
      if (info[i].axis == info[j].axis) continue;
      glm::vec3 lo = glm::max(roads[i].min, roads[j].min), hi = glm::min(roads[i].max, roads[j].max);
      // Boxes that only touch share no ground and make no junction.
      if (lo.x >= hi.x || lo.z >= hi.z) continue;
      Junction jn;
      jn.min = {lo.x, std::min(info[i].y, info[j].y), lo.z};
      jn.max = {hi.x, std::max(info[i].y, info[j].y), hi.z};
      const int id = static_cast<int>(junctions_.size());
      junctions_.push_back(jn);
      for (size_t k : {i, j}) {
        RoadInfo& ri = info[k];
        // Each road keeps the overlap's extent along its own axis. `cuts` and `cutJunction` grow
        // together, so one index serves both.
        ri.cuts.push_back({lo[ri.axis], hi[ri.axis]});
        ri.cutJunction.push_back(id);
      }
    }

  // Stretches between the junctions along each road.
  std::vector<Stretch> stretches;
  for (size_t r = 0; r < info.size(); ++r) {
    RoadInfo& ri = info[r];
    // Sorts indices instead of the cuts themselves, which keeps each cut paired with its junction.
    std::vector<size_t> order(ri.cuts.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ri.cuts[a].first < ri.cuts[b].first; });
    float start = ri.lo;
    int startJ = -1;
    for (size_t k : order) {
      if (ri.cuts[k].first - start >= kMinStretch)
        stretches.push_back({static_cast<int>(r), start, ri.cuts[k].first, startJ, ri.cutJunction[k]});
      // Never moves back when junctions overlap. On a road from 0 to 100 with cuts 40-50 and
      // 45-60, the stretches are 0-40 and 60-100; the gap between the cuts is negative and is
      // skipped.
      start = std::max(start, ri.cuts[k].second);
      startJ = ri.cutJunction[k];
    }
    if (ri.hi - start >= kMinStretch) stretches.push_back({static_cast<int>(r), start, ri.hi, startJ, -1});
  }

  // Two lanes on each stretch. A lane in of a junction and a lane out of it are remembered with the
  // junction, with which way along its road it runs.
  struct End {
    int lane, road, sign;
    float side;  // how far right of the road's middle, for its heading
  };
  std::vector<std::vector<End>> ins(junctions_.size()), outs(junctions_.size());
  std::vector<std::pair<int, int>> openEnds;  // (lane ending, lane starting) to join by a turn round
  for (const Stretch& st : stretches) {
    const RoadInfo& ri = info[static_cast<size_t>(st.road)];
    // Distance of each lane's middle from the road's middle: a width of 8 with a `laneOffset` of
    // 0.25 gives 2.
    const float off = ri.width * settings_.laneOffset;
    glm::vec3 along(0.0f), across(0.0f);
    along[ri.axis] = 1.0f;
    across = rightOf(along);  // right of the + heading
    auto at = [&](float u, float side) {
      glm::vec3 p = along * u + across * side;
      // `along` and `across` only give offsets from the world axes; this moves the point onto the
      // road's own middle line.
      p[ri.axis == 0 ? 2 : 0] += ri.mid;
      p.y = ri.y;
      return p;
    };
    // Open ends leave room for the turn round inside the road.
    const float roomLo = st.startJunction < 0 && ri.oneWay == 0 ? off + 0.5f : 0.0f;
    // The half circle joining the two lanes has radius `off`, so the lanes stop that far and half
    // a unit more before the open end. One-way roads have no turn round and run to their end.
    const float roomHi = st.endJunction < 0 && ri.oneWay == 0 ? off + 0.5f : 0.0f;
    // The room for turning can leave too little of a stretch that was long enough before. It then
    // gets no lanes, and its junctions get no ends from it.
    if (st.hi - st.lo - roomLo - roomHi < kMinStretch) continue;
    struct Made {
      int lane, sign;
      float side;
    };
    std::vector<Made> made;
    auto make = [&](int sign, float side) {
      Lane l;
      l.road = st.road;
      // `side` is right of the lane's own heading.
      float a = sign > 0 ? st.lo + roomLo : st.hi - roomHi, b = sign > 0 ? st.hi - roomHi : st.lo + roomLo;
      // A lane against the axis also starts at the high end, and its side is mirrored: 2 to the
      // right of its own heading is -2 to the right of the + heading.
      float acrossPlus = sign > 0 ? side : -side;
      l.points = {at(a, acrossPlus), at(b, acrossPlus)};
      const int id = static_cast<int>(lanes_.size());
      addLane(std::move(l));
      made.push_back({id, sign, side});
      // A lane running against the axis ends at the stretch's start, so the two junctions swap
      // roles.
      const int endJ = sign > 0 ? st.endJunction : st.startJunction;
      const int startJ = sign > 0 ? st.startJunction : st.endJunction;
      if (endJ >= 0) ins[static_cast<size_t>(endJ)].push_back({id, st.road, sign, side});
      if (startJ >= 0) outs[static_cast<size_t>(startJ)].push_back({id, st.road, sign, side});
    };
    if (ri.oneWay == 0) {
      make(1, off);
      make(-1, off);
      lanes_[static_cast<size_t>(made[0].lane)].twin = made[1].lane;
      lanes_[static_cast<size_t>(made[1].lane)].twin = made[0].lane;
      // The + lane arrives at the high end and leaves by the - lane; at the low end it is the
      // other way about.
      if (st.endJunction < 0) openEnds.push_back({made[0].lane, made[1].lane});
      if (st.startJunction < 0) openEnds.push_back({made[1].lane, made[0].lane});
    } else {
      // Both lanes run the same way, so `twin` here is the neighbour alongside, not the oncoming
      // lane as on a two-way road. Nothing is added to `openEnds`, so a lane that runs to an open
      // end has no next lane.
      make(ri.oneWay, off);
      make(ri.oneWay, -off);
      lanes_[static_cast<size_t>(made[0].lane)].twin = made[1].lane;
      lanes_[static_cast<size_t>(made[1].lane)].twin = made[0].lane;
    }
  }

  // Connectors through each junction.
  for (size_t j = 0; j < junctions_.size(); ++j) {
    for (const End& in : ins[j]) {
      const Lane& li = lanes_[static_cast<size_t>(in.lane)];
      // The end point and heading are copied before the loop over `outs`, because adding a
      // connector there can move `lanes_` and leave `li` dangling.
      const glm::vec3 p0 = li.points.back();
      const glm::vec3 d1 = glm::normalize(flat(li.points.back() - li.points.front()));
      for (const End& out : outs[j]) {
        const Lane& lo = lanes_[static_cast<size_t>(out.lane)];
        const glm::vec3 p2 = lo.points.front();
        const glm::vec3 d2 = glm::normalize(flat(lo.points.back() - lo.points.front()));
        // Roads follow the axes, so this is close to 1, 0 or -1; the 0.7 limits only absorb
        // rounding.
        const float dot = glm::dot(d1, d2);
        Turn turn;
        if (dot > 0.7f) {
          // Going straight on keeps to the same side of the road, so nobody changes lane inside a
          // junction.
          if (out.road != in.road || std::abs(out.side - in.side) > 0.01f) continue;
          turn = Turn::Straight;
        } else if (dot < -0.7f) {
          continue;  // no turning back in a junction
        } else {
          turn = crossY(d1, d2) < 0.0f ? Turn::Right : Turn::Left;
          // On a road of two lanes one way, a turn goes from and to the lane on its side.
          auto outermost = [&](const std::vector<End>& ends, const End& e) {
            // Only a lane of the same road and heading can rule `e` out, so two-way roads always
            // pass. With one-way lanes at sides 2 and -2, a right turn keeps the one at 2 and a
            // left turn the one at -2.
            for (const End& o : ends)
              if (o.road == e.road && o.sign == e.sign && o.lane != e.lane) {
                bool right = turn == Turn::Right;
                if (right ? o.side > e.side : o.side < e.side) return false;
              }
            return true;
          };
          if (!outermost(ins[j], in) || !outermost(outs[j], out)) continue;
        }
        Lane c;
        c.junction = static_cast<int>(j);
        c.from = in.lane;
        c.turn = turn;
        if (turn == Turn::Straight) {
          c.points = {p0, p2};
        } else {
          // A quadratic curve through the corner where the two lanes' lines meet.
          const float denom = crossY(d1, d2);
          // Solves for the point on the first lane's line that also lies on the second's. From
          // (0,0,0) heading +z to (3,0,5) heading +x, t is -5 / -1 = 5 and the corner is (0,0,5).
          // The headings are nearly perpendicular here, so the divisor is near 1 or -1.
          const float t = crossY(p2 - p0, d2) / denom;
          const glm::vec3 p1 = p0 + d1 * t;
          const int n = std::max(2, settings_.curveSteps);
          for (int k = 0; k <= n; ++k) {
            float u = static_cast<float>(k) / static_cast<float>(n);
            c.points.push_back((1 - u) * (1 - u) * p0 + 2 * (1 - u) * u * p1 + u * u * p2);
          }
          c.speedLimit = settings_.turnSpeed;
        }
        c.next = {out.lane};
        const int id = static_cast<int>(lanes_.size());
        addLane(std::move(c));
        lanes_[static_cast<size_t>(in.lane)].next.push_back(id);
        Junction& jn = junctions_[j];
        // The position in the junction's list is also the connector's bit number in the
        // `conflicts` masks below.
        lanes_[static_cast<size_t>(id)].slot = static_cast<int>(jn.connectors.size());
        jn.connectors.push_back(id);
      }
    }
    // Which connectors conflict.
    Junction& jn = junctions_[j];
    std::vector<std::vector<glm::vec3>> pts;
    for (int c : jn.connectors) pts.push_back(dense(lanes_[static_cast<size_t>(c)], 0.5f));
    const float gap2 = settings_.conflictGap * settings_.conflictGap;
    for (size_t a = 0; a < jn.connectors.size(); ++a)
      for (size_t b = a + 1; b < jn.connectors.size(); ++b) {
        Lane& la = lanes_[static_cast<size_t>(jn.connectors[a])];
        Lane& lb = lanes_[static_cast<size_t>(jn.connectors[b])];
        // Cars from the same lane follow one another in, so their connectors need not exclude each
        // other.
        if (la.from == lb.from) continue;
        // Connectors into the same lane always conflict, whatever the distance between their
        // curves.
        bool clash = la.next == lb.next;
        for (size_t p = 0; !clash && p < pts[a].size(); ++p)
          for (size_t q = 0; q < pts[b].size(); ++q) {
            glm::vec3 d = flat(pts[a][p] - pts[b][q]);
            if (glm::dot(d, d) < gap2) {
              clash = true;
              break;
            }
          }
        // Shifting a 64-bit one by 64 or more is undefined, hence the limit. Two crossing two-way
        // roads give at most 12 connectors. Both masks are set, so the relation reads the same
        // from either side.
        if (clash && a < 64 && b < 64) {
          la.conflicts |= uint64_t(1) << b;
          lb.conflicts |= uint64_t(1) << a;
        }
      }
  }

  // Turning round at the open ends of two-way roads: half a circle from the lane in to the lane out.
  for (auto [in, out] : openEnds) {
    const glm::vec3 p0 = lanes_[static_cast<size_t>(in)].points.back();
    const glm::vec3 p2 = lanes_[static_cast<size_t>(out)].points.front();
    const glm::vec3 d1 = glm::normalize(flat(p0 - lanes_[static_cast<size_t>(in)].points.front()));
    const glm::vec3 mid = (p0 + p2) * 0.5f;
    const float radius = glm::length(flat(p2 - p0)) * 0.5f;
    // Unit vector from the centre to the incoming lane's end; the floor avoids dividing by zero
    // when both lanes share a line.
    const glm::vec3 r = (p0 - mid) / std::max(radius, 1e-3f);
    Lane c;
    c.turn = Turn::Back;
    c.from = in;
    c.speedLimit = settings_.turnSpeed * 0.6f;
    const int n = std::max(4, settings_.curveSteps);
    for (int k = 0; k <= n; ++k) {
      float a = 3.14159265f * static_cast<float>(k) / static_cast<float>(n);
      // At angle 0 this is the end of the lane in, at a quarter turn it lies one radius further on
      // along `d1`, and at half a turn it is the start of the lane out.
      c.points.push_back(mid + r * (radius * std::cos(a)) + d1 * (radius * std::sin(a)));
    }
    c.next = {out};
    const int id = static_cast<int>(lanes_.size());
    addLane(std::move(c));
    lanes_[static_cast<size_t>(in)].next.push_back(id);
  }

  // The grid of road lanes for `nearest`.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Lane& l : lanes_)
    for (const glm::vec3& p : l.points) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  // Leaves `cells_` empty, which the nearest search takes as having no lanes.
  if (lanes_.empty()) return;
  origin_ = lo;
  // The extra cell holds points on the far edge: with cells of 10 and a span of 20, a point at 20
  // falls in cell 2, so 3 cells are needed.
  cellsX_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)) + 1);
  cellsZ_ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / cell_)) + 1);
  cells_.assign(static_cast<size_t>(cellsX_ * cellsZ_), {});
  for (size_t i = 0; i < lanes_.size(); ++i) {
    const Lane& l = lanes_[i];
    // Connectors and turns round stay out of the grid, so a search never places anything on them.
    if (l.road < 0) continue;
    // Road lanes are straight, with two points along an axis, so the cells between their ends are
    // exactly those they pass through.
    glm::vec3 a = glm::min(l.points.front(), l.points.back()), b = glm::max(l.points.front(), l.points.back());
    int x0 = static_cast<int>((a.x - origin_.x) / cell_), x1 = static_cast<int>((b.x - origin_.x) / cell_);
    int z0 = static_cast<int>((a.z - origin_.z) / cell_), z1 = static_cast<int>((b.z - origin_.z) / cell_);
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) cells_[static_cast<size_t>(z * cellsX_ + x)].lanes.push_back(static_cast<int>(i));
  }
}

glm::vec3 LaneGraph::pointAt(int lane, float s) const {
  const Lane& l = this->lane(lane);
  if (s <= 0.0f) return l.points.front();
  if (s >= l.length) return l.points.back();
  // Finds the first point beyond `s`, the end of the segment holding it. With distances 0, 4, 10
  // and `s` = 7 that is index 2, and the result lies (7-4)/6 = 0.5 along the segment.
  size_t i = static_cast<size_t>(std::upper_bound(l.at.begin(), l.at.end(), s) - l.at.begin());
  i = std::clamp<size_t>(i, 1, l.points.size() - 1);
  float seg = l.at[i] - l.at[i - 1];
  float u = seg > 1e-6f ? (s - l.at[i - 1]) / seg : 0.0f;
  return l.points[i - 1] + (l.points[i] - l.points[i - 1]) * u;
}

glm::vec3 LaneGraph::directionAt(int lane, float s) const {
  const Lane& l = this->lane(lane);
  size_t i = static_cast<size_t>(std::upper_bound(l.at.begin(), l.at.end(), s) - l.at.begin());
  // Also deals with `s` outside the lane: below 0 it picks the first segment, at or past the
  // length the last.
  i = std::clamp<size_t>(i, 1, l.points.size() - 1);
  glm::vec3 d = flat(l.points[i] - l.points[i - 1]);
  float len = glm::length(d);
  return len > 1e-6f ? d / len : glm::vec3(0, 0, 1);
}

LaneGraph::Place LaneGraph::nearest(glm::vec3 p) const { return nearestAmong(p, nullptr); }
LaneGraph::Place LaneGraph::nearest(glm::vec3 p, glm::vec3 heading) const { return nearestAmong(p, &heading); }

LaneGraph::Place LaneGraph::nearestAmong(glm::vec3 p, const glm::vec3* heading) const {
  // `against` holds the nearest lane running opposite to the heading, used only if the whole grid
  // has none that suits.
  Place best, against;
  if (cells_.empty()) return best;
  const int cx = std::clamp(static_cast<int>((p.x - origin_.x) / cell_), 0, cellsX_ - 1);
  const int cz = std::clamp(static_cast<int>((p.z - origin_.z) / cell_), 0, cellsZ_ - 1);
  glm::vec3 h = heading ? flat(*heading) : glm::vec3(0.0f);
  // A zero or nearly vertical heading says nothing in plan and is ignored.
  const bool useHeading = heading && glm::length(h) > 1e-3f;
  const int most = std::max(cellsX_, cellsZ_);
  // Each pass scans the whole block again, inner cells included; repeats change nothing, since
  // only a strictly smaller distance replaces a place. While only opposing lanes turn up, the
  // block keeps growing.
  for (int ring = 1; ring <= most; ++ring) {
    for (int x = std::max(0, cx - ring); x <= std::min(cellsX_ - 1, cx + ring); ++x)
      for (int z = std::max(0, cz - ring); z <= std::min(cellsZ_ - 1, cz + ring); ++z)
        for (int li : cells_[static_cast<size_t>(z * cellsX_ + x)].lanes) {
          const Lane& l = lanes_[static_cast<size_t>(li)];
          for (size_t i = 0; i + 1 < l.points.size(); ++i) {
            glm::vec3 a = l.points[i], b = l.points[i + 1];
            glm::vec3 ab = flat(b - a);
            float len2 = glm::dot(ab, ab);
            // Projects the point onto the segment and clamps to its ends: for a segment from
            // (0,0,0) to (10,0,0) and a point (4,0,3), `u` is 0.4 and the distance 3.
            float u = len2 > 1e-9f ? std::clamp(glm::dot(flat(p - a), ab) / len2, 0.0f, 1.0f) : 0.0f;
            float d = glm::length(flat(p - (a + (b - a) * u)));
            Place here{li, l.at[i] + u * (l.at[i + 1] - l.at[i]), d};
            bool wrongWay = useHeading && glm::dot(ab, h) < 0.0f;
            Place& slot = wrongWay ? against : best;
            if (d < slot.distance) slot = here;
          }
        }
    // A ring further out can hold nothing nearer than this ring's width.
    if (best.lane >= 0 && best.distance <= cell_ * static_cast<float>(ring)) break;
  }
  if (best.lane < 0) return against;
  return best;
}

// From a connector or turn round this is the road lane it leads to. From a road lane it prefers
// the straight connector, then falls back to the first way out; -1 means the lane leads nowhere.
int LaneGraph::straightOn(int lane) const {
  const Lane& l = this->lane(lane);
  for (int n : l.next)
    if (this->lane(n).turn == Turn::Straight || this->lane(n).road >= 0) return n;
  return l.next.empty() ? -1 : l.next.front();
}

// The result leaves out `from` and ends with the goal's lane. It is empty both when the goal lies
// ahead on `from` and when no way exists, so emptiness alone does not tell which; `endS` is
// written in either case.
std::vector<int> LaneGraph::route(int from, float fromS, glm::vec3 to, float* endS) const {
  std::vector<int> out;
  Place goal = nearest(to);
  if (endS) *endS = goal.s;
  if (goal.lane < 0 || from < 0) return out;
  if (goal.lane == from && goal.s >= fromS) return out;
  // A* over the lanes, each costing its length, from the end of `from`; the straight line from a lane's end
  // to the goal never overestimates what is left.
  const size_t n = lanes_.size();
  std::vector<float>& cost = scratchCost_;
  std::vector<int>& prev = scratchPrev_;
  // The cost of a lane is the distance from the end of `from` to that lane's start, so its own
  // length is added only when leaving it or ranking it.
  cost.assign(n, std::numeric_limits<float>::infinity());
  prev.assign(n, -1);
  const glm::vec3 goalAt = pointAt(goal.lane, goal.s);
  auto guess = [&](int l) { return glm::length(flat(lane(l).points.back() - goalAt)); };
  using Item = std::pair<float, int>;
  std::vector<Item>& heap = scratchHeap_;
  heap.clear();
  auto push = [&](float f, int l) {
    heap.push_back({f, l});
    std::push_heap(heap.begin(), heap.end(), std::greater<Item>());
  };
  for (int nx : lane(from).next) {
    // What remains of `from` is the same for every route and is left out. `from` itself stays at
    // infinity, so a loop can still reach it as a goal.
    cost[static_cast<size_t>(nx)] = 0.0f;
    prev[static_cast<size_t>(nx)] = from;
    push(lane(nx).length + guess(nx), nx);
  }
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<Item>());
    auto [f, u] = heap.back();
    heap.pop_back();
    if (u == goal.lane) break;
    const float c = cost[static_cast<size_t>(u)];
    // A cheaper way to a lane pushes a second entry and leaves the first in the heap. If 90 was
    // pushed and later 80, the 90 is dropped here; the small margin absorbs rounding.
    if (f > c + lane(u).length + guess(u) + 1e-3f) continue;  // a stale entry
    const float through = c + lane(u).length;
    for (int v : lane(u).next)
      if (through < cost[static_cast<size_t>(v)]) {
        cost[static_cast<size_t>(v)] = through;
        prev[static_cast<size_t>(v)] = u;
        push(through + lane(v).length + guess(v), v);
      }
  }
  if (std::isinf(cost[static_cast<size_t>(goal.lane)])) return out;
  // Back from the goal to the lanes that leave `from` (the goal may be `from` itself, behind the car: then
  // the way comes round to it).
  int v = goal.lane;
  // The body runs before the test because the goal may be `from`: going 2, 7, 2 must give 7, 2 and
  // not stop at once.
  do {
    out.push_back(v);
    v = prev[static_cast<size_t>(v)];
  } while (v != from && v >= 0);
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace hc
