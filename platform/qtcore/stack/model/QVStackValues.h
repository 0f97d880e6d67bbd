// The values of stack-item parameters: their stored form, the CF form archives and settings
// dictionaries carry, the checks every value from outside passes (type, finite, range).
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>
#include <vector>

#include "QVCoreTypes.h"
#include "model/QVCoreFilterDesc.h"

// One parameter's value; which member holds it follows the parameter's type.
struct QVStackParamValue {
  double number = 0;         // float (rounded to float), int, bool (0 or 1)
  _QVVec3F vector{0, 0, 0};  // vec3; point in x and y
  QString text;              // string
  std::vector<float> path;   // path: x0, y0, x1, y1 ...
  bool operator==(const QVStackParamValue& o) const {
    return number == o.number && vector.x == o.vector.x && vector.y == o.vector.y && vector.z == o.vector.z &&
           text == o.text && path == o.path;
  }
  bool operator!=(const QVStackParamValue& o) const { return !(*this == o); }
};

namespace QVStackValues {

// The most points a path parameter holds; a longer one from outside is refused.
constexpr int kMaxPathPoints = 100000;

QString typeName(QVCoreFilterParamType type);
// A CF number of a double; of a float written as the shortest decimal that reads back as it.
CFNumberRef createNumber(double value);
CFNumberRef createFloatNumber(float value);
// The parameter's registry default.
QVStackParamValue defaultValue(const QVCoreFilterParamDesc& param);
// The CF form of a value (a new reference).
CFTypeRef createValue(const QVCoreFilterParamDesc& param, const QVStackParamValue& value);
CFTypeRef createDefaultValue(const QVCoreFilterParamDesc& param);
// Reads a CF value for the parameter into *out, clamped to its range: 0; 1005 for a value of
// another type or one that is not finite (*out untouched).
int readValue(const QVCoreFilterParamDesc& param, CFTypeRef value, QVStackParamValue* out);
// Clamps a number or vector into the parameter's range; true when it had to.
bool clamp(const QVCoreFilterParamDesc& param, QVStackParamValue& value);
// A parameter description from its CF form (registration at run time); false when it does not read.
bool readParamInfo(CFTypeRef info, QVCoreFilterParamDesc& param);

}  // namespace QVStackValues
