// Tool, integration and processing preferences: direct keys with their defaults, written to
// the store at once and read back by a new process; the brush modes' codes; the AI device's
// identifiers bit for bit (all ones included); the second plug-in folder's bookmark.
#include <QDir>
#include <QVariant>

#include <functional>
#include <vector>

#include "PrefsTestSupport.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;

using prefstest::PrefRow;

// Checks tool preferences through a shared table of rows, first on an empty store, then after
// setting them, then in a child process that prints what it reads. The second plug-in folder and
// the AI device do not fit the table, since they are not single plain values, so they are set and
// compared beside it. The device gets a further test with boundary values, because its words are
// unsigned 64-bit numbers while the store holds them as signed text.
#define BOOL_ROW(key, getter, setter, def) PREF_ROW(key, getter, setter, toBool, def, !(def))

// The brush modes go through uint so that large codes stay positive: 0xF0E0D0C0 is 4041265344,
// which a signed 32-bit integer would show as -253701952. The changed values are given in the same
// unsigned form, because the rows are compared as text.
std::vector<PrefRow> ToolRows() {
  return {
      BOOL_ROW("BrowseShowFolderPreviews", browseShowFolderPreviews, setBrowseShowFolderPreviews, true),
      BOOL_ROW("EnableApplePhotosHelper", enableApplePhotosHelper, setEnableApplePhotosHelper, true),
      BOOL_ROW("HealOverlayShowSelectedOnly", healOverlayShowSelectedOnly, setHealOverlayShowSelectedOnly, false),
      BOOL_ROW("LiquifyOverlayShowSelectedOnly", liquifyOverlayShowSelectedOnly, setLiquifyOverlayShowSelectedOnly,
               false),
      BOOL_ROW("WarnStelvoOptimizedForRaw", warnStelvoOptimizedForRaw, setWarnStelvoOptimizedForRaw, true),
      BOOL_ROW("SecondaryPluginFolder", secondaryPluginFolder, setSecondaryPluginFolder, false),
      BOOL_ROW("LeaveOpenAfterConduitCompletes", leaveOpenAfterConduitCompletes, setLeaveOpenAfterConduitCompletes,
               true),
      BOOL_ROW("DenoiseAIEnableSplitScreen", denoiseAIEnableSplitScreen, setDenoiseAIEnableSplitScreen, true),
      BOOL_ROW("PresetBrowserPreview", presetBrowserPreview, setPresetBrowserPreview, true),
      BOOL_ROW("CropOverlayAutoHide", cropOverlayAutoHide, setCropOverlayAutoHide, false),
      BOOL_ROW("CropOverlayFlipVertical", cropOverlayFlipVertical, setCropOverlayFlipVertical, false),
      BOOL_ROW("CropOverlayFlipHorizontal", cropOverlayFlipHorizontal, setCropOverlayFlipHorizontal, false),
      {"CropOverlayType", QVariant(0), QVariant(3), [](const HMSettings& s) { return QVariant(s.cropOverlayType()); },
       [](HMSettings& s, const QVariant& v) { s.setCropOverlayType(v.toInt()); }},
      // 'pOUT' and 'ptIN'; a code with the high bit set reads back unsigned.
      {"AIQuickMaskBrushMode", QVariant(1884247380u), QVariant(0xF0E0D0C0u),
       [](const HMSettings& s) { return QVariant(uint(s.aiQuickMaskBrushMode())); },
       [](HMSettings& s, const QVariant& v) { s.setAIQuickMaskBrushMode(QVBrushMode(v.toUInt())); }},
      {"SuperSelectBrushMode", QVariant(HMFourCC("ptIN")), QVariant(HMFourCC("eras")),
       [](const HMSettings& s) { return QVariant(uint(s.superSelectBrushMode())); },
       [](HMSettings& s, const QVariant& v) { s.setSuperSelectBrushMode(QVBrushMode(v.toUInt())); }},
  };
}
#undef BOOL_ROW

TEST_F(SettingsTest, ToolPreferencesOnAnEmptyStore) {
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : ToolRows()) {
    EXPECT_EQ(row.get(settings).toString(), row.defaultValue.toString()) << row.key;
    EXPECT_FALSE(settings.store()->contains(row.key)) << row.key << ": a direct key is written only when set";
  }
  // These two have no row in the table, so their defaults are checked here: an empty path and a
  // device with zero in its words.
  EXPECT_EQ(settings.secondaryPluginFolderPath(), QVQtPath());
  EXPECT_EQ(settings.aiAccelerator(), QVCoreGraphicsDeviceID{});
}

// The words are vendor, device, number and reserved, in that order. Reserved stays 0 because that
// is what a read gives back.
const QVCoreGraphicsDeviceID kCPU{~0ull, ~0ull, ~0ull, 0};

TEST_F(SettingsTest, ToolSettersWriteAtOnceAndSurviveARestart) {
  QString folder = QString::fromStdString(fHome.Path()) + "/plugins2";
  ASSERT_TRUE(QDir().mkpath(folder));
  {
    // The settings object ends with this block, before the child opens the store.
    HMSettings settings;
    settings.load();
    for (const PrefRow& row : ToolRows()) {
      row.set(settings, row.changed);
      EXPECT_TRUE(settings.store()->contains(row.key)) << row.key;
      EXPECT_EQ(row.get(settings).toString(), row.changed.toString()) << row.key;
    }
    settings.setSecondaryPluginFolderPath(QVQtPath(folder, true));
    // The processor: every bit of three words set; the fourth word is not stored.
    QVCoreGraphicsDeviceID device = kCPU;
    // A value that must not come back; the child prints this word as 0.
    device.reserved = 77;
    settings.setAIAccelerator(device);
    EXPECT_EQ(settings.aiAccelerator(), kCPU);
    // The 64 set bits are written as a signed number, hence "-1". The key is checked in exactly
    // this spelling, so changing it in one place alone breaks the lookup.
    EXPECT_EQ(settings.store()->value("AIAcceleratorVenderID").toString(), "-1");
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("ToolChild.DISABLED_PrintToolPreferences");
  for (const PrefRow& row : ToolRows()) EXPECT_EQ(read.value(row.key), row.changed.toString()) << row.key;
  EXPECT_EQ(read.value("SecondaryPluginFolderPath"), folder);
  // Each of the first three words is 2 to the power of 64 minus 1, so the signed text "-1" has
  // become the full unsigned value again.
  EXPECT_EQ(read.value("AIAccelerator"), "18446744073709551615,18446744073709551615,18446744073709551615,0");
}

// Run by the restart check in a second process, on the home the first one wrote.
TEST(ToolChild, DISABLED_PrintToolPreferences) {
  // A plain TEST has no fixture set-up, so the edition is configured here before the settings are
  // created.
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : ToolRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
  prefstest::PrintValue("SecondaryPluginFolderPath", settings.secondaryPluginFolderPath().path());
  QVCoreGraphicsDeviceID d = settings.aiAccelerator();
  prefstest::PrintValue("AIAccelerator",
                        QStringLiteral("%1,%2,%3,%4").arg(d.vendorID).arg(d.deviceID).arg(d.number).arg(d.reserved));
}

TEST_F(SettingsTest, AIAcceleratorKeepsEveryIdentifierBitForBit) {
  HMSettings settings;
  settings.load();
  // Besides zero and all ones, the last device sits on the signed limits: 1 shifted by 63 is the
  // lowest signed 64-bit value, and 0x7fffffffffffffff the highest. One settings object takes them
  // in turn, so each write must replace the one before.
  for (QVCoreGraphicsDeviceID device : {QVCoreGraphicsDeviceID{}, kCPU, QVCoreGraphicsDeviceID{0x10de, 0x2684, 1, 0},
                                        QVCoreGraphicsDeviceID{1ull << 63, 0x7fffffffffffffffull, 2, 0}}) {
    settings.setAIAccelerator(device);
    EXPECT_EQ(settings.aiAccelerator(), device) << device.vendorID << "," << device.deviceID;
  }
}

}  // namespace
