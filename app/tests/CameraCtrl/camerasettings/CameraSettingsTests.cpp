// The camera setting tables as the application ships them: every table's header and size,
// labels per make, the exposure modes a setting may change in, the subset a camera offers,
// and what a missing or broken table gives.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <set>
#include <vector>

#include "CBaseCore.h"
#include "CCameraProtocol.h"
#include "HMCameraSetting.h"
#include "HMCameraSettings.h"

using namespace CCameraProtocol;

namespace {

// Loads the shipped setting tables by file name and checks their headers, entries, labels and mode
// rules. Tests get a table through Load(), then look up entries by value, as a camera reports
// them, or by index, as a list shows them. createAvailableSettings turns the values a camera
// offers into a smaller table that shares entries with the full one, and two tests check that
// sharing and what it means for lifetime. A failed load is reported by Load() but does not stop
// the test, which goes on with the table it got. The last test builds entries by hand to pin down
// the defaults.
QVRef<HMCameraSettings> Load(const char* file) {
  QVRef<HMCameraSettings> table(new HMCameraSettings());
  EXPECT_EQ(table->load(QString::fromLatin1(file)), 0) << file;
  return table;
}

// The array retains each number, so the local reference is released straight away. The caller
// releases the array.
CFArrayRef Values(std::vector<int> values) {
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (int v : values) {
    CFNumberRef n = CFNumberCreate(nullptr, kCFNumberIntType, &v);
    CFArrayAppendValue(array, n);
    CFRelease(n);
  }
  return array;
}

QString Label(HMCameraSettings& table, int32_t value, int32_t make) {
  HMCameraSetting* setting = table.settingForValue(value);
  return setting ? setting->text(make) : QStringLiteral("<none>");
}

// Walks the shipped tables in the order tableFiles() gives them, so a new table needs its row at
// the same position here.
TEST(CameraSettings, EveryTableLoadsWithItsHeaderAndEntries) {
  struct Case {
    const char* file;
    const char* field;
    const char* name;
    // The exposure modes in which the setting may change. An empty set means no restriction, as
    // the mode test below shows for the quality table.
    std::set<int32_t> modes;
    int entries;
  };
  // The error table has no field or name, since it serves for looking up texts and not as a camera
  // setting. The video size table loads properly with no entries at all, so a count of 0 is not a
  // failure.
  const std::vector<Case> cases = {
      {"AEModeValues.plist", "ae_mode", "Mode", {}, 26},
      {"ApertureValues.plist", "aperture", "Aperture", {3, 4, 5}, 93},
      {"AutoFocusModeValues.plist", "auto_focus_mode", "Auto Focus Mode", {}, 4},
      {"ErrorValues.plist", "", "", {}, 12},
      {"ExposureCompValues.plist", "exposure_compensation", "Exposure Compensation", {1, 2, 3}, 47},
      {"ISOSpeedValues.plist", "iso_speed", "ISO Speed", {1, 2, 3, 4, 5}, 63},
      {"LiveViewAFModeValues.plist", "live_preview_af_mode", "Live View Focus Mode", {}, 6},
      {"QualityValues.plist", "quality", "Image Quality", {}, 113},
      {"SaveToValues.plist", "save_to", "Save To", {}, 3},
      {"ShootingModeValues.plist", "shooting_mode", "Shooting Mode", {}, 7},
      {"ShutterValues.plist", "shutter_speed", "Shutter Speed", {2, 4}, 83},
      {"VideoRecordingSizeValues.plist", "video_recording_size", "Video Recording Size", {}, 0},
      {"WhiteBalanceValues.plist", "white_balance", "White Balance", {1, 2, 3, 4, 5}, 23},
  };
  // Stops the test on a mismatch, because the loop uses one index for both lists and could
  // otherwise run past the end of the shorter one.
  ASSERT_EQ(HMCameraSettings::tableFiles().size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(HMCameraSettings::tableFiles()[i], QString::fromLatin1(c.file));
    QVRef<HMCameraSettings> table = Load(c.file);
    EXPECT_EQ(table->field(), QString::fromLatin1(c.field)) << c.file;
    EXPECT_EQ(table->name(), QString::fromLatin1(c.name)) << c.file;
    EXPECT_EQ(table->modes(), c.modes) << c.file;
    EXPECT_EQ(table->count(), c.entries) << c.file;
    // Values are unique within a table and every entry has one.
    std::set<int32_t> seen;
    for (int k = 0; k < table->count(); ++k) {
      // Has to be an ASSERT, since the next checks go through the pointer.
      ASSERT_NE(table->settingAtIndex(k), nullptr);
      // The insert reports false when the value is already in the set, which exposes a duplicate.
      EXPECT_TRUE(seen.insert(table->settingAtIndex(k)->value()).second) << c.file << " " << k;
      // A value of 0 alone could mean that the entry lacked one, so isSet is asked separately.
      EXPECT_TRUE(table->settingAtIndex(k)->isSet()) << c.file << " " << k;
    }
    // One past the last entry and -1 both give null, so callers can probe an index without
    // checking the range first.
    EXPECT_EQ(table->settingAtIndex(table->count()), nullptr);
    EXPECT_EQ(table->settingAtIndex(-1), nullptr);
  }
}

TEST(CameraSettings, LabelsPerMake) {
  QVRef<HMCameraSettings> modes = Load("AEModeValues.plist");
  QVRef<HMCameraSettings> balance = Load("WhiteBalanceValues.plist");
  QVRef<HMCameraSettings> shutter = Load("ShutterValues.plist");
  QVRef<HMCameraSettings> errors = Load("ErrorValues.plist");
  QVRef<HMCameraSettings> aperture = Load("ApertureValues.plist");
  // The table pointer is borrowed from the references above, which must stay alive while the rows
  // are used.
  struct Case {
    HMCameraSettings* table;
    int32_t value;
    const char* canon;
    const char* nikon;
  };
  // A label does not identify a value: shutter values 28 and 29 both read 0"3 for one make, while
  // the other shows 1/3 and 0"3. An empty label means the make has no text for that value, as with
  // white balance 19, 20 and 23.
  const std::vector<Case> cases = {
      {modes.get(), 4, "Manual", "Manual"},
      {modes.get(), 5, "Bulb", "Bulb"},
      {modes.get(), 18, "", ""},  // the entry without a text
      {balance.get(), 2, "Daylight", "Daylight"},
      {balance.get(), 7, "Manual", "Preset 0"},
      {balance.get(), 19, "", "Measure"},
      {balance.get(), 20, "", "Use Photo"},
      {balance.get(), 23, "", "Natural"},
      {shutter.get(), 1, "Bulb", "Bulb"},
      {shutter.get(), 2, "30\"", "30\""},
      {shutter.get(), 22, "1\"", "1\""},
      {shutter.get(), 24, "0\"7", "1/1.3"},
      {shutter.get(), 28, "0\"3", "1/3"},
      {shutter.get(), 29, "0\"3", "0\"3"},
      {shutter.get(), 74, "1/8000", "1/8000"},
      {shutter.get(), 82, "Time", "Time"},
      {aperture.get(), 2, "1.0", "1.0"},
      {aperture.get(), 53, "91", "91"},
      {errors.get(), 2, "No Room on card", "No Room on card"},
      {errors.get(), 7, "Setting the image quality is not available with this camera.",
       "Setting the image quality is not available with this camera."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Label(*c.table, c.value, kCameraMakeCanon), QString::fromUtf8(c.canon)) << c.value;
    EXPECT_EQ(Label(*c.table, c.value, kCameraMakeNikon), QString::fromUtf8(c.nikon)) << c.value;
    EXPECT_EQ(Label(*c.table, c.value, 2), QString()) << c.value;  // no other make has texts
  }
  // The code is kept as text and is separate from the table value: value 2 has 0x10 and value 74
  // has 0xA0, so neither can be worked out from the other's number.
  EXPECT_EQ(shutter->settingForValue(2)->canonCode(), QStringLiteral("0x10"));
  EXPECT_EQ(shutter->settingForValue(74)->canonCode(), QStringLiteral("0xA0"));
  EXPECT_EQ(aperture->settingForValue(53)->canonCode(), QStringLiteral("0x70"));
}

// The expected answers follow from the mode sets checked in the first test.
TEST(CameraSettings, ModesASettingMayChangeIn) {
  struct Case {
    const char* file;
    std::map<int32_t, bool> available;
  };
  // Shutter speed lists modes 2 and 4, so 3 and 5 are refused, while aperture lists 3 to 5 and
  // refuses 10. Quality and auto focus list none and accept each mode tried, including 0.
  const std::vector<Case> cases = {
      {"ApertureValues.plist", {{1, false}, {2, false}, {3, true}, {4, true}, {5, true}, {10, false}}},
      {"ShutterValues.plist", {{1, false}, {2, true}, {3, false}, {4, true}, {5, false}}},
      {"ExposureCompValues.plist", {{1, true}, {2, true}, {3, true}, {4, false}, {5, false}}},
      {"QualityValues.plist", {{0, true}, {4, true}, {26, true}}},
      {"AutoFocusModeValues.plist", {{1, true}, {5, true}}},
  };
  for (const Case& c : cases) {
    QVRef<HMCameraSettings> table = Load(c.file);
    for (auto& [mode, yes] : c.available) EXPECT_EQ(table->availableForMode(mode), yes) << c.file << " " << mode;
  }
}

TEST(CameraSettings, TheSubsetACameraOffersKeepsTheCamerasOrder) {
  QVRef<HMCameraSettings> shutter = Load("ShutterValues.plist");
  struct Case {
    std::vector<int> offered;
    std::vector<int32_t> values;
  };
  // Values without an entry are skipped, so {9999, 2} leaves just 2 and {0, -3, 84} leaves
  // nothing. Order and repeats are kept as the camera sent them: 74, 2, 40 is not sorted, and 40
  // twice gives two entries.
  const std::vector<Case> cases = {
      {{}, {}},
      {{9999, 2}, {2}},
      {{74, 2, 40}, {74, 2, 40}},
      {{40, 40}, {40, 40}},
      {{0, -3, 84}, {}},
  };
  for (const Case& c : cases) {
    CFArrayRef offered = Values(c.offered);
    QVRef<HMCameraSettings> subset(shutter->createAvailableSettings(offered));
    // The array goes before the subset is read, so the subset cannot depend on it.
    CFRelease(offered);
    // The header passes to the subset even when no entry does, so its mode rule still works on an
    // empty list. An empty offer gives an empty table, not a null one.
    EXPECT_EQ(subset->field(), shutter->field());
    EXPECT_EQ(subset->modes(), shutter->modes());
    std::vector<int32_t> values;
    for (int k = 0; k < subset->count(); ++k) values.push_back(subset->settingAtIndex(k)->value());
    EXPECT_EQ(values, c.values);
    // The subset shares the table's entries.
    for (int k = 0; k < subset->count(); ++k)
      EXPECT_EQ(subset->settingAtIndex(k), shutter->settingForValue(subset->settingAtIndex(k)->value()));
  }
  // A subset outlives its table.
  CFArrayRef offered = Values({2});
  QVRef<HMCameraSettings> kept(shutter->createAvailableSettings(offered));
  CFRelease(offered);
  // Drops this test's reference to the full table. The label read below then shows that the subset
  // keeps its entries alive by itself.
  shutter = QVRef<HMCameraSettings>();
  ASSERT_EQ(kept->count(), 1);
  EXPECT_EQ(kept->settingAtIndex(0)->text(kCameraMakeCanon), QStringLiteral("30\""));
}

TEST(CameraSettings, AMissingTableAndAnEntryWithoutFields) {
  QVRef<HMCameraSettings> missing(new HMCameraSettings());
  // A failed load returns an error and leaves an empty table that can still be asked for its
  // count.
  EXPECT_NE(missing->load(QStringLiteral("NoSuchValues.plist")), 0);
  EXPECT_EQ(missing->count(), 0);

  CFMutableDictionaryRef bare =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  QVRef<HMCameraSetting> setting(new HMCameraSetting());
  // Missing fields are not an error: the load succeeds and leaves defaults.
  EXPECT_EQ(setting->load(bare), 0);
  CFRelease(bare);
  EXPECT_EQ(setting->value(), 0);
  // The value reads 0 here just as it would for an entry that really holds 0; isSet is what tells
  // them apart.
  EXPECT_FALSE(setting->isSet());
  EXPECT_EQ(setting->text(kCameraMakeNikon), QString());

  // Two entries of one value: the later one wins the lookup, both stay in order.
  QVRef<HMCameraSettings> table(new HMCameraSettings());
  // Neither entry is loaded, so both hold the default value 0 and collide on purpose.
  QVRef<HMCameraSetting> first(new HMCameraSetting()), second(new HMCameraSetting());
  table->addSetting(first.get());
  table->addSetting(second.get());
  EXPECT_EQ(table->count(), 2);
  // The lookup gives the later entry, while the count of 2 above shows that the earlier one is
  // still in the list.
  EXPECT_EQ(table->settingForValue(0), second.get());
  // A value without an entry gives null, which is the case Label() guards against.
  EXPECT_EQ(table->settingForValue(7), nullptr);
}

}  // namespace
