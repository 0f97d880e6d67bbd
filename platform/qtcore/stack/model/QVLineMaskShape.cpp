// A line mask's shape: its outline and its stored form.
#include "QVLineMaskShape.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>

#include <algorithm>
#include <cmath>

#include "QVQtCF.h"

namespace {
// Turns a line mask's points into a painter path, its feather into a blur sigma, and the whole
// shape into a CF dictionary and back. Points are fractions of the photo, so one shape fits a grid
// of any size. The writer and the reader share these keys and store the points as one flat list:
// x, y, x, y. The reader checks types and pulls numbers into range, and leaves the caller's shape
// alone when it fails.
const CFStringRef kPointsKey = CFSTR("Points");
const CFStringRef kCurvedKey = CFSTR("Curved");
const CFStringRef kFeatherKey = CFSTR("Feather");
const CFStringRef kOpacityKey = CFSTR("Opacity");
const CFStringRef kSubtractKey = CFSTR("Subtract");
// Places a point may stand off the photo by at most (in photo widths or heights).
constexpr double kReach = 4.0;

// A non-finite number has already been written to out when this returns false, so the caller must
// drop it.
bool ReadDouble(CFTypeRef value, double& out) {
  if (!value || CFGetTypeID(value) != CFNumberGetTypeID()) return false;
  return CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &out) && std::isfinite(out);
}

void PutInt(CFMutableDictionaryRef form, CFStringRef key, int32_t value) {
  QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
  CFDictionarySetValue(form, key, number.get());
}
}  // namespace

QPainterPath QVLineMaskShape::pathIn(QSize grid) const {
  QPainterPath path;
  if (!usable() || grid.isEmpty()) return path;
  std::vector<QPointF> p;
  p.reserve(points.size());
  for (const QPointF& place : points) p.emplace_back(place.x() * grid.width(), place.y() * grid.height());
  path.moveTo(p[0]);
  const size_t n = p.size();
  // A curve needs three points; fewer are joined by straight lines.
  if (!curved || n < 3) {
    for (size_t i = 1; i < n; ++i) path.lineTo(p[i]);
  } else {
    // A closed Catmull-Rom curve through every point, as cubic pieces.
    for (size_t i = 0; i < n; ++i) {
      // Adding n before subtracting keeps the unsigned index from wrapping below zero: for i = 0
      // and n = 4 it gives 3.
      const QPointF& p0 = p[(i + n - 1) % n];
      const QPointF& p1 = p[i];
      const QPointF& p2 = p[(i + 1) % n];
      const QPointF& p3 = p[(i + 2) % n];
      // On the square (0,0), (6,0), (6,6), (0,6) the piece from (6,0) to (6,6) gets the control
      // points (7,1) and (7,5), and so bulges outwards.
      path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
  }
  path.closeSubpath();
  return path;
}

double QVLineMaskShape::sigmaIn(QSize grid) const {
  const double side = std::max(grid.width(), grid.height());
  // Feather 50 on a 4000 by 3000 grid gives 0.5 * 0.1 * 4000 = 200 pixels.
  return std::clamp(feather, 0, 100) / 100.0 * 0.1 * side;
}

// The caller owns the returned dictionary and must release it; an unusable shape or one with too
// many points gives null.
CFDictionaryRef QVLineMaskShape::createDictionary() const {
  if (!usable() || int(points.size()) > kMaxPoints) return nullptr;
  CFMutableDictionaryRef form =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  if (!form) return nullptr;
  QVQtCF::Ref<CFMutableArrayRef> list(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  for (const QPointF& place : points)
    for (double value : {place.x(), place.y()}) {
      QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
      CFArrayAppendValue(list.get(), number.get());
    }
  CFDictionarySetValue(form, kPointsKey, list.get());
  PutInt(form, kCurvedKey, curved ? 1 : 0);
  PutInt(form, kFeatherKey, std::clamp(feather, 0, 100));
  PutInt(form, kOpacityKey, std::clamp(opacity, 0, 100));
  if (subtract) PutInt(form, kSubtractKey, 1);
  return form;
}

bool QVLineMaskShape::fromDictionary(CFDictionaryRef form, QVLineMaskShape& out) {
  if (!form || CFGetTypeID(form) != CFDictionaryGetTypeID()) return false;
  CFTypeRef listForm = CFDictionaryGetValue(form, kPointsKey);
  if (!listForm || CFGetTypeID(listForm) != CFArrayGetTypeID()) return false;
  const auto* list = static_cast<CFArrayRef>(listForm);
  const CFIndex count = CFArrayGetCount(list);
  // Two numbers make a point, so the count must be even and cover two to kMaxPoints points.
  if (count % 2 != 0 || count < 4 || count > 2 * kMaxPoints) return false;
  QVLineMaskShape shape;
  for (CFIndex i = 0; i < count; i += 2) {
    double x = 0, y = 0;
    if (!ReadDouble(CFArrayGetValueAtIndex(list, i), x) || !ReadDouble(CFArrayGetValueAtIndex(list, i + 1), y))
      return false;
    shape.points.emplace_back(std::clamp(x, -kReach, kReach), std::clamp(y, -kReach, kReach));
  }
  double curved = 0, feather = 0, opacity = 100;
  // All three keys must be present; the starting values above do not stand in for a missing one.
  if (!ReadDouble(CFDictionaryGetValue(form, kCurvedKey), curved) ||
      !ReadDouble(CFDictionaryGetValue(form, kFeatherKey), feather) ||
      !ReadDouble(CFDictionaryGetValue(form, kOpacityKey), opacity))
    return false;
  shape.curved = curved != 0;
  // The fraction is dropped: 37.9 becomes 37.
  shape.feather = int(std::clamp(feather, 0.0, 100.0));
  shape.opacity = int(std::clamp(opacity, 0.0, 100.0));
  // Absent: an adding shape; present, it must be a number.
  if (CFTypeRef flag = CFDictionaryGetValue(form, kSubtractKey)) {
    double subtract = 0;
    if (!ReadDouble(flag, subtract)) return false;
    shape.subtract = subtract != 0;
  }
  out = std::move(shape);
  return true;
}
