// What one entry of super select's filter menus stands for: the local adjustment or an effect
// filter, bare or with one of its styles; carried in the entry's action data.
#pragma once

#include <QMetaType>
#include <QString>

struct HMSuperSelectItemData {
  QString presetID;     // the style's id; empty for the bare filter
  int group = 0;        // PCModel::kGroupAdjustment or PCModel::kGroupEffects
  QString pluginID;     // the persona the filter belongs to
  QString displayName;  // the entry's text, each "&" written "&&" (one shows)
  QString classID;      // the filter's bundle class
  QString styleCategoryID;    // where its styles are kept (empty: none)
  QString styleCategoryName;  // the category's name when it has to be made
  bool contextMenu = false;   // the entry belongs to the photo's context menu

  void setDisplayName(const QString& name) { displayName = QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")); }
};

Q_DECLARE_METATYPE(HMSuperSelectItemData)
