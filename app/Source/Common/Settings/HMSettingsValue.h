// One cached settings value: scalars are atomic, every other type sits behind the settings'
// one read-write lock and is handed out as a copy; with the conversions between a value and
// the store's variants.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <mutex>
#include <shared_mutex>

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "HMEmitterTypes.h"
#include "QVExploreKey.h"

// The lock of every non-scalar cached value of the settings.
std::shared_mutex& HMSettingsValueLock();

template <class T>
constexpr bool kHMAtomicValue = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T, bool Atomic = kHMAtomicValue<T>>
class HMCachedValue;

template <class T>
class HMCachedValue<T, true> {
 public:
  explicit HMCachedValue(T initial = T()) : fValue(initial) {}
  T get() const { return fValue.load(std::memory_order_relaxed); }
  void set(T value) { fValue.store(value, std::memory_order_relaxed); }

 private:
  std::atomic<T> fValue;
};

template <class T>
class HMCachedValue<T, false> {
 public:
  explicit HMCachedValue(T initial = T()) : fValue(std::move(initial)) {}
  T get() const {
    std::shared_lock<std::shared_mutex> lock(HMSettingsValueLock());
    return fValue;
  }
  void set(const T& value) {
    std::unique_lock<std::shared_mutex> lock(HMSettingsValueLock());
    fValue = value;
  }

 private:
  T fValue;
};

// Conversions of the read cycle (the caller converts, as QVariant does) and of the write cycle.
// Four-character codes and other enumerations: a stored integer of either sign gives the same
// low 32 bits (a code with the high bit set may have been written unsigned). Every other type
// has its own conversion below.
template <class T>
T HMFromVariant(const QVariant& v) {
  static_assert(std::is_enum_v<T>, "no conversion for this type");
  return T(uint32_t(v.toLongLong()));
}
template <>
inline bool HMFromVariant<bool>(const QVariant& v) {
  return v.toBool();
}
template <>
inline int HMFromVariant<int>(const QVariant& v) {
  return v.toInt();
}
template <>
inline uint HMFromVariant<uint>(const QVariant& v) {
  return v.toUInt();
}
template <>
inline double HMFromVariant<double>(const QVariant& v) {
  return v.toDouble();
}
template <>
inline float HMFromVariant<float>(const QVariant& v) {
  return v.toFloat();
}
template <>
inline QString HMFromVariant<QString>(const QVariant& v) {
  return v.toString();
}
template <>
inline QByteArray HMFromVariant<QByteArray>(const QVariant& v) {
  return v.toByteArray();
}
template <>
inline QColor HMFromVariant<QColor>(const QVariant& v) {
  return v.typeId() == QMetaType::QColor ? v.value<QColor>() : QColor(v.toString());
}
template <>
inline QVExploreKey HMFromVariant<QVExploreKey>(const QVariant& v) {
  return QVExploreKey::fromVariant(v);
}

// A key list travels in its byte form (HMSettings::bytesToKeyList, keyListToBytes).
template <>
QList<QVExploreKey> HMFromVariant<QList<QVExploreKey>>(const QVariant& v);

template <class T>
QVariant HMToVariant(const T& value) {
  if constexpr (std::is_enum_v<T>)
    return QVariant(int(uint32_t(value)));  // the signed integer with the code's bits
  else
    return QVariant::fromValue(value);
}
template <>
inline QVariant HMToVariant<QVExploreKey>(const QVExploreKey& value) {
  return value.toVariant();
}
template <>
QVariant HMToVariant<QList<QVExploreKey>>(const QList<QVExploreKey>& value);

// The value types of the key tables.
using HMValue_Bool = bool;
using HMValue_Int = int;
using HMValue_UInt = uint;
using HMValue_Double = double;
using HMValue_Float = float;
using HMValue_String = QString;
using HMValue_Bytes = QByteArray;
using HMValue_Color = QColor;
using HMValue_ExploreKey = QVExploreKey;
using HMValue_KeyList = QList<QVExploreKey>;
using HMValue_BrushMode = QVBrushMode;
using HMValue_PreviewContentMode = QVPreviewContentMode;
using HMValue_ScrollingOption = HMScrollingControlsOption;
