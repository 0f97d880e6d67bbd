// Stack items: typed parameters over the registry's descriptions, and their settings form.
#include "QVCoreStackItem.h"

#include <algorithm>
#include <cmath>

#include "QVLog.h"
#include "QVQtCF.h"
#include "model/QVCoreFilterDesc.h"
#include "model/QVStackValues.h"

// Stores the parameter values of one filter item, typed and ordered by its description. fValues,
// fDefaults and fStrings run parallel to the description's params, so an index from indexOf fits
// all of them. The typed setters, the resets and loadInfo all write through store, which clamps,
// detects a real change and drops the cached string. Without a description there are no values,
// indexOf answers -1, and the getters fall back to zero, null or empty. Dictionary keys the
// description does not know are kept in fUnknown and written out again by createInfo.
QVCoreStackItem::QVCoreStackItem(const QString& classID, const QVCoreFilterDesc* desc)
    : fClassID(classID), fDesc(desc) {
  const size_t count = desc ? desc->params.size() : 0;
  fValues.reserve(count);
  for (size_t i = 0; i < count; ++i) fValues.push_back(QVStackValues::defaultValue(desc->params[i]));
  fDefaults = fValues;
  fStrings.assign(count, nullptr);
}

QVCoreStackItem::QVCoreStackItem(const QVCoreStackItem& other)
    : CBaseCore(),
      fClassID(other.fClassID),
      fDesc(other.fDesc),
      fValues(other.fValues),
      fDefaults(other.fDefaults),
      fStrings(other.fValues.size(), nullptr),
      fUnknown(other.fUnknown ? CFDictionaryCreateMutableCopy(nullptr, 0, other.fUnknown) : nullptr) {}

// The description is only borrowed and must outlive the item.
QVCoreStackItem::~QVCoreStackItem() {
  for (CFStringRef text : fStrings)
    if (text) CFRelease(text);
  if (fUnknown) CFRelease(fUnknown);
}

QVCoreStackItem* QVCoreStackItem::createCopy() const { return new QVCoreStackItem(*this); }

CFDictionaryRef QVCoreStackItem::filterInfo() const { return fDesc ? fDesc->info : nullptr; }

// Answers -1 for a null key, a key that is no string, or a missing description, so callers can
// test the index alone before they use fDesc.
int QVCoreStackItem::indexOf(CFStringRef key) const {
  if (!fDesc || !key || CFGetTypeID(key) != CFStringGetTypeID()) return -1;
  return fDesc->indexOf(QVQtCF::toQString(key));
}

CFDictionaryRef QVCoreStackItem::paramInfoWithKey(CFStringRef key) const {
  const int index = indexOf(key);
  return index < 0 ? nullptr : fDesc->params[size_t(index)].info;
}

namespace {
// The index is tested first, so a null description is never read: without one the index is -1.
bool IsType(const QVCoreFilterDesc* desc, int index, QVCoreFilterParamType type) {
  return index >= 0 && desc->params[size_t(index)].type == type;
}
}  // namespace

// Reads float and integer parameters; a boolean parameter gives 0 here, unlike in paramInt.
float QVCoreStackItem::paramFloat(CFStringRef key) const {
  const int index = indexOf(key);
  if (index < 0) return 0.0f;
  const QVCoreFilterParamType type = fDesc->params[size_t(index)].type;
  return (type == QVCoreFilterParamType::kFloat || type == QVCoreFilterParamType::kInt)
             ? float(fValues[size_t(index)].number)
             : 0.0f;
}

int QVCoreStackItem::paramInt(CFStringRef key) const {
  const int index = indexOf(key);
  if (index < 0) return 0;
  const QVCoreFilterParamType type = fDesc->params[size_t(index)].type;
  if (type == QVCoreFilterParamType::kInt || type == QVCoreFilterParamType::kBool)
    return int(fValues[size_t(index)].number);
  // Rounds to the nearest integer with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (type == QVCoreFilterParamType::kFloat) return int(std::lround(fValues[size_t(index)].number));
  return 0;
}

bool QVCoreStackItem::paramBool(CFStringRef key) const {
  const int index = indexOf(key);
  if (index < 0) return false;
  const QVCoreFilterParamType type = fDesc->params[size_t(index)].type;
  return (type == QVCoreFilterParamType::kBool || type == QVCoreFilterParamType::kInt) &&
         fValues[size_t(index)].number != 0;
}

// The CFString is made on the first request and kept by the item. The caller does not own it and
// must retain it to use it past the next change of this parameter, since store releases it.
CFStringRef QVCoreStackItem::paramCFString(CFStringRef key) const {
  const int index = indexOf(key);
  if (!IsType(fDesc, index, QVCoreFilterParamType::kString)) return nullptr;
  CFStringRef& text = fStrings[size_t(index)];
  if (!text) text = QVQtCF::createString(fValues[size_t(index)].text);
  return text;
}

_QVVec3F QVCoreStackItem::paramQVVec3F(CFStringRef key) const {
  const int index = indexOf(key);
  return IsType(fDesc, index, QVCoreFilterParamType::kVec3) ? fValues[size_t(index)].vector : _QVVec3F{0, 0, 0};
}

_QVPointF QVCoreStackItem::paramQVPointF(CFStringRef key) const {
  const int index = indexOf(key);
  if (!IsType(fDesc, index, QVCoreFilterParamType::kPoint)) return _QVPointF{0, 0};
  // A point lives in the x and y of the vector slot; setParamQVPointF sets z to 0.
  return _QVPointF{fValues[size_t(index)].vector.x, fValues[size_t(index)].vector.y};
}

std::vector<float> QVCoreStackItem::paramPath(CFStringRef key) const {
  const int index = indexOf(key);
  return IsType(fDesc, index, QVCoreFilterParamType::kPath) ? fValues[size_t(index)].path : std::vector<float>();
}

// The index must be valid. The value is clamped before it is compared, so if a slot holds 100 and
// 150 is clamped to 100, nothing changes and the answer is false.
bool QVCoreStackItem::store(int index, const QVStackParamValue& value) {
  QVStackParamValue clamped = value;
  QVStackValues::clamp(fDesc->params[size_t(index)], clamped);
  QVStackParamValue& slot = fValues[size_t(index)];
  if (slot == clamped) return false;
  slot = clamped;
  // The cached CFString belongs to the old text, so paramCFString has to build a new one.
  if (CFStringRef& text = fStrings[size_t(index)]) {
    CFRelease(text);
    text = nullptr;
  }
  return true;
}

// False means either refused or unchanged; setParamValue tells the two apart.
bool QVCoreStackItem::setParamFloat(CFStringRef key, float value) {
  const int index = indexOf(key);
  if (index < 0) return false;
  const QVCoreFilterParamType type = fDesc->params[size_t(index)].type;
  if (type != QVCoreFilterParamType::kFloat && type != QVCoreFilterParamType::kInt) return false;
  // Comes before the rounding, as std::lround has no defined result for NaN or infinity.
  if (!std::isfinite(value)) {
    QV_LOG_EVENT(1005);
    return false;
  }
  // Starts from the current value, so only the number can differ when store compares. The other
  // setters do the same.
  QVStackParamValue v = fValues[size_t(index)];
  v.number = type == QVCoreFilterParamType::kInt ? double(std::lround(value)) : double(value);
  return store(index, v);
}

bool QVCoreStackItem::setParamInt(CFStringRef key, int value) {
  const int index = indexOf(key);
  if (index < 0) return false;
  const QVCoreFilterParamType type = fDesc->params[size_t(index)].type;
  if (type == QVCoreFilterParamType::kBool) return setParamBool(key, value != 0);
  if (type != QVCoreFilterParamType::kInt && type != QVCoreFilterParamType::kFloat) return false;
  QVStackParamValue v = fValues[size_t(index)];
  // Goes through float so that the stored number is the one setParamFloat would store: 16777217
  // becomes 16777216 in both.
  v.number = type == QVCoreFilterParamType::kFloat ? double(float(value)) : double(value);
  return store(index, v);
}

bool QVCoreStackItem::setParamBool(CFStringRef key, bool value) {
  const int index = indexOf(key);
  if (!IsType(fDesc, index, QVCoreFilterParamType::kBool)) return false;
  QVStackParamValue v = fValues[size_t(index)];
  v.number = value ? 1 : 0;
  return store(index, v);
}

bool QVCoreStackItem::setParamCFString(CFStringRef key, CFStringRef value) {
  const int index = indexOf(key);
  if (!IsType(fDesc, index, QVCoreFilterParamType::kString)) return false;
  // A null value passes this check and goes on to the conversion; an object of another type is
  // refused.
  if (value && CFGetTypeID(value) != CFStringGetTypeID()) return false;
  QVStackParamValue v = fValues[size_t(index)];
  v.text = QVQtCF::toQString(value);
  return store(index, v);
}

bool QVCoreStackItem::setParamQVVec3F(CFStringRef key, _QVVec3F value) {
  const int index = indexOf(key);
  if (!IsType(fDesc, index, QVCoreFilterParamType::kVec3)) return false;
  if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
    QV_LOG_EVENT(1005);
    return false;
  }
  QVStackParamValue v = fValues[size_t(index)];
  v.vector = value;
  return store(index, v);
}

bool QVCoreStackItem::setParamQVPointF(CFStringRef key, _QVPointF value) {
  const int index = indexOf(key);
  if (!IsType(fDesc, index, QVCoreFilterParamType::kPoint)) return false;
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
    QV_LOG_EVENT(1005);
    return false;
  }
  QVStackParamValue v = fValues[size_t(index)];
  v.vector = {value.x, value.y, 0.0f};
  return store(index, v);
}

bool QVCoreStackItem::setParamPath(CFStringRef key, const std::vector<float>& points) {
  const int index = indexOf(key);
  if (!IsType(fDesc, index, QVCoreFilterParamType::kPath)) return false;
  const bool finite = std::all_of(points.begin(), points.end(), [](float v) { return std::isfinite(v); });
  // The path is a flat list of number pairs, so 5 numbers are refused and the limit is twice
  // kMaxPathPoints. An empty path is accepted.
  if (points.size() % 2 != 0 || points.size() > 2 * size_t(QVStackValues::kMaxPathPoints) || !finite) {
    QV_LOG_EVENT(1005);
    return false;
  }
  QVStackParamValue v = fValues[size_t(index)];
  v.path = points;
  return store(index, v);
}

// An unknown key answers 1016 and a bad value the reader's error, both with *changed false. A 0
// with *changed false means the item already held that value.
int QVCoreStackItem::setParamValue(CFStringRef key, CFTypeRef value, bool* changed) {
  if (changed) *changed = false;
  const int index = indexOf(key);
  if (index < 0) return 1016;
  QVStackParamValue read;
  // Reads into a fresh value, so a refused one leaves the item as it was.
  if (int err = QVStackValues::readValue(fDesc->params[size_t(index)], value, &read)) {
    QVLogUTF8("QVCoreStackItem: %s of %s: a value of the wrong type or not finite is refused (%d)",
              qPrintable(fDesc->params[size_t(index)].name), qPrintable(fClassID), err);
    return err;
  }
  const bool did = store(index, read);
  if (changed) *changed = did;
  return 0;
}

// The caller owns the result; an unknown key gives null.
CFTypeRef QVCoreStackItem::createParamValue(CFStringRef key) const {
  const int index = indexOf(key);
  return index < 0 ? nullptr : QVStackValues::createValue(fDesc->params[size_t(index)], fValues[size_t(index)]);
}

bool QVCoreStackItem::resetKey(CFStringRef key) {
  const int index = indexOf(key);
  return index >= 0 && store(index, fDefaults[size_t(index)]);
}

void QVCoreStackItem::reset() {
  for (size_t i = 0; i < fValues.size(); ++i) store(int(i), fDefaults[i]);
  // The kept keys go as well, since isDefault is false while there are any.
  if (fUnknown) {
    CFRelease(fUnknown);
    fUnknown = nullptr;
  }
}

// The value still belongs to the item: a caller that keeps it past a later setKeptValue, reset or
// loadInfo must retain it.
CFTypeRef QVCoreStackItem::keptValue(CFStringRef key) const {
  return fUnknown && key ? CFDictionaryGetValue(fUnknown, key) : nullptr;
}

void QVCoreStackItem::setKeptValue(CFStringRef key, CFTypeRef value) {
  // Keys of real parameters are refused, because createInfo writes the parameters over the kept
  // keys and such an entry would be lost.
  if (!key || indexOf(key) >= 0) return;
  if (!value) {
    if (!fUnknown) return;
    CFDictionaryRemoveValue(fUnknown, key);
    // An empty dictionary is dropped, because isDefault takes a non-null fUnknown as a difference.
    if (CFDictionaryGetCount(fUnknown) == 0) {
      CFRelease(fUnknown);
      fUnknown = nullptr;
    }
    return;
  }
  if (!fUnknown)
    fUnknown = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(fUnknown, key, value);
}

bool QVCoreStackItem::isDefault() const { return fValues == fDefaults && !fUnknown; }

// Moves the default, and moves the value along if it still equals the old default. With default 0,
// a new default of 5 turns a value of 0 into 5 but leaves 3 alone. True means the default was
// accepted, not that the value changed.
bool QVCoreStackItem::setParamDefaultFloat(CFStringRef key, float value) {
  const int index = indexOf(key);
  if (!IsType(fDesc, index, QVCoreFilterParamType::kFloat) || !std::isfinite(value)) return false;
  QVStackParamValue v = fDefaults[size_t(index)];
  v.number = double(float(value));
  QVStackValues::clamp(fDesc->params[size_t(index)], v);
  // Has to be worked out before the default is overwritten on the next line.
  const bool follows = fValues[size_t(index)] == fDefaults[size_t(index)];
  fDefaults[size_t(index)] = v;
  if (follows) store(index, v);
  return true;
}

// Writes each parameter, also those at their default. The caller owns the result.
CFDictionaryRef QVCoreStackItem::createInfo() const {
  CFMutableDictionaryRef info = fUnknown ? CFDictionaryCreateMutableCopy(nullptr, 0, fUnknown)
                                         : CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                                     &kCFTypeDictionaryValueCallBacks);
  for (size_t i = 0; i < fValues.size(); ++i) {
    CFTypeRef value = QVStackValues::createValue(fDesc->params[i], fValues[i]);
    CFDictionarySetValue(info, fDesc->params[i].cfName, value);
    // The dictionary has retained the value, so the reference from createValue is given back.
    CFRelease(value);
  }
  return info;
}

// Parses into the caller's vector and leaves the item alone, which lets checkInfo and loadInfo
// share it. On success the caller owns *unknown, which is null if there were no unknown keys; on
// failure it is released and null.
int QVCoreStackItem::read(CFDictionaryRef info, std::vector<QVStackParamValue>& values,
                          CFMutableDictionaryRef* unknown) const {
  // Keys missing from the dictionary end up at their defaults, not at the current values: with
  // default 10 and current 40, a dictionary without the key gives 10. A null dictionary gives all
  // defaults.
  values = fDefaults;
  if (unknown) *unknown = nullptr;
  if (!info) return 0;
  if (CFGetTypeID(info) != CFDictionaryGetTypeID()) {
    QVLogUTF8("QVCoreStackItem: the settings of %s are no dictionary (1005)", qPrintable(fClassID));
    return 1005;
  }
  const CFIndex count = CFDictionaryGetCount(info);
  std::vector<const void*> keys(static_cast<size_t>(count)), entries(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(info, keys.data(), entries.data());
  for (CFIndex i = 0; i < count; ++i) {
    CFTypeRef key = keys[size_t(i)];
    const int index = (key && CFGetTypeID(key) == CFStringGetTypeID()) ? indexOf(static_cast<CFStringRef>(key)) : -1;
    // An unknown key is no error: it is kept if the caller asked for it and otherwise skipped.
    if (index < 0) {
      if (unknown) {
        if (!*unknown)
          *unknown =
              CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
        CFDictionarySetValue(*unknown, key, entries[size_t(i)]);
      }
      continue;
    }
    if (QVStackValues::readValue(fDesc->params[size_t(index)], entries[size_t(i)], &values[size_t(index)]) != 0) {
      QVLogUTF8(
          "QVCoreStackItem: %s of %s has a value of the wrong type or not finite; the settings are refused "
          "(1005)",
          qPrintable(fDesc->params[size_t(index)].name), qPrintable(fClassID));
      if (unknown && *unknown) {
        CFRelease(*unknown);
        *unknown = nullptr;
      }
      return 1005;
    }
  }
  return 0;
}

int QVCoreStackItem::checkInfo(CFDictionaryRef info) const {
  std::vector<QVStackParamValue> values;
  return read(info, values, nullptr);
}

int QVCoreStackItem::loadInfo(CFDictionaryRef info) {
  std::vector<QVStackParamValue> values;
  CFMutableDictionaryRef unknown = nullptr;
  // Nothing has been stored yet, so refused settings leave the item unchanged.
  if (int err = read(info, values, &unknown)) return err;
  // store rather than a plain assignment, so that values are clamped and outdated cached strings
  // released.
  for (size_t i = 0; i < values.size(); ++i) store(int(i), values[i]);
  // The old kept keys are replaced, not merged with the new ones.
  if (fUnknown) CFRelease(fUnknown);
  fUnknown = unknown;
  return 0;
}

// Compares with the full form from createInfo, kept keys included. A dictionary that leaves out a
// parameter is therefore unequal, even if that parameter is at its default.
bool QVCoreStackItem::compareInfo(CFDictionaryRef info) const {
  if (!info) return false;
  QVQtCF::Ref<CFDictionaryRef> mine(createInfo());
  return CFEqual(mine.get(), info);
}
