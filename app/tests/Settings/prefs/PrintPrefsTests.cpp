// Print preferences: both records per printer group with their defaults (the default printer's
// replaced, as no print queue is needed), kept apart per printer, the empty name's top-level
// keys, enumerations of any stored type, the watermark description; the pane flags.
#include <vector>

#include "HMPrintDefaults.h"
#include "PrefsTestSupport.h"
#include "QVPrintSettings.h"
#include "SettingsTestSupport.h"

namespace {

using prefstest::PrefRow;

// Round-trips print settings through HMSettings and compares what comes back field by field. Two
// builder functions supply records with non-default values and two comparison functions check
// them, so a field added to a record belongs in both places. Values are written and read in one
// process, then read again by a child process that runs the disabled PrintChild test and reports
// its result as key and value text. The fixture puts a constant print-defaults source in place for
// its tests, which makes the values for an empty store predictable.
class PrintPrefsTest : public apptest::SettingsTest {
 protected:
  void SetUp() override {
    apptest::SettingsTest::SetUp();
    // Runs after the base set-up. The lambda captures nothing, so it can be called at any time
    // until TearDown replaces it.
    HMSetPrintDefaultsSource([] { return HMPrintDefaults{"Office Laser", "A4", QSizeF(595, 842)}; });
  }
  // The source is set through a free function and outlives the fixture object, so an empty one is
  // put back for whatever runs next.
  void TearDown() override { HMSetPrintDefaultsSource({}); }
};

// The values differ from those expected for an empty store, such as 3 copies against 1 and 720
// against 300 for the resolution, so a field that is not stored shows up as a mismatch.
// printSetupName is left unset because reading fills it with the group name.
QVPrintSettings ChangedPrintSettings() {
  QVPrintSettings s;
  s.printerName = "Photo Printer Pro";
  s.copyCount = 3;
  s.pageSizeName = "Letter";
  s.pageSize = QSizeF(612, 792);
  s.pageSizeUnit = kQVPrintPageSizeUnitMillimeter;
  s.portraitOrientation = false;
  s.resolution = 720;
  s.colorProfile = "Glossy Paper";
  s.intent = QVPrintIntent(3);
  s.watermarkEnabled = true;
  s.watermarkPreset.setImage(true, "© me.png");
  s.watermarkPreset.setOpacity(40);
  s.watermarkPreset.setStyleID("style-7");
  s.sharpeningEnabled = true;
  s.sharpeningPreset = "Matte";
  // The length is explicit because the data begins with a zero byte: two control bytes plus the
  // six letters make 8. Without it the array would end at the first byte and be empty.
  s.platformData = QByteArray("\x00\x01opaque", 8);
  return s;
}

QVPrintAreaSettings ChangedAreaSettings() {
  QVPrintAreaSettings a;
  a.styleID = "custom-style";
  a.mode = QVPrintAreaMode(2);
  a.sizeType = QVPrintAreaSizeType(1);
  // Set although it is not stored, so that readers can be checked to give false.
  a.autoSize = true;
  a.size = QSizeF(4, 6);
  a.sizeUnit = QVPrintAreaUnit(1);
  a.rotateToFit = false;
  a.photoPerPage = true;
  a.fittingType = QVPrintAreaFittingType(2);
  a.columns = 2;
  a.captionFlags = 6;
  return a;
}

// autoSize is left out on purpose, since it does not survive a write; the callers that care check
// it separately. The non-fatal checks report several differing fields in one run.
void ExpectSameArea(const QVPrintAreaSettings& a, const QVPrintAreaSettings& b) {
  EXPECT_EQ(a.styleID, b.styleID);
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.sizeType, b.sizeType);
  EXPECT_EQ(a.size, b.size);
  EXPECT_EQ(a.sizeUnit, b.sizeUnit);
  EXPECT_EQ(a.rotateToFit, b.rotateToFit);
  EXPECT_EQ(a.photoPerPage, b.photoPerPage);
  EXPECT_EQ(a.fittingType, b.fittingType);
  EXPECT_EQ(a.columns, b.columns);
  EXPECT_EQ(a.captionFlags, b.captionFlags);
}

// printSetupName is not compared: after a read it holds the name of the group, which the written
// record did not have.
void ExpectSamePrint(const QVPrintSettings& a, const QVPrintSettings& b) {
  EXPECT_EQ(a.printerName, b.printerName);
  EXPECT_EQ(a.copyCount, b.copyCount);
  EXPECT_EQ(a.pageSizeName, b.pageSizeName);
  EXPECT_EQ(a.pageSize, b.pageSize);
  EXPECT_EQ(a.pageSizeUnit, b.pageSizeUnit);
  EXPECT_EQ(a.portraitOrientation, b.portraitOrientation);
  EXPECT_EQ(a.resolution, b.resolution);
  EXPECT_EQ(a.colorProfile, b.colorProfile);
  EXPECT_EQ(a.intent, b.intent);
  EXPECT_EQ(a.watermarkEnabled, b.watermarkEnabled);
  EXPECT_EQ(a.watermarkPreset, b.watermarkPreset);
  EXPECT_EQ(a.sharpeningEnabled, b.sharpeningEnabled);
  EXPECT_EQ(a.sharpeningPreset, b.sharpeningPreset);
  EXPECT_EQ(a.platformData, b.platformData);
}

TEST_F(PrintPrefsTest, RecordsOfAnEmptyStore) {
  HMSettings settings;
  settings.load();
  QVPrintSettings print;
  // A value that is not the default, so the 1 expected below proves that the read overwrites the
  // caller's record.
  print.copyCount = 9;
  ASSERT_TRUE(settings.readPrintSettings("Studio", print));
  EXPECT_EQ(print.printSetupName, "Studio");
  EXPECT_EQ(print.printerName, "Office Laser");
  EXPECT_EQ(print.copyCount, 1);
  EXPECT_EQ(print.pageSizeName, "A4");
  EXPECT_EQ(print.pageSize, QSizeF(595, 842));
  EXPECT_EQ(print.pageSizeUnit, kQVPrintPageSizeUnitInch);
  EXPECT_TRUE(print.portraitOrientation);
  EXPECT_EQ(print.resolution, 300);
  EXPECT_TRUE(print.colorProfile.isEmpty());
  EXPECT_EQ(print.intent, 0);
  EXPECT_FALSE(print.watermarkEnabled);
  EXPECT_FALSE(print.sharpeningEnabled);
  EXPECT_TRUE(print.sharpeningPreset.isEmpty());
  EXPECT_TRUE(print.platformData.isEmpty());

  // Starting from changed values makes the read reset the fields; a default-constructed record
  // would pass even if nothing were assigned.
  QVPrintAreaSettings area = ChangedAreaSettings();
  settings.readPrintAreaSettings("Studio", area);
  EXPECT_FALSE(area.autoSize);
  ExpectSameArea(area, QVPrintAreaSettings());
  // The literals pin the defaults themselves. The comparison above would still pass if the
  // constructor and the reader changed together.
  EXPECT_EQ(area.styleID, "67380925-abfb-4833-81cd-3fd5585dff24");
  EXPECT_EQ(area.sizeType, 5);
  EXPECT_EQ(area.size, QSizeF(-1, -1));
  EXPECT_EQ(area.columns, 5);
  EXPECT_EQ(area.captionFlags, 1u);
  // The filter matches part of a key, so it would catch both "PrintCopyCount" and
  // "Studio/PrintCopyCount".
  EXPECT_TRUE(settings.store()->allKeys().filter("Print").isEmpty()) << "reading writes nothing";
}

TEST_F(PrintPrefsTest, EachPrinterKeepsItsOwnRecordsAcrossARestart) {
  {
    HMSettings settings;
    settings.load();
    settings.writePrintSettings("Printer A", ChangedPrintSettings());
    settings.writePrintAreaSettings("Printer A", ChangedAreaSettings());
    EXPECT_TRUE(settings.store()->contains("Printer A/PrintCopyCount"));
    EXPECT_FALSE(settings.store()->contains("Printer A/PrintAreaAutoSize")) << "the automatic size is never stored";

    QVPrintSettings other;
    ASSERT_TRUE(settings.readPrintSettings("Printer B", other));
    EXPECT_EQ(other.copyCount, 1) << "printer B sees nothing of A";
    // Pushes pending changes out before the child process opens the same store.
    settings.store()->sync();
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("PrintChild.DISABLED_CompareWithTheWrittenRecords");
  // If the child stops early it prints no "same", the lookup gives an empty string and this check
  // fails too.
  EXPECT_EQ(read.value("same"), "true");
}

// The DISABLED_ prefix keeps GoogleTest from running this in a normal pass; it is meaningful only
// after the parent has written "Printer A". As a plain TEST it does not get the fixture's print
// defaults.
TEST(PrintChild, DISABLED_CompareWithTheWrittenRecords) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  QVPrintSettings print;
  ASSERT_TRUE(settings.readPrintSettings("Printer A", print));
  EXPECT_EQ(print.printSetupName, "Printer A");
  ExpectSamePrint(print, ChangedPrintSettings());
  QVPrintAreaSettings area;
  settings.readPrintAreaSettings("Printer A", area);
  ExpectSameArea(area, ChangedAreaSettings());
  EXPECT_FALSE(area.autoSize);
  // HasFailure also counts the non-fatal mismatches found above, so one differing field turns the
  // answer into "false".
  prefstest::PrintValue("same", ::testing::Test::HasFailure() ? "false" : "true");
}

TEST_F(PrintPrefsTest, TheEmptyPrinterName) {
  HMSettings settings;
  settings.load();
  QVPrintSettings print = ChangedPrintSettings();
  print.printSetupName = "kept";
  // Only this call refuses the empty name. It returns false before touching the record, as the
  // marker name and the 3 copies show.
  EXPECT_FALSE(settings.readPrintSettings("", print));
  EXPECT_EQ(print.printSetupName, "kept");
  EXPECT_EQ(print.copyCount, 3) << "the record is left as it was";

  // The other three work on keys at the top level.
  settings.writePrintSettings("", ChangedPrintSettings());
  settings.writePrintAreaSettings("", ChangedAreaSettings());
  EXPECT_EQ(settings.store()->value("PrintCopyCount").toInt(), 3);
  EXPECT_EQ(settings.store()->value("PrintAreaColumns").toInt(), 2);
  QVPrintAreaSettings area;
  settings.readPrintAreaSettings("", area);
  ExpectSameArea(area, ChangedAreaSettings());
}

TEST_F(PrintPrefsTest, EnumerationsOfAnyStoredTypeAndTheWatermarkDescription) {
  HMSettings settings;
  settings.load();
  struct Case {
    QVariant stored;
    int read;
  };
  // A number and numeric text give the same value, text that is no number gives 0, and a variant
  // holding the enumeration itself gives its number, 5.
  for (const Case& c : {Case{QVariant(4), 4}, Case{QVariant("5"), 5}, Case{QVariant("inch"), 0},
                        Case{QVariant::fromValue(kQVPrintPageSizeUnitCicero), 5}}) {
    settings.store()->setValue("P/PrintPageSizeUnit", c.stored);
    settings.store()->setValue("P/PrintAreaFittingType", c.stored);
    QVPrintSettings print;
    settings.readPrintSettings("P", print);
    QVPrintAreaSettings area;
    settings.readPrintAreaSettings("P", area);
    EXPECT_EQ(print.pageSizeUnit, c.read) << c.stored.toString().toStdString();
    EXPECT_EQ(area.fittingType, c.read) << c.stored.toString().toStdString();
  }

  // An empty or unreadable description leaves the record's preset as it was.
  QVPrintSettings print;
  // The same record is passed to both reads below, so "mine" has to survive each of them.
  print.watermarkPreset.setStyleID("mine");
  for (const QByteArray& stored : {QByteArray(), QByteArray("not json")}) {
    settings.store()->setValue("P/PrintWatermarkPreset", stored);
    ASSERT_TRUE(settings.readPrintSettings("P", print));
    EXPECT_EQ(print.watermarkPreset.styleID(), "mine") << stored.toStdString();
  }
  // The written description carries the style identifier.
  settings.writePrintSettings("P", ChangedPrintSettings());
  EXPECT_TRUE(settings.store()->value("P/PrintWatermarkPreset").toByteArray().contains("style-7"));
}

TEST_F(PrintPrefsTest, LastPrinterAndPaneFlags) {
  std::vector<PrefRow> rows = {
      PREF_ROW("PrintGroupNameV2", printGroupName, setPrintGroupName, toString, QString(), QString("Studio Inkjet")),
      PREF_ROW("PrintAreaPrinterPaneExpanded", printPrinterPaneExpanded, setPrinterPaneExpanded, toBool, true, false),
      PREF_ROW("PrintAreaPrintAreaPaneExpanded", printPrintAreaPaneExpanded, setPrintAreaPaneExpanded, toBool, true,
               false),
      PREF_ROW("PrintAreaCustomExpanded", printAreaCustomExpanded, setPrintAreaCustomExpanded, toBool, false, true),
      PREF_ROW("PrintWatermarkPaneExpanded", printWatermarkPaneExpanded, setPrintWatermarkPaneExpanded, toBool, false,
               true),
      PREF_ROW("PrintSharpeningPaneExpanded", printSharpeningPaneExpanded, setPrintSharpeningPaneExpanded, toBool,
               false, true),
  };
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : rows) {
    // Rows are checked and changed one after another on a single object, so two preferences
    // sharing a key would show up here as a wrong default.
    EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
    row.set(settings, row.changed);
    EXPECT_EQ(settings.store()->value(row.key).toString(), row.changed.toString()) << row.key << " written at once";
    EXPECT_EQ(row.get(settings), row.changed) << row.key;
  }
}

}  // namespace
