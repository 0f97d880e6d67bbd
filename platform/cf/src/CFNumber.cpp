// CFNumber (integers held as 64-bit signed values, floating point as double) with lossless
// conversion checks, and the two CFBoolean constants.
#include <CoreFoundation/CFNumber.h>

#include "CFInternal.h"

#include <QLocale>
#include <cmath>
#include <cstring>
#include <limits>

using namespace zcf;

// Implements immutable boolean and number objects. CFNumberCreate widens the caller's raw value to
// a long long or a double and records a canonical type; CFNumberGetValue converts it to the type
// asked for and reports whether the value survived. Comparison, equality and hashing work on the
// numeric value and not on the stored type, so an integer 3 and a double 3.0 are equal and share
// one hash. The value fields are const, so reading them needs no lock.
struct __CFBoolean final : Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDBoolean;
  constexpr explicit __CFBoolean(bool v) : Object(kTypeID, true), value(v) {}
  CFHashCode hashCode() const override { return value ? 1 : 0; }
  void describe(QString& out, int, bool) const override {
    out += value ? QStringLiteral("true") : QStringLiteral("false");
  }
  const bool value;
};

namespace {
// constinit makes the compiler reject runtime initialisation, so other static initialisers can use
// these objects whatever order they run in.
constinit __CFBoolean gTrue(true);
constinit __CFBoolean gFalse(false);
}  // namespace

constinit const CFBooleanRef kCFBooleanTrue = &gTrue;
constinit const CFBooleanRef kCFBooleanFalse = &gFalse;

CFTypeID CFBooleanGetTypeID(void) { return kCFTypeIDBoolean; }

Boolean CFBooleanGetValue(CFBooleanRef boolean) {
  __CFBoolean* b = cast<__CFBoolean>(boolean);
  return b && b->value;
}

struct __CFNumber final : Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDNumber;
  // The argument's type picks the representation. CFNumberCreate casts its integers to long long
  // first, because a type such as int8_t converts equally well to double and would make the call
  // ambiguous.
  constexpr __CFNumber(CFNumberType t, long long i, bool constant = false)
      : Object(kTypeID, constant), type(t), isFloat(false), intValue(i), floatValue(0) {}
  constexpr __CFNumber(CFNumberType t, double d, bool constant = false)
      : Object(kTypeID, constant), type(t), isFloat(true), intValue(0), floatValue(d) {}

  bool equalTo(const Object* other) const override;
  CFHashCode hashCode() const override;
  void describe(QString& out, int, bool) const override;

  const CFNumberType type;  // the stored (canonical) type
  // Selects the field that holds the value: floatValue when true, intValue when false. The other
  // one stays 0 and says nothing about the number.
  const bool isFloat;
  const long long intValue;
  const double floatValue;
};

namespace {

constinit __CFNumber gPositiveInfinity(kCFNumberFloat64Type, std::numeric_limits<double>::infinity(), true);
constinit __CFNumber gNegativeInfinity(kCFNumberFloat64Type, -std::numeric_limits<double>::infinity(), true);
constinit __CFNumber gNaN(kCFNumberFloat64Type, std::numeric_limits<double>::quiet_NaN(), true);

// The canonical stored type for each requested type (as sizes are on LP64 Linux).
CFNumberType canonicalType(CFNumberType t) {
  // Aliases collapse onto six fixed-size types, so CFNumberGetType can answer with another
  // constant than the one passed in: kCFNumberCFIndexType comes back as kCFNumberSInt64Type.
  // CFNumberCreate takes the 0 as its sign of an unknown type.
  switch (t) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
      return kCFNumberSInt8Type;
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
      return kCFNumberSInt16Type;
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
      return kCFNumberSInt32Type;
    case kCFNumberSInt64Type:
    case kCFNumberLongType:
    case kCFNumberLongLongType:
    case kCFNumberCFIndexType:
    case kCFNumberNSIntegerType:
      return kCFNumberSInt64Type;
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
      return kCFNumberFloat32Type;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
    case kCFNumberCGFloatType:
      return kCFNumberFloat64Type;
    default:
      return 0;
  }
}

// Succeeds only for a whole number that a long long can hold, and leaves *out untouched otherwise.
// hashCode and storeFloat use it to match doubles with integers.
bool integralDouble(double d, long long* out) {
  // 2^63 as a double; every double below it in magnitude converts without overflow.
  constexpr double kLimit = 9223372036854775808.0;
  // The range is half open, since -2^63 is a valid long long but 2^63 is one past the largest.
  // These tests must come before the cast, which is undefined for a value out of range.
  if (!std::isfinite(d) || d >= kLimit || d < -kLimit || std::trunc(d) != d) return false;
  *out = static_cast<long long>(d);
  return true;
}

// Saturating double to integer conversion used when the value does not fit.
long long clampToInt(double d, long long lo, long long hi) {
  // NaN compares false with both bounds, so it would otherwise reach the cast.
  if (std::isnan(d)) return 0;
  if (d <= static_cast<double>(lo)) return lo;
  // For a 64-bit hi the conversion rounds 2^63-1 up to 2^63, so a double that gets past this test
  // still fits the cast below.
  if (d >= static_cast<double>(hi)) return hi;
  return static_cast<long long>(d);
}

// Writes the number as a T even when it does not fit. As int8_t, the integer 300 (0x12C) keeps its
// low byte and stores 44, the double 300.0 saturates to 127, and 3.7 stores 3; all three return
// false.
template <class T>
bool storeInt(const __CFNumber* n, void* valuePtr) {
  constexpr long long lo = static_cast<long long>(std::numeric_limits<T>::min());
  constexpr long long hi = static_cast<long long>(std::numeric_limits<T>::max());
  T v;
  bool exact;
  if (n->isFloat) {
    long long whole = clampToInt(n->floatValue, lo, hi);
    v = static_cast<T>(whole);
    exact = std::isfinite(n->floatValue) && static_cast<double>(whole) == n->floatValue;
  } else {
    // Out-of-range values keep their low-order bits, like a C cast.
    v = static_cast<T>(n->intValue);
    exact = n->intValue >= lo && n->intValue <= hi;
  }
  // Copying bytes puts no alignment demand on valuePtr.
  std::memcpy(valuePtr, &v, sizeof v);
  return exact;
}

// Checks exactness by converting back. The integer 16777217 becomes 16777216 as a float, so the
// result is false; the double 0.5 survives a float, while 0.1 does not.
template <class T>
bool storeFloat(const __CFNumber* n, void* valuePtr) {
  T v;
  bool exact;
  if (n->isFloat) {
    v = static_cast<T>(n->floatValue);
    // NaN differs from itself, so without its own test it would count as a lossy conversion.
    exact = std::isnan(n->floatValue) || static_cast<double>(v) == n->floatValue;
  } else {
    v = static_cast<T>(n->intValue);
    long long back;
    // integralDouble guards the way back: 2^63-1 rounds up to 2^63 as a double, which no long long
    // can hold.
    exact = integralDouble(static_cast<double>(v), &back) && back == n->intValue;
  }
  std::memcpy(valuePtr, &v, sizeof v);
  return exact;
}

// Orders any two numbers, whatever their representation; equalTo and CFNumberCompare both rest on
// it, so equality and ordering agree.
CFComparisonResult compareNumbers(const __CFNumber* a, const __CFNumber* b) {
  auto order = [](auto x, auto y) {
    return x < y ? kCFCompareLessThan : (x > y ? kCFCompareGreaterThan : kCFCompareEqualTo);
  };
  if (!a->isFloat && !b->isFloat) return order(a->intValue, b->intValue);
  if (a->isFloat && b->isFloat) {
    // NaN equals NaN and sorts below every other value.
    bool na = std::isnan(a->floatValue), nb = std::isnan(b->floatValue);
    if (na || nb) return na && nb ? kCFCompareEqualTo : (na ? kCFCompareLessThan : kCFCompareGreaterThan);
    return order(a->floatValue, b->floatValue);
  }
  // Mixed: compare exactly, without rounding the integer.
  const __CFNumber* f = a->isFloat ? a : b;
  long long i = a->isFloat ? b->intValue : a->intValue;
  double d = f->floatValue;
  CFComparisonResult r;
  if (std::isnan(d)) {
    r = kCFCompareLessThan;
  } else if (d >= 9223372036854775808.0) {
    // Every long long lies below 2^63, so the integer's value does not matter here. Handling both
    // limits first also keeps the cast below in range.
    r = kCFCompareGreaterThan;
  } else if (d < -9223372036854775808.0) {
    r = kCFCompareLessThan;
  } else {
    // Rounding down keeps negative fractions in order: -2.5 gives -3, below the integer -2, where
    // truncation would give -2 and report equality. Comparing as integers keeps 9007199254740993
    // apart from the double 9007199254740992. When the whole parts match, the fraction decides, so
    // 2.5 is greater than 2.
    long long whole = static_cast<long long>(std::floor(d));
    if (whole != i)
      r = order(whole, i);
    else
      r = (d > static_cast<double>(whole) ? kCFCompareGreaterThan : kCFCompareEqualTo);
  }
  // r orders f against the integer; flip when a is the integer.
  if (!a->isFloat) r = static_cast<CFComparisonResult>(-r);
  return r;
}

}  // namespace

// The cast checks nothing, so other must already be known to be a CFNumber.
bool __CFNumber::equalTo(const Object* other) const {
  return compareNumbers(this, static_cast<const __CFNumber*>(other)) == kCFCompareEqualTo;
}

CFHashCode __CFNumber::hashCode() const {
  long long whole;
  if (!isFloat) return static_cast<CFHashCode>(intValue);
  // Equal numbers must hash alike, so a whole double takes the hash of its integer. This also
  // gives -0.0 and 0.0 the same hash.
  if (integralDouble(floatValue, &whole)) return static_cast<CFHashCode>(whole);
  // NaNs with different bit patterns compare equal, so they share one fixed hash.
  if (std::isnan(floatValue)) return 0x7ff8;
  uint64_t bits;
  std::memcpy(&bits, &floatValue, sizeof bits);
  // Simple fractions such as 1.5 have zeros in their low bits; the shift mixes higher bits down
  // into them.
  return static_cast<CFHashCode>(bits ^ (bits >> 29));
}

void __CFNumber::describe(QString& out, int, bool) const {
  if (!isFloat) {
    out += QString::number(intValue);
  } else if (std::isnan(floatValue)) {
    out += QStringLiteral("nan");
  } else if (std::isinf(floatValue)) {
    out += floatValue > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
  } else if (type == kCFNumberFloat32Type) {
    out += QString::number(static_cast<float>(floatValue), 'g', QLocale::FloatingPointShortest);
  } else {
    out += QString::number(floatValue, 'g', QLocale::FloatingPointShortest);
  }
}

constinit const CFNumberRef kCFNumberPositiveInfinity = &gPositiveInfinity;
constinit const CFNumberRef kCFNumberNegativeInfinity = &gNegativeInfinity;
constinit const CFNumberRef kCFNumberNaN = &gNaN;

CFTypeID CFNumberGetTypeID(void) { return kCFTypeIDNumber; }

// valuePtr must point to a complete value of theType. Each successful call makes a new object that
// the caller owns, and the allocator is ignored.
CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType theType, const void* valuePtr) {
  CFNumberType canonical = canonicalType(theType);
  if (!canonical || !valuePtr) {
    warn("CFNumberCreate", "unknown number type or NULL value");
    return nullptr;
  }
  auto load = [valuePtr](auto zero) {
    decltype(zero) v;
    std::memcpy(&v, valuePtr, sizeof v);
    return v;
  };
  switch (theType) {
    case kCFNumberSInt8Type:
      return new __CFNumber(canonical, static_cast<long long>(load(int8_t())));
    case kCFNumberCharType:
      return new __CFNumber(canonical, static_cast<long long>(load(char())));
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
      return new __CFNumber(canonical, static_cast<long long>(load(int16_t())));
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
      return new __CFNumber(canonical, static_cast<long long>(load(int32_t())));
    case kCFNumberSInt64Type:
    case kCFNumberLongLongType:
      return new __CFNumber(canonical, static_cast<long long>(load(int64_t())));
    case kCFNumberLongType:
      return new __CFNumber(canonical, static_cast<long long>(load(long())));
    case kCFNumberCFIndexType:
      return new __CFNumber(canonical, static_cast<long long>(load(CFIndex())));
    case kCFNumberNSIntegerType:
      return new __CFNumber(canonical, static_cast<long long>(load(long())));
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
      return new __CFNumber(canonical, static_cast<double>(load(float())));
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
    case kCFNumberCGFloatType:
      return new __CFNumber(canonical, load(double()));
    default:
      return nullptr;
  }
}

CFNumberType CFNumberGetType(CFNumberRef number) {
  __CFNumber* n = cast<__CFNumber>(number);
  return n ? n->type : 0;
}

// The canonical types are the only ones to cover, because CFNumberCreate stores no others. A null
// number has type 0 and therefore size 0.
CFIndex CFNumberGetByteSize(CFNumberRef number) {
  switch (CFNumberGetType(number)) {
    case kCFNumberSInt8Type:
      return 1;
    case kCFNumberSInt16Type:
      return 2;
    case kCFNumberSInt32Type:
    case kCFNumberFloat32Type:
      return 4;
    case kCFNumberSInt64Type:
    case kCFNumberFloat64Type:
      return 8;
    default:
      return 0;
  }
}

Boolean CFNumberIsFloatType(CFNumberRef number) {
  __CFNumber* n = cast<__CFNumber>(number);
  return n && n->isFloat;
}

// False has two meanings: a null argument or an unknown type writes nothing, while a lossy
// conversion has already stored its result in *valuePtr.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr) {
  __CFNumber* n = cast<__CFNumber>(number);
  if (!n || !valuePtr) return false;
  switch (theType) {
    case kCFNumberSInt8Type:
      return storeInt<int8_t>(n, valuePtr);
    case kCFNumberCharType:
      return storeInt<char>(n, valuePtr);
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
      return storeInt<int16_t>(n, valuePtr);
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
      return storeInt<int32_t>(n, valuePtr);
    case kCFNumberSInt64Type:
    case kCFNumberLongLongType:
      return storeInt<int64_t>(n, valuePtr);
    case kCFNumberLongType:
    case kCFNumberNSIntegerType:
      return storeInt<long>(n, valuePtr);
    case kCFNumberCFIndexType:
      return storeInt<CFIndex>(n, valuePtr);
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
      return storeFloat<float>(n, valuePtr);
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
    case kCFNumberCGFloatType:
      return storeFloat<double>(n, valuePtr);
    default:
      warn("CFNumberGetValue", "unknown number type");
      return false;
  }
}

CFComparisonResult CFNumberCompare(CFNumberRef number, CFNumberRef otherNumber, void*) {
  __CFNumber* a = cast<__CFNumber>(number);
  __CFNumber* b = cast<__CFNumber>(otherNumber);
  // A null sorts below a number, and two nulls are equal.
  if (!a || !b) return a ? kCFCompareGreaterThan : (b ? kCFCompareLessThan : kCFCompareEqualTo);
  return compareNumbers(a, b);
}
