// The rules of a photo's settings sidecar in file operations: which file it is. Until the settings
// service writes it anew where the photo lands, it travels with its photo as a file.
#pragma once

#include <QString>

class HMFileOpZelkTools {
 public:
  // The settings sidecar of the photo at photoPath: "<stem>.zelk" in the photo's folder, where
  // stem is the photo's name up to its last "."; "" when nothing lies there (a dangling link does)
  // or when that is the photo itself.
  static QString sidecarOf(const QString& photoPath);
};
