// The liquify strokes (push, twirl, restore, pinch, bloat) as one coarse displacement field of the sensor frame:
// where each point of the warped photo reads the photo, bilinear between the field's nodes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace stackliquify {

struct Stroke {
  enum class Kind { kPush, kTwirl, kRestore, kPinch, kBloat };
  Kind kind = Kind::kPush;
  std::vector<float> path;  // x, y pairs in the sensor frame
  float radius = 0;         // sensor-frame pixels
  float strength = 1;       // 0..1
  bool operator==(const Stroke& o) const = default;
};

// Strokes a stored record may hold; those past it are left out.
constexpr size_t kMaxStrokes = 10000;

class Field {
 public:
  // The field the strokes make, in order (a restore takes back what the strokes before it made);
  // null when none of them moves anything (a radius of 0, a path of one point).
  static std::shared_ptr<const Field> make(const std::vector<Stroke>& strokes);

  // Where the warped photo's sensor-frame point (x, y) reads the photo: moved in place.
  void displace(double& x, double& y) const;
  // The displacement at a sensor-frame point (dx, dy).
  void at(double x, double y, double& dx, double& dy) const;

  double step() const { return fStep; }

 private:
  void sample(const std::vector<float>& d, double x, double y, double& dx, double& dy) const;
  void dab(const Stroke& stroke, double cx, double cy, double mx, double my);

  double fX0 = 0, fY0 = 0, fStep = 1;
  int32_t fCols = 0, fRows = 0;
  std::vector<float> fD;  // dx, dy per node, row-major
};

}  // namespace stackliquify
