// Conversions of the direct key tables of the settings object: the value types of the rows
// and how each is read from and written to the store.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QPoint>
#include <QStringList>

#include <QVariant>
#include <string>

#include <cstdint>

#include "HMEmitterTypes.h"
#include "KTZSettings.h"
#include "QVExploreKey.h"

using HMDirect_Bool = bool;
using HMDirect_Int = int;
using HMDirect_BrushMode = QVBrushMode;
using HMDirect_Float = float;
using HMDirect_Bytes = QByteArray;
using HMDirect_WindowStates = Qt::WindowStates;
using HMDirect_Point = QPoint;
using HMDirect_StringList = QStringList;
using HMDirect_ExploreKey = QVExploreKey;
using HMDirect_Utf8 = std::string;
using HMDirect_String = QString;
using HMDirect_DateTime = QDateTime;

template <class T>
T HMDirectFrom(const QVariant& v);
template <>
inline bool HMDirectFrom<bool>(const QVariant& v) {
  return v.toBool();
}
template <>
inline int HMDirectFrom<int>(const QVariant& v) {
  return v.toInt();
}
template <>
inline float HMDirectFrom<float>(const QVariant& v) {
  return v.toFloat();
}
template <>
inline QByteArray HMDirectFrom<QByteArray>(const QVariant& v) {
  return v.toByteArray();
}
template <>
inline QPoint HMDirectFrom<QPoint>(const QVariant& v) {
  return v.toPoint();
}
template <>
inline QStringList HMDirectFrom<QStringList>(const QVariant& v) {
  return v.toStringList();
}
template <>
inline QVExploreKey HMDirectFrom<QVExploreKey>(const QVariant& v) {
  return QVExploreKey::fromVariant(v);
}
template <>
inline QString HMDirectFrom<QString>(const QVariant& v) {
  return v.toString();
}
// Text that is no date and time reads as an invalid one.
template <>
inline QDateTime HMDirectFrom<QDateTime>(const QVariant& v) {
  return v.toDateTime();
}
template <>
inline std::string HMDirectFrom<std::string>(const QVariant& v) {
  return v.toString().toStdString();
}
// Window-state flags are stored as a signed integer.
template <>
inline Qt::WindowStates HMDirectFrom<Qt::WindowStates>(const QVariant& v) {
  return Qt::WindowStates(v.toInt());
}
// Stored as a signed integer, so a code with the high bit set comes back from the file as a
// negative number: take its low 32 bits.
template <>
inline QVBrushMode HMDirectFrom<QVBrushMode>(const QVariant& v) {
  return QVBrushMode(uint32_t(KTZSettings::UInt64(v)));
}

inline QVariant HMDirectTo(bool value) { return value; }
inline QVariant HMDirectTo(int value) { return value; }
inline QVariant HMDirectTo(float value) { return value; }
inline QVariant HMDirectTo(const QByteArray& value) { return value; }
inline QVariant HMDirectTo(const QPoint& value) { return value; }
inline QVariant HMDirectTo(const QStringList& value) { return value; }
inline QVariant HMDirectTo(const QVExploreKey& value) { return value.toVariant(); }
inline QVariant HMDirectTo(const QString& value) { return value; }
inline QVariant HMDirectTo(const QDateTime& value) { return value; }
inline QVariant HMDirectTo(const std::string& value) { return QString::fromStdString(value); }
inline QVariant HMDirectTo(Qt::WindowStates value) { return int(value.toInt()); }
// A four-character code is stored as the signed integer with the same bits.
inline QVariant HMDirectTo(QVBrushMode value) { return int(uint32_t(value)); }

// Defines a direct row's getter and setter on HMSettings.
#define HM_DEFINE_DIRECT(Type, getter, setter, key, def)                                      \
  HMDirect_##Type HMSettings::getter() const {                                                \
    return HMDirectFrom<HMDirect_##Type>(directValue(key, HMDirectTo(HMDirect_##Type(def)))); \
  }                                                                                           \
  void HMSettings::setter(HMDirect_##Type value) { setDirectValue(key, HMDirectTo(value)); }
