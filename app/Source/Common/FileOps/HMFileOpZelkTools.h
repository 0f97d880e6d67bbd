// The rules of a photo's settings sidecar in file operations: which file it is. Until the settings
// service writes it anew where the photo lands, it travels with its photo as a file.
#pragma once

#include <QList>
#include <QString>

struct HMFileOpItemGroup;

class HMFileOpZelkTools {
 public:
  // The settings sidecar of the photo at photoPath: "<stem>.zelk" in the photo's folder, where
  // stem is the photo's name up to its last "."; "" when nothing lies there (a dangling link does)
  // or when that is the photo itself.
  static QString sidecarOf(const QString& photoPath);
  // The settings sidecar the settings service wrote beside a group's photo after the group was
  // made (it writes it again where a moved or renamed photo lands) taken into the group as a
  // companion, so that the group's next turn carries it instead of leaving it beside nothing: the
  // one at the photo's current place (its final path when fromFinal, else its source path), bound
  // for the sidecar's name at the photo's other place — unless a file lies there already.
  static void takeAlong(QList<HMFileOpItemGroup>& groups, bool fromFinal);
};
