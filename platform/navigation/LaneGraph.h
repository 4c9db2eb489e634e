#pragma once
// The lanes traffic drives on, made from the road boxes the content marks (`NavArea` road boxes): each
// road is cut at the junctions where another road crosses it, and each stretch between carries two lanes,
// one each way, on the right-hand side of the road for their heading (a one-way road carries both its lanes
// the one way). Through each junction, connectors join every lane that comes in to the lanes going out
// straight on, to the left and to the right (never back the way it came); at a road's open end the two
// lanes are joined by a turn round. Connectors are lanes too: a car follows one lane after another.
//
// Two connectors of one junction conflict when their paths come nearer than a car's width or they end on
// the same lane, unless they come from the same lane (then the cars queue on it): a car waits to enter a
// junction while a conflicting connector is taken.
#include <cstdint>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

namespace hc {

struct LaneRoad {
  glm::vec3 min{0.0f}, max{0.0f};  // the road's box; it runs along its longer side
  // 0 both ways; +1 one way towards the larger coordinate along its length; -1 the other way.
  int oneWay = 0;
};

struct LaneGraphSettings {
  float laneOffset = 0.22f;  // a lane's centre from the road's middle, as a share of the road's width
  float turnSpeed = 5.0f;    // units per second through a turn
  float conflictGap = 2.2f;  // connectors nearer than this conflict
  int curveSteps = 8;        // segments a turning connector is drawn with
};

class LaneGraph {
 public:
  enum class Turn : uint8_t { None, Straight, Left, Right, Back };

  struct Lane {
    std::vector<glm::vec3> points;  // the lane's centre line
    std::vector<float> at;          // distance along the lane at each point
    float length = 0.0f;
    std::vector<int> next;  // the lanes that carry on from its end
    int road = -1;          // the road of a road lane; -1 for a connector
    int junction = -1;      // the junction a connector crosses; -1 for a road lane
    int slot = -1;          // a connector's place among its junction's connectors
    int from = -1;          // a connector's lane in; -1 for a road lane
    int twin = -1;          // the lane beside it on the same stretch the other way; -1 none
    Turn turn = Turn::None;
    float speedLimit = 1e9f;  // units per second (turns are slower)
    uint64_t conflicts = 0;   // a connector's conflicting slots in its junction
  };
  struct Junction {
    glm::vec3 min{0.0f}, max{0.0f};
    std::vector<int> connectors;
  };

  LaneGraph() = default;
  LaneGraph(const std::vector<LaneRoad>& roads, const LaneGraphSettings& settings = {});

  bool empty() const { return lanes_.empty(); }
  const std::vector<Lane>& lanes() const { return lanes_; }
  const Lane& lane(int i) const { return lanes_[static_cast<size_t>(i)]; }
  const std::vector<Junction>& junctions() const { return junctions_; }
  const LaneGraphSettings& settings() const { return settings_; }

  glm::vec3 pointAt(int lane, float s) const;
  glm::vec3 directionAt(int lane, float s) const;  // along the lane, flat, unit length

  struct Place {
    int lane = -1;
    float s = 0.0f;         // distance along it
    float distance = 1e9f;  // from the point asked about
  };
  // The nearest point of a road lane (connectors are not looked at); with a heading, lanes that run
  // against it by more than a right angle are passed over unless nothing else is near.
  Place nearest(glm::vec3 p) const;
  Place nearest(glm::vec3 p, glm::vec3 heading) const;

  // The lanes from the end of `from` to the road lane nearest `to` (the last in the list), shortest first;
  // `endS` is where on the last lane `to` is nearest. Empty when `to` is on `from` ahead of `fromS`, or cannot
  // be reached.
  std::vector<int> route(int from, float fromS, glm::vec3 to, float* endS = nullptr) const;

  // The lane that carries straight on from the end of `lane` (else the first that carries on), or -1.
  int straightOn(int lane) const;

 private:
  void addLane(Lane lane);
  Place nearestAmong(glm::vec3 p, const glm::vec3* heading) const;

  LaneGraphSettings settings_;
  std::vector<Lane> lanes_;
  std::vector<Junction> junctions_;
  // Road lanes in a coarse grid of cells, for `nearest`.
  struct Cell {
    std::vector<int> lanes;
  };
  float cell_ = 50.0f;
  glm::vec3 origin_{0.0f};
  int cellsX_ = 0, cellsZ_ = 0;
  std::vector<Cell> cells_;
  // The route search's own room, kept from one search to the next (searches run one at a time).
  mutable std::vector<float> scratchCost_;
  mutable std::vector<int> scratchPrev_;
  mutable std::vector<std::pair<float, int>> scratchHeap_;
};

}  // namespace hc
