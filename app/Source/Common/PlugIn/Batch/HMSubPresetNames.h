// The one table of the translated names of two families of factory sub-presets, colour fills
// and mask bugs, by their English names.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class HMSubPresetNames : public QObject {
  Q_OBJECT

 public:
  // Made on first use, never destroyed.
  static HMSubPresetNames* instance();
  // The translated name of an English name of the family; empty for a name the family lacks.
  QString trColorFillPresetName(const QString& name);
  QString trBugMaskPresetName(const QString& name);

 private:
  HMSubPresetNames();
  QMap<QString, QString> fColorFills;
  QMap<QString, QString> fBugMasks;
};
