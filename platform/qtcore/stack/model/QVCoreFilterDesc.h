// The registry's records: a filter's (or a bundle's own state's) parameters with their types,
// defaults and ranges in model units, the bundle kinds and groups, the white-balance presets.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "QVCoreTypes.h"

// kPath: a list of points (x, y pairs; a brush stroke's path), each coordinate kept in the range;
// empty by default.
enum class QVCoreFilterParamType { kFloat, kInt, kBool, kString, kVec3, kPoint, kPath };

struct QVCoreFilterParamDesc {
  QString name;
  CFStringRef cfName = nullptr;  // the same name as a CF string, for the CF forms
  QVCoreFilterParamType type = QVCoreFilterParamType::kFloat;
  double defaultNumber = 0;         // float, int and bool (0 or 1)
  QString defaultText;              // string
  _QVVec3F defaultVector{0, 0, 0};  // vec3 (x, y, z) and point (x, y)
  bool ranged = false;              // numbers and each vector element are clamped to [minimum, maximum]
  double minimum = 0;
  double maximum = 0;
  double step = 0;
  QString defaultFrom;  // the photo fact the default follows ("asShotKelvin", "asShotTint"), or empty
  bool rendered = false;
  CFDictionaryRef info = nullptr;  // "FilterParameterName", "...Type", "...Default", "...Minimum" ...
};

struct QVCoreFilterDesc {
  QString id;
  QString name;
  std::vector<QVCoreFilterParamDesc> params;
  QHash<QString, int> indexByName;
  CFDictionaryRef info = nullptr;  // "FilterID", "FilterName", "FilterParams"

  int indexOf(const QString& name) const { return indexByName.value(name, -1); }
};

struct QVCoreStackBundleDesc {
  QString id;
  QString groupClassID;
  QString name;
  QStringList items;    // the filter ids of its stack items, in order
  QString state;        // the description of the bundle's own state, or empty
  QString mask;         // the description of its mask record (kinds with masks), or empty
  bool curves = false;  // the kind keeps a curves data
  bool canDisable = true;
  // A new bundle of the kind, and one reset, is on (off for a kind that a run turns on).
  bool enabledByDefault = true;
  bool permanent = false;
  bool visible = true;
  // What the filter panes read of the kind (its bundle info): the pane's id in its column (-1:
  // no pane), the style category, one instance per column, hidden from the filter list, a name
  // the user may edit, the empty placeholder kind.
  int paneID = -1;
  QString styleCategoryID;
  QString styleCategoryName;
  bool singleInstance = false;
  bool hidden = false;
  bool namesEditable = false;
  bool placeholder = false;
  // What the filter pickers show of the kind: a short and a longer description, search words,
  // and whether the pickers leave it out.
  QString infoText;
  QString detailsText;
  QStringList keywords;
  bool excluded = false;
  CFDictionaryRef info = nullptr;  // "classID", "group", "name", "items", "canDisable"
};

struct QVCoreStackGroupDesc {
  QString id;
  int weight = 0;
  bool permanent = false;
};

struct QVCoreWhiteBalancePreset {
  int index = 0;
  QString name;
  bool fixed = false;  // a Kelvin and tint pair of its own (Daylight ... Flash)
  float kelvin = 0;
  float tint = 0;
};
