// Preview, graphics-processor and disk-cache preferences: defaults on an empty store, setters
// that reach the store only at the next write cycle and survive a restart, the split of the
// disk cache, the renderer switch, and what reset keeps.
#include <QVariant>

#include <functional>
#include <vector>

#include "PCPixelCreator.h"
#include "PrefsTestSupport.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;

// Tests preferences that HMSettings holds in memory until a write cycle. PreviewRows drives the
// default, restart and reset checks; a row has a name, used in messages and for the lines the
// second process prints, beside the key used in the store. A changed value goes from the setter
// into memory, by writeSettings into the store, by saveToDisk into the file and from there into
// PreviewChild. The disk cache split and the renderer switch have effects beyond one stored value
// and get tests of their own.
struct PreviewRow {
  const char* name;
  const char* key;
  QVariant defaultValue;
  QVariant changed;
  std::function<QVariant(const HMSettings&)> get;
  std::function<void(HMSettings&, const QVariant&)> set;
};

// Values are compared as text, which lets a float, a bool and an int share one loop and matches
// what the child can print; 0.5 and 0.25 are exact in binary and print the same each time.
std::vector<PreviewRow> PreviewRows() {
  return {
      {"getPreviewVidCardStrength", "PreviewVidCardStrength", QVariant(0.5f), QVariant(0.25f),
       [](const HMSettings& s) { return QVariant(s.getPreviewVidCardStrength()); },
       [](HMSettings& s, const QVariant& v) { s.setPreviewVidCardStrength(v.toFloat()); }},
      {"isFastPanningEnabled", "FastPanning", QVariant(true), QVariant(false),
       [](const HMSettings& s) { return QVariant(s.isFastPanningEnabled()); },
       [](HMSettings& s, const QVariant& v) { s.enableFastPanning(v.toBool()); }},
      {"isFastPreviewEnabled", "FastPreview", QVariant(true), QVariant(false),
       [](const HMSettings& s) { return QVariant(s.isFastPreviewEnabled()); },
       [](HMSettings& s, const QVariant& v) { s.enableFastPreview(v.toBool()); }},
      {"gpuRender", "GPURender", QVariant(true), QVariant(false),
       [](const HMSettings& s) { return QVariant(s.gpuRender()); },
       [](HMSettings& s, const QVariant& v) { s.setGPURender(v.toBool()); }},
      {"gpuCompatibilityMode", "GPUCompatibilityMode", QVariant(false), QVariant(true),
       [](const HMSettings& s) { return QVariant(s.gpuCompatibilityMode()); },
       [](HMSettings& s, const QVariant& v) { s.setGPUCompatibilityMode(v.toBool()); }},
      {"diskCacheSize", "BrowseDiskCacheSize", QVariant(5000), QVariant(1234),
       [](const HMSettings& s) { return QVariant(s.diskCacheSize()); },
       [](HMSettings& s, const QVariant& v) { s.setDiskCacheSize(v.toInt()); }},
      {"isYBPreviewEnabled", "YBPreview", QVariant(true), QVariant(false),
       [](const HMSettings& s) { return QVariant(s.isYBPreviewEnabled()); },
       [](HMSettings& s, const QVariant& v) { s.enableYBPreview(v.toBool()); }},
  };
}

TEST_F(SettingsTest, PreviewPreferencesOnAnEmptyStore) {
  HMSettings settings;
  settings.load();
  for (const PreviewRow& row : PreviewRows()) EXPECT_EQ(row.get(settings).toString(), row.defaultValue.toString()) << row.name;
  EXPECT_EQ(settings.browseDiskCacheLocation(), HMSettings::DefaultBrowseCachePath());
  EXPECT_EQ(HMSettings::defaultDiskCacheSize(), 5000);
}

TEST_F(SettingsTest, PreviewSettersReachTheStoreAtTheWriteCycleAndSurviveARestart) {
  {
    HMSettings settings;
    settings.load();
    QString file = settings.store()->fileName();
    for (const PreviewRow& row : PreviewRows()) {
      row.set(settings, row.changed);
      EXPECT_EQ(row.get(settings).toString(), row.changed.toString()) << row.name;
      // A setter that wrote straight through would fail here: the store still has 5000 when
      // diskCacheSize already answers 1234.
      EXPECT_EQ(settings.store()->value(row.key).toString(), row.defaultValue.toString())
          << row.name << " before the cycle";
    }
    // The held values go into the store first, and saveToDisk then brings them to the file, where
    // OnDisk looks for them.
    settings.writeSettings();
    EXPECT_EQ(settings.saveToDisk(), 0);
    for (const PreviewRow& row : PreviewRows())
      EXPECT_EQ(OnDisk(file, row.key).toString(), row.changed.toString()) << row.name << " after the cycle";
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("PreviewChild.DISABLED_PrintPreviewPreferences");
  for (const PreviewRow& row : PreviewRows()) EXPECT_EQ(read.value(row.name), row.changed.toString()) << row.name;
}

// Run by the restart check in a second process, on the home the first one wrote.
TEST(PreviewChild, DISABLED_PrintPreviewPreferences) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  for (const PreviewRow& row : PreviewRows()) prefstest::PrintValue(row.name, row.get(settings).toString());
}

TEST_F(SettingsTest, DiskCacheSplitsIntoBrowseAndExportShares) {
  struct Split {
    int total, browse, exportShare;
  };
  HMSettings settings;
  settings.load();
  // The export share is a tenth and the browse share is one less than the rest: 5000 gives 500 and
  // 5000 - 500 - 1 = 4499. A total of 0 gives 0 for both, not -1.
  for (Split c : {Split{5000, 4499, 500}, Split{100, 89, 10}, Split{10000, 8999, 1000}, Split{0, 0, 0}}) {
    settings.setDiskCacheSize(c.total);
    EXPECT_EQ(settings.browseDiskCacheSize(), c.browse) << c.total;
    EXPECT_EQ(settings.exportDiskCacheSize(), c.exportShare) << c.total;
  }
}

TEST_F(SettingsTest, GPURenderSwitchesThePixelCreatorAtOnce) {
  HMSettings settings;
  settings.load();
  settings.setGPURender(false);
  // The setter reaches the renderer at once while the store waits for writeSettings, so the two
  // disagree between these calls.
  EXPECT_FALSE(PCPixelCreator::sharedInstance()->gpuRender());
  EXPECT_EQ(settings.store()->value("GPURender").toString(), "true");
  settings.writeSettings();
  EXPECT_EQ(settings.store()->value("GPURender").toString(), "false");
  // Checks the other direction and leaves the shared PCPixelCreator switched on for tests that run
  // later in this process.
  settings.setGPURender(true);
  EXPECT_TRUE(PCPixelCreator::sharedInstance()->gpuRender());
}

TEST_F(SettingsTest, ResetKeepsTheInMemoryPreviewFlagOnly) {
  HMSettings settings;
  settings.load();
  for (const PreviewRow& row : PreviewRows()) row.set(settings, row.changed);
  settings.reset();
  for (const PreviewRow& row : PreviewRows()) {
    // YBPreview is the one row that reset leaves as it was set, false here; the other six go back
    // to their defaults. QString makes == compare the characters, where two char pointers would
    // compare addresses.
    QVariant expected = QString(row.key) == "YBPreview" ? row.changed : row.defaultValue;
    EXPECT_EQ(row.get(settings).toString(), expected.toString()) << row.name;
  }
}

}  // namespace
