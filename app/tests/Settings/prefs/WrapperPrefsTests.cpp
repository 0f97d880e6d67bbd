// The settings adapter of the frameworks: which keys each operation knows, what it answers
// for the others, which setters run a write cycle, and that letter case counts.
#include <vector>

#include "HMSettingsWrapper.h"
#include "PrefsTestSupport.h"
#include "QVPreferenceKeys.h"
#include "SettingsTestSupport.h"

namespace {

using namespace QVPreferenceKeys;

// Calls the adapter's setPref overloads and typed getters, and compares their answer codes with
// what the shared settings object and its store then hold. The store's write observer is how a
// test tells a setter that ran a write cycle from one that did not: it counts one cycle whenever
// ShowLegacyBrowseTab is written. The two table tests zero that counter before each set, so a
// count belongs to one key. The observer captures the fixture while the settings object is shared,
// so TearDown must take it off before the fixture goes away.
class WrapperTest : public apptest::SettingsTest {
 protected:
  void SetUp() override {
    apptest::SettingsTest::SetUp();
    fSettings = HMSettings::sharedInstance();
    // A write cycle writes every cached key; this one stands for the whole cycle.
    fSettings->store()->setWriteObserver([this](const QString& key) {
      if (key == QLatin1String("ShowLegacyBrowseTab")) ++fWriteCycles;
    });
  }
  void TearDown() override { fSettings->store()->setWriteObserver(nullptr); }

  HMSettings* fSettings = nullptr;
  int fWriteCycles = 0;
  IQVPreferences* fAdapter = HMSettingsWrapper::sharedInstance();
};

TEST_F(WrapperTest, IntegerKeys) {
  struct Case {
    const char* key;
    int set;               // 0 or 1009
    int writeCycles;       // after a set
    int get;               // 0 or 1009
    const char* storeKey;  // where the value lands
  };
  const Case cases[] = {
      {kLastBrowserColumnMode, 0, 0, 1009, "LastBrowserColumnMode"},
      {kMigration10StartedKey, 0, 1, 0, "ES10MigrateStarted"},
      {kMigration10FinishedKey, 0, 1, 0, "ES10MigrateFinished"},
      {kDevivIzuvaraFirstRun, 0, 1, 0, "DevivIzuvaraFirstRun"},
      {kPresetBrowserViewMode, 0, 1, 0, "PresetBrowserViewMode"},
      {kLastPresetExportPath, 1009, 0, 1009, nullptr},
      {"lastbrowsercolumnmode", 1009, 0, 1009, nullptr},
      {"MIGRATION10STARTEDKEY", 1009, 0, 1009, nullptr},
      {"", 1009, 0, 1009, nullptr},
  };
  int value = 40;
  for (const Case& c : cases) {
    fWriteCycles = 0;
    // Each row sets a value of its own, 41 for the first up to 49 for the ninth, so a read cannot
    // pass on what an earlier key left behind.
    ++value;
    EXPECT_EQ(fAdapter->setPref(QString::fromLatin1(c.key), value), c.set) << c.key;
    EXPECT_EQ(fWriteCycles, c.writeCycles) << c.key;
    // Written by the cycle that follows, or (the column mode) held until the next one.
    if (c.storeKey) EXPECT_EQ(fSettings->store()->value(c.storeKey).toInt() == value, c.writeCycles == 1) << c.key;
    int read = 123;
    EXPECT_EQ(fAdapter->getIntPref(QString::fromLatin1(c.key), read), c.get) << c.key;
    // A refused integer read still overwrites its output: the 123 put there before the call has to
    // become -1.
    EXPECT_EQ(read, c.get == 0 ? value : -1) << c.key;
  }
  // The adapter sets the column mode but refuses to read it as an integer, so it is checked here
  // on the settings object. 41 came from the first row; the lower-case spelling was tried with 47
  // and must not have changed it.
  EXPECT_EQ(fSettings->lastBrowserColumnMode(), 41);
}

TEST_F(WrapperTest, TextKeys) {
  struct Case {
    const char* key;
    int code;
    int writeCycles;
  };
  for (const Case& c :
       {Case{kLastPresetExportPath, 0, 0}, Case{kEffectsModuleTabNameSelected, 0, 1}, Case{kDevivIzuvaraUserID, 0, 1},
        Case{kLastBrowserColumnMode, 1009, 0}, Case{"devivizuvarauserid", 1009, 0}}) {
    fWriteCycles = 0;
    const QString text = QStringLiteral("value of %1").arg(c.key);
    EXPECT_EQ(fAdapter->setPref(QString::fromLatin1(c.key), text), c.code) << c.key;
    EXPECT_EQ(fWriteCycles, c.writeCycles) << c.key;
    // This picks out the export path: its set is accepted without a cycle, so the store must not
    // have the text yet, while the read below already answers it.
    if (c.code == 0 && c.writeCycles == 0)
      EXPECT_NE(fSettings->store()->value(c.key).toString(), text) << c.key << ": held until the next cycle";
    QString read = "untouched";
    EXPECT_EQ(fAdapter->getStringPref(QString::fromLatin1(c.key), read), c.code) << c.key;
    // A refused text read clears its output, so "untouched" must be gone. QString() compares equal
    // to an empty string as well as a null one.
    EXPECT_EQ(read, c.code == 0 ? text : QString()) << c.key;
  }
  EXPECT_EQ(fSettings->getDevivIzuvaraUserID(), "value of DevivIzuvaraUserID");
  EXPECT_EQ(fSettings->lastPresetExportPath(), "value of LastPresetExportPath");
}

TEST_F(WrapperTest, CatalogueKeysAreWrittenAtOnceWithoutAWriteCycle) {
  const QVExploreKey photo(2, 17), resize(3, 18);
  EXPECT_EQ(fAdapter->setPref(QString(kPhotoSettingsSaveCategory), photo), 0);
  EXPECT_EQ(fAdapter->setPref(QString(kResizeSettingsSaveCategory), resize), 0);
  EXPECT_EQ(fAdapter->setPref(QString("photoSettingsSaveCategory"), photo), 1009);
  EXPECT_EQ(fWriteCycles, 0);
  // No cycle ran, so a value found in the store shows that the setter wrote its key directly.
  EXPECT_EQ(QVExploreKey::fromVariant(fSettings->store()->value("PhotoSettingsSaveCategory")), photo);
  EXPECT_EQ(QVExploreKey::fromVariant(fSettings->store()->value("ResizeSettingsSaveCategory")), resize);

  QVExploreKey read(9, 9);
  EXPECT_EQ(fAdapter->getExploreKeyPref(QString(kPhotoSettingsSaveCategory), read), 0);
  EXPECT_EQ(read, photo);
  read = QVExploreKey(9, 9);
  // The resize category can be set but not read through the adapter. This refused read leaves its
  // output alone, unlike the integer and text reads, which overwrite theirs.
  EXPECT_EQ(fAdapter->getExploreKeyPref(QString(kResizeSettingsSaveCategory), read), 1009);
  EXPECT_EQ(read, QVExploreKey(9, 9)) << "left as it was";
}

TEST_F(WrapperTest, VariantOperationsAreNotSupportedForAnyKey) {
  for (const char* key : {kMigration10StartedKey, kDevivIzuvaraUserID, kPhotoSettingsSaveCategory, "Anything"}) {
    // The explicit QVariant selects that overload. Keys the other overloads accept are refused
    // here too, with 1025 and not the 1009 of an unknown key.
    EXPECT_EQ(fAdapter->setPref(QString(key), QVariant(5)), 1025) << key;
    QVariant read("kept");
    EXPECT_EQ(fAdapter->getVariantPref(QString(key), read), 1025) << key;
    EXPECT_EQ(read.toString(), "kept") << key;
  }
  EXPECT_EQ(fWriteCycles, 0);
  // The adapter's life is not counted: one shared object serves every caller.
  fAdapter->AddRef();
  fAdapter->Release();
  // This is one Release more than AddRef. An object that counted its references could be gone by
  // now, so the lines below ask for the adapter again and use it.
  fAdapter->Release();
  EXPECT_EQ(HMSettingsWrapper::sharedInstance(), fAdapter);
  int read = 0;
  EXPECT_EQ(fAdapter->getIntPref(QString(kDevivIzuvaraFirstRun), read), 0);
}

}  // namespace
