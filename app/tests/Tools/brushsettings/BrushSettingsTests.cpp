// Every tool's brush values: the masking brush family shares one set, each other tool keeps its
// own, values are clamped as they are set and on load, and the stored ones outlast a restart.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "HMSettings.h"
#include "KTZSettings.h"
#include "PCToolBrushSettings.h"

namespace {

// Runs PCToolBrushSettings against an INI file in a temporary directory, so stored values can be
// written, reopened and damaged without touching the user's own. A test loads a store from the
// opened settings, changes values through its setters and reads them back with entry. Setters
// after a load write through to those settings, so the settings must outlive the store. A second
// store loaded from a fresh open stands for a restart.
class BrushSettings : public ::testing::Test {
 protected:
  // The path must be set before open is called, since QSettings::setPath does not affect objects
  // that already exist.
  void SetUp() override {
    ASSERT_TRUE(fDir.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, fDir.path());
  }
  // Each call gives a new object on the same file, so what one wrote and released the next can
  // read.
  std::unique_ptr<KTZSettings> open() {
    return std::make_unique<KTZSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("brushes"),
                                         QStringLiteral("edit"));
  }
  QTemporaryDir fDir;
};

TEST_F(BrushSettings, TheMaskingFamilySharesItsValuesAndOtherToolsKeepTheirOwn) {
  PCToolBrushSettings store;
  // With no settings to read, the store holds its built-in defaults.
  store.load(nullptr);
  EXPECT_EQ(store.entry(3).size, 200);
  EXPECT_EQ(store.entry(3).feather, 50);
  EXPECT_EQ(store.entry(9).size, 150);
  EXPECT_EQ(store.entry(9).feather, 25);
  // Size is set through one member of the family and feather through another; all three numbers
  // must then show both.
  store.setSize(34, 60);
  store.setFeather(1, 10);
  store.setSize(16, 90);
  store.setMode(1, kQVBrushModeErase);
  for (int tool : {1, 3, 34}) {
    EXPECT_EQ(store.entry(tool).size, 60) << tool;
    EXPECT_EQ(store.entry(tool).feather, 10) << tool;
  }
  EXPECT_EQ(store.entry(1).mode, kQVBrushModeErase);  // the mode is each number's own
  EXPECT_NE(store.entry(3).mode, kQVBrushModeErase);
  EXPECT_EQ(store.entry(16).size, 90);
  EXPECT_EQ(store.entry(25).size, 125);
  store.setSize(9, 40);
  EXPECT_EQ(store.entry(9).size, 40);
  // Tool 8 takes its size from the application's settings, which may hold any number, so the
  // expected value is clamped the same way. It also shows that setting tool 9 left its neighbour
  // alone.
  EXPECT_EQ(store.entry(8).size, std::clamp(HMSettings::sharedInstance()->blurBrushSize(), 1, 2500));
  // Numbers outside the tool range are ignored and do not land on the first tool, which keeps 150.
  store.setSize(-1, 70);
  store.setSize(40, 70);
  EXPECT_EQ(store.entry(0).size, 150);
}

TEST_F(BrushSettings, ValuesAreClampedAndAnglesWrapped) {
  PCToolBrushSettings store;
  // A pointer to the setter lets one table cover them all; each setter returns the value it kept,
  // which may differ from the one passed.
  struct Case {
    int (PCToolBrushSettings::*set)(int, int);
    int tool, value, kept;
  } const cases[] = {
      {&PCToolBrushSettings::setSize, 3, 5000, 2500},    {&PCToolBrushSettings::setSize, 3, 0, 1},
      {&PCToolBrushSettings::setFeather, 16, -4, 0},     {&PCToolBrushSettings::setOpacity, 37, 130, 100},
      {&PCToolBrushSettings::setFlow, 3, 101, 100},      {&PCToolBrushSettings::setSpacing, 3, -1, 0},
      {&PCToolBrushSettings::setAngle, 3, 190, -170},    {&PCToolBrushSettings::setAngle, 3, -181, 179},
      {&PCToolBrushSettings::setAngle, 3, 180, 180},     {&PCToolBrushSettings::setAngle, 3, -180, -180},
      {&PCToolBrushSettings::setAngle, 3, 725, 5},
  };
  // Angles wrap by whole turns instead of stopping at a limit: 190 - 360 = -170, -181 + 360 = 179
  // and 725 - 720 = 5. Both 180 and -180 are already in range and stay as they are.
  for (const Case& c : cases) EXPECT_EQ((store.*c.set)(c.tool, c.value), c.kept) << c.tool << " " << c.value;
  EXPECT_EQ(store.entry(34).size, 1);
  EXPECT_EQ(store.entry(37).opacity, 100);
}

TEST_F(BrushSettings, StoredValuesOutlastARestartAndBadOnesAreClampedOnLoad) {
  {
    // The block ends the first session before the file is opened again. The settings are declared
    // before the store and so are destroyed after it.
    auto settings = open();
    PCToolBrushSettings store;
    store.load(settings.get());
    store.setSize(3, 40);
    store.setFeather(34, 70);
    store.setOpacity(1, 55);
    store.setFlow(3, 30);
    store.setAngle(3, 45);
    store.setSpacingEnabled(3, true);
    store.setSmartThreshold(1, 12);
    store.setSmartTransition(34, 30);
    store.setSmartThreshold(25, 50);  // not the masking family's: kept nowhere
    store.setSize(25, 300);
    store.setOpacity(37, 20);
    store.setSize(9, 99);  // not stored
    settings->sync();
    // The family's size sits under one shared key, while tool 37's opacity is stored under a
    // pressure key.
    EXPECT_EQ(settings->value("MaskingBrushSize").toInt(), 40);
    EXPECT_EQ(settings->value("LiquifyBrushPressure").toInt(), 20);
  }
  {
    auto settings = open();
    PCToolBrushSettings store;
    store.load(settings.get());
    for (int tool : {1, 3, 34}) {
      EXPECT_EQ(store.entry(tool).size, 40);
      EXPECT_EQ(store.entry(tool).feather, 70);
      EXPECT_EQ(store.entry(tool).opacity, 55);
      EXPECT_EQ(store.entry(tool).flow, 30);
      EXPECT_EQ(store.entry(tool).angle, 45);
      EXPECT_TRUE(store.entry(tool).spacingEnabled);
      EXPECT_EQ(store.entry(tool).smartThreshold, 12);
      EXPECT_EQ(store.entry(tool).smartTransition, 30);
    }
    // The 50 set for this tool was not stored, so its default of 4 is back, while its size of 300
    // did last.
    EXPECT_EQ(store.entry(25).smartThreshold, 4);
    EXPECT_EQ(store.entry(25).size, 300);
    EXPECT_EQ(store.entry(37).opacity, 20);
    EXPECT_EQ(store.entry(9).size, 150);
    // Written past the store's setters, so only the checks made on load can catch these values.
    settings->setValue("MaskingBrushSize", 99999);
    settings->setValue("MaskingBrushFeather", -20);
    settings->setValue("MaskingBrushAngle", 400);
    settings->setValue("SmartBrushThreshold", 500);
    settings->setValue("SmartBrushTransition", -3);
  }
  auto settings = open();
  PCToolBrushSettings store;
  store.load(settings.get());
  EXPECT_EQ(store.entry(3).size, 2500);
  EXPECT_EQ(store.entry(3).feather, 0);
  // The angle is wrapped on load too, 400 - 360 = 40, where the other bad values are moved to
  // their nearest limit.
  EXPECT_EQ(store.entry(3).angle, 40);
  EXPECT_EQ(store.entry(3).smartThreshold, 100);
  EXPECT_EQ(store.entry(3).smartTransition, 0);
}

TEST_F(BrushSettings, TheChiselAndBlurSizesAreTheApplicationsKeys) {
  HMSettings* app = HMSettings::sharedInstance();
  // The application's settings are one object shared by the whole process, so the old sizes are
  // kept here and put back at the end for other tests.
  const int chisel = app->chiselBrushSize(), blur = app->blurBrushSize();
  auto settings = open();
  PCToolBrushSettings store;
  store.load(settings.get());
  store.setSize(7, 33);
  store.setSize(8, 77);
  EXPECT_EQ(app->chiselBrushSize(), 33);
  EXPECT_EQ(app->blurBrushSize(), 77);
  // The size must not also be stored in the brush settings, or there would be two copies that
  // could disagree.
  EXPECT_FALSE(settings->contains("ChiselBrushSize"));
  // A second store sees both sizes although the brush settings do not hold the chisel's: load
  // reads them from the application's settings.
  PCToolBrushSettings again;
  again.load(settings.get());
  EXPECT_EQ(again.entry(7).size, 33);
  EXPECT_EQ(again.entry(8).size, 77);
  app->setChiselBrushSize(chisel);
  app->setBlurBrushSize(blur);
}

}  // namespace
