// Helpers of the application's settings tests: a private home with the edition configured,
// a store of the edition opened beside the settings object, and a copy of the store file
// read as a later process would read it.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZSettings.h"
#include "QVQtCF.h"
#include "ZelkTestSupport.h"

namespace apptest {

// Configures the process-wide edition once, from the descriptor this build carries.
inline void ConfigureEdition() {
  static const int result = HMHostConfig::sharedInstance()->initialize();
  ASSERT_EQ(result, 0);
}

// Declared after a test's own home: the settings' files queued for their writer thread are
// written before the home goes, since the thread reads the environment the home changes.
struct SettingsWritesDrained {
  ~SettingsWritesDrained() { HMSettings::sharedInstance()->waitForFileWrites(); }
};

// Each test gets its own home, so each settings object starts on an empty store.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ConfigureEdition(); }

  // A store over the same file as the settings object's (the same process cache).
  std::unique_ptr<KTZSettings> Store() const {
    return std::unique_ptr<KTZSettings>(
        HMUtils::CreateSettingsForProduct(QVQtCF::toQString(HMHostConfig::sharedInstance()->settingsKey())));
  }

  // The value of key as a new process reads it from the file on disk.
  QVariant OnDisk(const QString& file, const QString& key) const {
    QTemporaryDir folder;
    QString copy = folder.path() + "/copy.conf";
    QFile::copy(file, copy);
    QSettings disk(copy, QSettings::IniFormat);
    return disk.value(key);
  }

  zelktest::TempHome fHome{"zelk-settings"};
};

}  // namespace apptest
