// Crop and display preferences: defaults on an empty store (the older crop tool's units follow
// the interface language, the background the theme), values kept until the write cycle and
// read back by a new process, a stored background that is no colour, the accent colour's text.
#include <QLocale>
#include <QVariant>

#include <functional>
#include <vector>

#include "PrefsTestSupport.h"
#include "QVTheme.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;

using prefstest::PrefRow;

// Runs one table of crop and display preferences through the default check, the setter check and
// the load in a second process. HostRows is built again on each call, and a row's key names both
// the store entry and the printed line, so parent and child agree on them. The background's
// default is asked from QVTheme and so follows the theme. A changed value must differ from the
// default, or the getter check would pass even if the setter did nothing.
std::vector<PrefRow> HostRows() {
  return {
      PREF_ROW("LegacyCropResolutionUnits", cropResolutionsUnits, setCropResolutionUnits, toInt, 1, 2),
      PREF_ROW("LegacyCropDimensionUnits", cropDimensionUnits, setCropDimensionUnits, toInt, 100, 350),
      PREF_ROW("LegacyCropCurrentPresetCategory", cropCurrentPresetCategory, setCropCurrentPresetCategory, toString,
               QString(), QStringLiteral("Print")),
      PREF_ROW("LegacyCropCurrentPresetName", cropCurrentPresetName, setCropCurrentPresetName, toString, QString(),
               QStringLiteral("5 x 7")),
      PREF_ROW("LegacyCropCurrentWidth", cropCurrentPresetWidth, setCropCurrentPresetWidth, toDouble, 0.0, 5.5),
      PREF_ROW("LegacyCropCurrentHeight", cropCurrentPresetHeight, setCropCurrentPresetHeight, toDouble, 0.0, 7.25),
      PREF_ROW("LegacyCropCurrentDimensionUnits", cropCurrenPresetDimUnits, setCropCurrentPresetDimUnits, toInt, 100,
               200),
      PREF_ROW("CropCurrentPresetCategoryV2", cropCurrentPresetCategoryV2, setCropCurrentPresetCategoryV2, toString,
               QStringLiteral("Freeform"), QStringLiteral("Social")),
      PREF_ROW("CropCurrentPresetNameV2", cropCurrentPresetNameV2, setCropCurrentPresetNameV2, toString,
               QStringLiteral("Freeform"), QStringLiteral("Story 9:16")),
      PREF_ROW("CropCurrentWidthV2", cropCurrentPresetWidthV2, setCropCurrentPresetWidthV2, toDouble, 0.0, 1080.0),
      PREF_ROW("CropCurrentHeightV2", cropCurrentPresetHeightV2, setCropCurrentPresetHeightV2, toDouble, 0.0, 1920.0),
      PREF_ROW("PreviewBackgroundColor", previewBackgroundColor, setPreviewBackgroundColor, value<QColor>,
               QVTheme::color(QVTheme::BACKGROUND_COLOR), QColor(12, 34, 56)),
      PREF_ROW("FontSize", fontSizeOption, setFontSizeOption, toInt, 0, 4),
      PREF_ROW("EnableCompatibilityMode", enableCompatibilityMode, setEnableCompatibilityMode, toBool, false, true),
      PREF_ROW("DedurIviImagesize", dedurIviImageSize, setDedurIviImageSize, toString, QStringLiteral("Standard"),
               QStringLiteral("Large")),
  };
}

TEST_F(SettingsTest, CropAndDisplayPreferencesOnAnEmptyStore) {
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : HostRows()) EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
  EXPECT_TRUE(settings.checkOpenGL());
}

TEST_F(SettingsTest, OlderCropUnitsFollowAGermanInterface) {
  // A default-built QLocale copies the current default, kept here to be put back.
  QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  HMSettings settings;
  settings.load();
  // Put back before the getter is asked, so the 2 was settled by the time load returned. Restoring
  // it here also keeps German from the tests that run later.
  QLocale::setDefault(saved);
  EXPECT_EQ(settings.cropResolutionsUnits(), 2);
}

TEST_F(SettingsTest, CropAndDisplaySettersWaitForTheWriteCycleAndSurviveARestart) {
  {
    HMSettings settings;
    settings.load();
    for (const PrefRow& row : HostRows()) {
      row.set(settings, row.changed);
      EXPECT_EQ(row.get(settings), row.changed) << row.key;
      // The getter already answers the new value while the store still has the old one, such as
      // 350 against 100 for the dimension units. The store must hold the defaults after load for
      // this, since an absent key would read as empty text.
      EXPECT_EQ(settings.store()->value(row.key).toString(), row.defaultValue.toString()) << row.key;
    }
    EXPECT_EQ(settings.saveToDisk(), 0);
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("HostChild.DISABLED_PrintCropAndDisplayPreferences");
  // The child can only hand over text, so both sides use QVariant's text form; the colour 12, 34,
  // 56 travels as #0c2238.
  for (const PrefRow& row : HostRows()) EXPECT_EQ(read.value(row.key), row.changed.toString()) << row.key;
}

// Run by the restart check in a second process, on the home the first one wrote.
TEST(HostChild, DISABLED_PrintCropAndDisplayPreferences) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : HostRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
}

TEST_F(SettingsTest, StoredColoursReadBack) {
  struct Case {
    QVariant stored;
    QColor expected;
  };
  // A stored QColor and a colour name both load, #0a0b0c giving 10, 11, 12; text that names no
  // colour gives an invalid QColor, not the theme's background.
  for (const Case& c : {Case{QVariant(QColor(1, 2, 3)), QColor(1, 2, 3)}, Case{QVariant("#0a0b0c"), QColor(10, 11, 12)},
                        Case{QVariant("no colour"), QColor()}}) {
    Store()->setValue("PreviewBackgroundColor", c.stored);
    HMSettings settings;
    settings.load();
    EXPECT_EQ(settings.previewBackgroundColor(), c.expected) << c.stored.toString().toStdString();
  }
  HMSettings settings;
  settings.load();
  // The alpha of 128 is lost: the text has only red, green and blue, so the colour reads back
  // opaque.
  settings.setAccentColor(QColor(0xAB, 0xCD, 0xEF, 128));
  EXPECT_EQ(settings.store()->value("AccentColor").toString(), "#abcdef");
  EXPECT_EQ(settings.accentColor(), QColor(0xAB, 0xCD, 0xEF));
  // No load follows, so accentColor must read the store when it is called.
  settings.store()->setValue("AccentColor", "not a colour");
  EXPECT_FALSE(settings.accentColor().isValid());
}

}  // namespace
