// Parameter values: CF forms, type and range checks.
#include "model/QVStackValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "QVQtCF.h"

namespace QVStackValues {

namespace {

// Null is tested first because CFGetTypeID() must not be handed one; the dictionary lookups below
// pass null for a missing key.
bool IsBoolean(CFTypeRef value) { return value && CFGetTypeID(value) == CFBooleanGetTypeID(); }
bool IsNumber(CFTypeRef value) { return value && CFGetTypeID(value) == CFNumberGetTypeID(); }

bool ReadDouble(CFTypeRef value, double* out) {
  if (!IsNumber(value)) return false;
  return CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, out);
}

// std::clamp() needs minimum <= maximum, which readParamInfo() checks before it sets ranged.
double Clamp(const QVCoreFilterParamDesc& param, double v) {
  return param.ranged ? std::clamp(v, param.minimum, param.maximum) : v;
}

// Only meaningful for the two vector types: whatever is not kVec3 counts as 2.
int VectorCount(QVCoreFilterParamType type) { return type == QVCoreFilterParamType::kVec3 ? 3 : 2; }

}  // namespace

// These words are also what readParamInfo() matches FilterParameterType against, so changing one
// changes which stored descriptions read.
QString typeName(QVCoreFilterParamType type) {
  switch (type) {
    case QVCoreFilterParamType::kFloat:
      return QStringLiteral("float");
    case QVCoreFilterParamType::kInt:
      return QStringLiteral("int");
    case QVCoreFilterParamType::kBool:
      return QStringLiteral("bool");
    case QVCoreFilterParamType::kString:
      return QStringLiteral("string");
    case QVCoreFilterParamType::kVec3:
      return QStringLiteral("vec3");
    case QVCoreFilterParamType::kPoint:
      return QStringLiteral("point");
    case QVCoreFilterParamType::kPath:
      return QStringLiteral("path");
  }
  return QString();
}

CFNumberRef createNumber(double value) { return CFNumberCreate(nullptr, kCFNumberDoubleType, &value); }

// Going through text drops the digits a plain widening would show: 0.1f widened is
// 0.10000000149..., but its shortest text is "0.1", so the number holds 0.1 and still rounds back
// to the same float.
CFNumberRef createFloatNumber(float value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double shortest = value;
  std::from_chars(text, written.ptr, shortest);
  return createNumber(shortest);
}

QVStackParamValue defaultValue(const QVCoreFilterParamDesc& param) {
  QVStackParamValue value;
  // A float default gets the rounding readValue() applies, so a default of 0.1 and a stored 0.1
  // compare equal under the exact operator==. The path is left empty.
  value.number = param.type == QVCoreFilterParamType::kFloat ? double(float(param.defaultNumber)) : param.defaultNumber;
  value.vector = param.defaultVector;
  value.text = param.defaultText;
  return value;
}

CFTypeRef createValue(const QVCoreFilterParamDesc& param, const QVStackParamValue& value) {
  switch (param.type) {
    case QVCoreFilterParamType::kFloat:
      return createFloatNumber(float(value.number));
    case QVCoreFilterParamType::kInt: {
      // The cast cuts a fraction off toward zero; values from readValue() are whole already.
      const int64_t whole = int64_t(value.number);
      return CFNumberCreate(nullptr, kCFNumberSInt64Type, &whole);
    }
    case QVCoreFilterParamType::kBool:
      // The boolean constants are shared, so one is retained to let the caller release the result
      // like a newly created value.
      return CFRetain(value.number != 0 ? kCFBooleanTrue : kCFBooleanFalse);
    case QVCoreFilterParamType::kString:
      return QVQtCF::createString(value.text);
    case QVCoreFilterParamType::kVec3:
    case QVCoreFilterParamType::kPoint: {
      const float parts[3] = {value.vector.x, value.vector.y, value.vector.z};
      CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
      // A point writes x and y only; z never reaches the stored form.
      for (int i = 0; i < VectorCount(param.type); ++i) {
        CFNumberRef number = createFloatNumber(parts[i]);
        CFArrayAppendValue(array, number);
        // The array holds its own reference, so the one from creation is given up here.
        CFRelease(number);
      }
      return array;
    }
    case QVCoreFilterParamType::kPath: {
      CFMutableArrayRef array = CFArrayCreateMutable(nullptr, CFIndex(value.path.size()), &kCFTypeArrayCallBacks);
      for (const float part : value.path) {
        CFNumberRef number = createFloatNumber(part);
        CFArrayAppendValue(array, number);
        CFRelease(number);
      }
      return array;
    }
  }
  // Reached only with a type outside the enum, as each case above returns.
  return nullptr;
}

CFTypeRef createDefaultValue(const QVCoreFilterParamDesc& param) { return createValue(param, defaultValue(param)); }

int readValue(const QVCoreFilterParamDesc& param, CFTypeRef value, QVStackParamValue* out) {
  // Filled locally and copied out at the very end, so a path refused at its last element leaves
  // *out as it was.
  QVStackParamValue read;
  switch (param.type) {
    case QVCoreFilterParamType::kFloat:
    case QVCoreFilterParamType::kInt: {
      double number = 0;
      if (IsBoolean(value) || !ReadDouble(value, &number) || !std::isfinite(number)) return 1005;
      if (param.type == QVCoreFilterParamType::kInt) {
        // Tested before clamping: for a 0..100 parameter 150 is stored as 100, but 2.5 is refused,
        // and so is 3e9, although clamping would have brought it into range.
        if (number != std::floor(number) || std::fabs(number) > 2147483647.0) return 1005;
        read.number = Clamp(param, number);
      } else {
        // Clamping comes before the rounding to float, so 1e300 becomes 1 in a 0..1 parameter;
        // without a range it turns infinite and is refused below.
        read.number = double(float(Clamp(param, number)));
        if (!std::isfinite(read.number)) return 1005;  // beyond the float range
      }
      break;
    }
    case QVCoreFilterParamType::kBool:
      if (!IsBoolean(value)) return 1005;
      read.number = CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? 1 : 0;
      break;
    case QVCoreFilterParamType::kString:
      if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return 1005;
      read.text = QVQtCF::toQString(value);
      break;
    case QVCoreFilterParamType::kVec3:
    case QVCoreFilterParamType::kPoint: {
      if (!value || CFGetTypeID(value) != CFArrayGetTypeID()) return 1005;
      CFArrayRef array = static_cast<CFArrayRef>(value);
      const int count = VectorCount(param.type);
      // The count must match exactly: three numbers are refused for a point, not cut to two.
      if (CFArrayGetCount(array) != count) return 1005;
      float parts[3] = {0, 0, 0};
      for (int i = 0; i < count; ++i) {
        double number = 0;
        CFTypeRef element = CFArrayGetValueAtIndex(array, i);
        if (IsBoolean(element) || !ReadDouble(element, &number) || !std::isfinite(number)) return 1005;
        // One minimum and maximum serve every component; a path's coordinates are treated the same
        // way.
        parts[i] = float(Clamp(param, number));
        if (!std::isfinite(parts[i])) return 1005;
      }
      read.vector = {parts[0], parts[1], parts[2]};
      break;
    }
    case QVCoreFilterParamType::kPath: {
      if (!value || CFGetTypeID(value) != CFArrayGetTypeID()) return 1005;
      CFArrayRef array = static_cast<CFArrayRef>(value);
      const CFIndex count = CFArrayGetCount(array);
      // The count is of coordinates, two to a point, so the limit is 200000 entries and an odd
      // count is refused. An empty array passes as an empty path. The check precedes reserve(),
      // which keeps an oversized array from being allocated for.
      if (count % 2 != 0 || count > 2 * CFIndex(kMaxPathPoints)) return 1005;
      read.path.reserve(size_t(count));
      for (CFIndex i = 0; i < count; ++i) {
        double number = 0;
        CFTypeRef element = CFArrayGetValueAtIndex(array, i);
        if (IsBoolean(element) || !ReadDouble(element, &number) || !std::isfinite(number)) return 1005;
        const float part = float(Clamp(param, number));
        if (!std::isfinite(part)) return 1005;
        read.path.push_back(part);
      }
      break;
    }
  }
  *out = read;
  return 0;
}

// The result comes from comparing before and after. Numbers from readValue() and defaultValue()
// are already rounded to float, so one inside the range compares equal and gives false.
bool clamp(const QVCoreFilterParamDesc& param, QVStackParamValue& value) {
  if (!param.ranged) return false;
  const QVStackParamValue before = value;
  switch (param.type) {
    case QVCoreFilterParamType::kFloat:
      value.number = double(float(Clamp(param, value.number)));
      break;
    case QVCoreFilterParamType::kInt:
      value.number = Clamp(param, value.number);
      break;
    case QVCoreFilterParamType::kVec3:
    case QVCoreFilterParamType::kPoint:
      // A point's z is set to 0, the value readValue() leaves there, so it does not make two equal
      // points differ.
      value.vector = {float(Clamp(param, value.vector.x)), float(Clamp(param, value.vector.y)),
                      param.type == QVCoreFilterParamType::kVec3 ? float(Clamp(param, value.vector.z)) : 0.0f};
      break;
    case QVCoreFilterParamType::kPath:
      for (float& part : value.path) part = float(Clamp(param, part));
      break;
    // Bools and strings have no range to apply, even when the description is marked ranged.
    default:
      break;
  }
  return value != before;
}

// Writes into param as it goes: after false it may be partly filled and should be dropped. Keys
// that are missing leave what param already held.
bool readParamInfo(CFTypeRef info, QVCoreFilterParamDesc& param) {
  if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID()) return false;
  CFDictionaryRef dict = static_cast<CFDictionaryRef>(info);
  param.name = QVQtCF::toQString(CFDictionaryGetValue(dict, CFSTR("FilterParameterName")));
  const QString type = QVQtCF::toQString(CFDictionaryGetValue(dict, CFSTR("FilterParameterType")));
  bool known = false;
  // Finds the type by running typeName() backwards; a new type has to be added to this list as
  // well as to that switch, or its descriptions are refused.
  for (QVCoreFilterParamType t :
       {QVCoreFilterParamType::kFloat, QVCoreFilterParamType::kInt, QVCoreFilterParamType::kBool,
        QVCoreFilterParamType::kString, QVCoreFilterParamType::kVec3, QVCoreFilterParamType::kPoint,
        QVCoreFilterParamType::kPath})
    if (type == typeName(t)) {
      param.type = t;
      known = true;
    }
  if (param.name.isEmpty() || !known) return false;
  CFTypeRef minimum = CFDictionaryGetValue(dict, CFSTR("FilterParameterMinimum"));
  CFTypeRef maximum = CFDictionaryGetValue(dict, CFSTR("FilterParameterMaximum"));
  if (minimum || maximum) {
    // One bound without the other fails here, since ReadDouble() refuses null. The negated
    // comparison also turns away NaN bounds, which a plain minimum > maximum test would let
    // through.
    if (!ReadDouble(minimum, &param.minimum) || !ReadDouble(maximum, &param.maximum) ||
        !(param.minimum <= param.maximum))
      return false;
    param.ranged = true;
  }
  // The step is optional: the result is ignored, and a missing one leaves param.step alone.
  ReadDouble(CFDictionaryGetValue(dict, CFSTR("FilterParameterStep")), &param.step);
  CFTypeRef def = CFDictionaryGetValue(dict, CFSTR("FilterParameterDefault"));
  if (def) {
    QVStackParamValue value;
    // Read after the type and range are set, so the default passes the same checks as any value:
    // with a range of 0..10, a default of 12 is kept as 10, while one of the wrong type refuses
    // the whole description.
    if (readValue(param, def, &value) != 0) return false;
    param.defaultNumber = value.number;
    param.defaultVector = value.vector;
    param.defaultText = value.text;
    if (!value.path.empty()) return false;  // a path starts empty
  }
  return true;
}

}  // namespace QVStackValues
