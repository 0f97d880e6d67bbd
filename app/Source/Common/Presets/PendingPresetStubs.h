// Stand-in of a later object that the settings-and-presets start-up makes and hands to its
// service: the legacy presets' converter (records its folders).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The converter of legacy effects presets: nothing to convert yet; it records the folders it
// was given (tests).
class QVPresetConverter {
 public:
  void setUseFixedPresetIDs(bool fixed) { fFixedIDs = fixed; }
  // 1025 (not supported): nothing is converted yet; the folder is recorded.
  int convert(const QString& folder);
  // 1025 (not supported): one legacy effects preset file is not converted yet.
  int convertAPreset(const QString& category, const QString& name, const QString& path) {
    (void)category, (void)name, (void)path;
    return 1025;
  }
  static QStringList convertedFoldersForTesting();
  static void clearForTesting();

 private:
  bool fFixedIDs = false;
};
