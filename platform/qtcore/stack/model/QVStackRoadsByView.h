// A viewer road per requesting view, kept most recently asked first and a few at most, so that two
// views of one document never replace each other's renders.
#pragma once

#include <QString>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// Roads: a vector of (view name, owning pointer to a road); make() builds a new road.
template <class Roads, class Make>
auto& QVStackRoadForView(Roads& roads, const QString& view, Make make) {
  constexpr size_t kRoadsKept = 4;
  auto it = std::find_if(roads.begin(), roads.end(), [&](const auto& road) { return road.first == view; });
  if (it == roads.end()) {
    if (roads.size() >= kRoadsKept) roads.pop_back();
    roads.emplace(roads.begin(), view, make());
  } else if (it != roads.begin()) {
    std::rotate(roads.begin(), it, it + 1);
  }
  return *roads.front().second;
}
