// The Document Size pane over the resize module's controller: each way of giving the size in each
// unit and the output's pixels, the lock, the resolution's units, common sizes, rounding, the
// budget's limit, refused values, one undo step per edit; and the controller's road of Apply,
// Cancel and photos switched, through the process-wide settings store.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include "GDController.h"
#include "GDPaneDocumentSize.h"
#include "GDPhotoSettingsCache.h"
#include "GDStackSettings.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"

namespace {

using Pane = GDPaneDocumentSize;

// Works the Document Size pane through its setters and line edits, and reads the outcome from
// GDController's output size, its bundle, the undo stack and the settings cache. The cache and
// QVNDService are process-wide, so the fixture starts the service in a temporary folder and
// empties the cache around each test. Stored() reads a photo's archive straight from the cache,
// which shows what was really saved and not what the controller still holds in memory. Tests that
// use a pane open a photo on the controller first and then build the pane on it.
class DocumentSizePane : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    // Keeps the test's data inside the temporary folder, which is removed with the fixture.
    params->fDatastoreLocation = QVQtPath(home.path() + QStringLiteral("/NDService"));
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    GDPhotoSettingsCache::sharedInstance()->clear();
  }
  void TearDown() override {
    // The cache is emptied before the service goes down, and the shared instance is reset last so
    // that the next SetUp can initialize it again.
    GDPhotoSettingsCache::sharedInstance()->clear();
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  // The stored settings of a photo read as a bundle; false when it has none.
  static bool Stored(const QString& guid, GDBundleDocumentSize& out) {
    CFDataRef data = nullptr;
    GDPhotoSettingsCache::sharedInstance()->settingForPhotoCopy(guid, data);
    // The copied data belongs to the caller. Holding it here releases it on each return below,
    // including the early ones.
    QVQtCF::Ref<CFDataRef> held(data);
    if (!data) return false;
    CFDictionaryRef info = nullptr;
    if (GDStackSettings::readArchive(data, &info) != 0 || !info) return false;
    out.loadInfo(info);
    CFRelease(info);
    return true;
  }
  static QString FieldText(Pane& pane, const char* name) {
    auto* field = pane.findChild<QLineEdit*>(QString::fromLatin1(name));
    // The placeholder makes a missing or renamed field fail visibly; an empty string could pass
    // for a field that is merely blank.
    return field ? field->text() : QStringLiteral("<none>");
  }
  QTemporaryDir home;
};

// One row of the size table. The edit runs on a new pane in the state noted below, so a row that
// needs another unit, type or lock must set it itself.
struct SizeCase {
  const char* name;
  std::function<void(Pane&)> edit;  // on a 1200 x 800 photo at 300 ppi, lock on, pixels
  int width, height;                // the output's pixels
  const char* firstField;           // the first field's text after the edit
};

TEST_F(DocumentSizePane, EachTypeAndUnitGivesTheOutputsPixels) {
  // The physical rows mostly describe the same 8 inches: 20.32 cm, 203.2 mm, 576 points at 72 to
  // the inch and 48 picas at 6 to the inch, each 8 x 300 = 2400 pixels. 3.84 megapixels is 2400 x
  // 1600. In the rounding row 8.333 x 300 = 2499.9 gives 2500, and the height 1666.6 gives 1667,
  // while the field shows two decimals.
  const SizeCase cases[] = {
      {"pixels, width with the lock", [](Pane& p) { p.setValue(0, 2400); }, 2400, 1600, "2400"},
      {"pixels, height with the lock", [](Pane& p) { p.setValue(1, 400); }, 600, 400, "600"},
      {"pixels, width without the lock",
       [](Pane& p) {
         // The lock comes off before the value goes in, so the height stays at 800 instead of
         // following to 1600.
         p.setLocked(false);
         p.setValue(0, 2400);
       },
       2400, 800, "2400"},
      {"inches", [](Pane& p) { p.setUnit(Pane::kInches); p.setValue(0, 8); }, 2400, 1600, "8"},
      {"centimetres", [](Pane& p) { p.setUnit(Pane::kCentimetres); p.setValue(0, 20.32); }, 2400, 1600, "20.32"},
      {"millimetres", [](Pane& p) { p.setUnit(Pane::kMillimetres); p.setValue(0, 203.2); }, 2400, 1600, "203.2"},
      {"points", [](Pane& p) { p.setUnit(Pane::kPoints); p.setValue(0, 576); }, 2400, 1600, "576"},
      {"picas", [](Pane& p) { p.setUnit(Pane::kPicas); p.setValue(0, 48); }, 2400, 1600, "48"},
      {"percent unit", [](Pane& p) { p.setUnit(Pane::kPercent); p.setValue(0, 50); }, 600, 400, "50"},
      {"long edge", [](Pane& p) { p.setResizeType(kGDResizeLongEdge); p.setValue(0, 3000); }, 3000, 2000, "3000"},
      {"short edge", [](Pane& p) { p.setResizeType(kGDResizeShortEdge); p.setValue(0, 1000); }, 1500, 1000, "1000"},
      {"width", [](Pane& p) { p.setResizeType(kGDResizeWidth); p.setValue(0, 600); }, 600, 400, "600"},
      {"height", [](Pane& p) { p.setResizeType(kGDResizeHeight); p.setValue(0, 400); }, 600, 400, "400"},
      {"height in inches",
       [](Pane& p) {
         p.setResizeType(kGDResizeHeight);
         // The unit must be chosen before the value, because a value is read in the current unit:
         // 4 inches make 1200 pixels, and the width follows as 1800.
         p.setUnit(Pane::kInches);
         p.setValue(0, 4);
       },
       1800, 1200, "4"},
      {"megapixels", [](Pane& p) { p.setResizeType(kGDResizeMegapixels); p.setValue(0, 3.84); }, 2400, 1600, "3.84"},
      {"percentage", [](Pane& p) { p.setResizeType(kGDResizePercentage); p.setValue(0, 200); }, 2400, 1600, "200"},
      {"rounding: 8.333 in at 300 ppi", [](Pane& p) { p.setUnit(Pane::kInches); p.setValue(0, 8.333); }, 2500,
       1667, "8.33"},
      {"resolution with inches", [](Pane& p) { p.setUnit(Pane::kInches); p.setValue(0, 8); p.setResolution(150); },
       1200, 800, "8"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    GDController controller;
    ASSERT_EQ(controller.open(QString(), 1200, 800), 0);
    Pane pane(&controller);
    // Set before the edit so that physical units in the table start from 300 per inch; the last
    // row then lowers it to 150 and gets 8 x 150 = 1200.
    pane.setResolution(300);
    c.edit(pane);
    EXPECT_EQ(controller.outputWidth(), c.width);
    EXPECT_EQ(controller.outputHeight(), c.height);
    // Single-value types use this same field, Height included, so its name does not tell which
    // side it holds.
    EXPECT_EQ(FieldText(pane, "dimensionsWidthEdit"), QString::fromLatin1(c.firstField));
    EXPECT_EQ(pane.pixelDimensionsText(), QStringLiteral("Pixel Dimensions %1 × %2").arg(c.width).arg(c.height));
  }
}

TEST_F(DocumentSizePane, APhotoNeverResizedShowsItsOwnSize) {
  GDController controller;
  ASSERT_EQ(controller.open(QString(), 1200, 800), 0);
  Pane pane(&controller);
  EXPECT_EQ(FieldText(pane, "dimensionsWidthEdit"), QStringLiteral("1200"));
  EXPECT_EQ(FieldText(pane, "dimensionsHeightEdit"), QStringLiteral("800"));
  pane.setResizeType(kGDResizePercentage);
  // The output has not changed, so the new type shows the same size as 100 percent and not the
  // 1200 that stood in the field.
  EXPECT_EQ(FieldText(pane, "dimensionsWidthEdit"), QStringLiteral("100"));
}

TEST_F(DocumentSizePane, ResolutionUnitsConvert) {
  GDController controller;
  ASSERT_EQ(controller.open(QString(), 1200, 800), 0);
  Pane pane(&controller);
  pane.setResolution(300);
  pane.setResolutionPerCentimetre(true);
  EXPECT_EQ(FieldText(pane, "resolutionEdit"), QStringLiteral("118.11"));
  // The field shows 118.11, but the bundle must keep the unrounded number: 118.11 x 2.54 is
  // 299.9994, which would miss this tolerance.
  EXPECT_NEAR(controller.bundle().docResolution(kQVDensityPerInch), 300.0, 1e-9);
  pane.setResolution(100);  // per centimetre now
  // The typed 100 is taken in the unit now chosen: 100 x 2.54 = 254 per inch.
  EXPECT_NEAR(controller.bundle().docResolution(kQVDensityPerInch), 254.0, 1e-9);
  pane.setResolutionPerCentimetre(false);
  EXPECT_EQ(FieldText(pane, "resolutionEdit"), QStringLiteral("254"));
}

TEST_F(DocumentSizePane, CommonSizesLieTheWayThePhotoLies) {
  // The expected sides follow the photo's orientation, not the order in the label: 8 × 10 becomes
  // 10 x 8 on a landscape photo, and A4 becomes 297 x 210.
  struct Case {
    const char* label;
    double photoWidth, photoHeight;
    DimUnits units;
    double width, height;
  } cases[] = {
      {"8 × 10 in", 1200, 800, kDimInches, 10, 8},
      {"8 × 10 in", 800, 1200, kDimInches, 8, 10},
      {"A4", 1200, 800, kDimMillimetres, 297, 210},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GDController controller;
    ASSERT_EQ(controller.open(QString(), c.photoWidth, c.photoHeight), 0);
    Pane pane(&controller);
    pane.setResolution(300);
    int index = -1;
    // Found by label, so reordering the list does not disturb the test; a label that is gone
    // leaves -1 and stops at the assertion.
    for (int i = 0; i < Pane::commonSizes().size(); ++i)
      if (QString::fromUtf8(Pane::commonSizes()[i].label) == QString::fromUtf8(c.label)) index = i;
    ASSERT_GE(index, 0);
    // Counted after setting the resolution, which can push a step of its own. The choice changes
    // type, unit and both sides, yet may add only one.
    const int steps = controller.undoStack()->count();
    pane.chooseCommonSize(index);
    EXPECT_EQ(controller.undoStack()->count(), steps + 1);
    const GDBundleDocumentSize::ResizeData& d = controller.bundle().resizeData();
    EXPECT_EQ(d.type, kGDResizeDimensions);
    EXPECT_EQ(d.units, c.units);
    EXPECT_DOUBLE_EQ(d.width, c.width);
    EXPECT_DOUBLE_EQ(d.height, c.height);
  }
}

TEST_F(DocumentSizePane, EveryEditIsOneUndoStepAndRefusedValuesPushNothing) {
  GDController controller;
  ASSERT_EQ(controller.open(QString(), 1200, 800), 0);
  Pane pane(&controller);
  KTZUndoStack* undo = controller.undoStack();
  // Two different resolutions give the undo steps further down a known value, 150, to return to.
  pane.setResolution(150);
  pane.setResolution(300);
  ASSERT_EQ(undo->count(), 2);
  pane.setUnit(Pane::kInches);
  pane.setValue(0, 8);
  ASSERT_EQ(undo->count(), 4);
  EXPECT_EQ(controller.outputWidth(), 2400);
  // The same value, a negative, zero, not a number: no step, the size unchanged.
  pane.setValue(0, 8);
  pane.setValue(0, -3);
  pane.setValue(0, 0);
  pane.setValue(0, std::nan(""));
  pane.setResolution(0);
  auto* width = pane.findChild<QLineEdit*>(QStringLiteral("dimensionsWidthEdit"));
  ASSERT_NE(width, nullptr);
  width->setText(QStringLiteral("abc"));
  // QLineEdit does not emit editingFinished on setText, so the signal is sent by hand to stand for
  // the user leaving the field.
  emit width->editingFinished();
  EXPECT_EQ(undo->count(), 4);
  EXPECT_EQ(controller.outputWidth(), 2400);
  // The refused text is replaced by the value still in force.
  EXPECT_EQ(width->text(), QStringLiteral("8"));
  // Typed into the field: one step.
  width->setText(QStringLiteral("4"));
  emit width->editingFinished();
  EXPECT_EQ(undo->count(), 5);
  EXPECT_EQ(controller.outputWidth(), 1200);
  undo->undo();
  EXPECT_EQ(controller.outputWidth(), 2400);
  EXPECT_EQ(width->text(), QStringLiteral("8"));
  // These two take back the 8 inches and then the change of unit, so the photo's own 1200 pixels
  // return and the pane is in pixels again. The next undo reaches the resolution step.
  undo->undo();
  undo->undo();
  EXPECT_EQ(controller.outputWidth(), 1200);
  EXPECT_EQ(pane.unit(), Pane::kPixels);
  undo->undo();
  EXPECT_NEAR(controller.bundle().docResolution(kQVDensityPerInch), 150.0, 1e-9);
  // Three redos bring back the resolution of 300, the unit and the 8 inches, in that order.
  undo->redo();
  undo->redo();
  undo->redo();
  EXPECT_EQ(pane.unit(), Pane::kInches);
}

TEST_F(DocumentSizePane, ASizeBeyondTheBudgetIsLimitedAndSaysSo) {
  GDController controller;
  ASSERT_EQ(controller.open(QString(), 1200, 800), 0);
  // Fixing the memory makes the limit independent of the computer running the test: 1 GiB / 24
  // allows 44739242 pixels.
  controller.bundle().setPhysicalMemory(int64_t(1) << 30);  // 1 GiB
  Pane pane(&controller);
  pane.setResizeType(kGDResizePercentage);
  EXPECT_TRUE(pane.limitText().isEmpty());
  // Asks for a thousand times each side, 1200000 x 800000, far beyond the budget. At the photo's
  // 3:2 shape the limit lies near 8192 x 5461.
  pane.setValue(0, 100000);
  // Each side is widened before the multiplication, so the product cannot overflow an int.
  const uint64_t pixels = uint64_t(controller.outputWidth()) * uint64_t(controller.outputHeight());
  // The one percent of slack allows for rounding the sides to whole pixels.
  EXPECT_LE(pixels, controller.bundle().pixelBudget() * 1.01);
  EXPECT_EQ(pane.limitText(), QStringLiteral("The size is limited to %1 × %2 pixels on this computer.")
                                  .arg(controller.outputWidth())
                                  .arg(controller.outputHeight()));
}

TEST_F(DocumentSizePane, ApplyStoresCancelDropsAndEachPhotoKeepsItsOwn) {
  const QString a = QStringLiteral("photo-a"), b = QStringLiteral("photo-b");
  GDController controller;
  ASSERT_EQ(controller.open(a, 1200, 800), 0);
  Pane pane(&controller);
  pane.setResolution(300);
  pane.setUnit(Pane::kInches);
  pane.setValue(0, 8);
  // Photo b edited, then a again: a's unapplied size comes back, b's after it.
  ASSERT_EQ(controller.open(b, 1000, 1000), 0);
  EXPECT_EQ(controller.outputWidth(), 1000);
  // Photo b starts in pixels; the inches chosen for photo a must not carry over, or this 500 would
  // be read as inches.
  pane.setValue(0, 500);
  EXPECT_EQ(controller.outputWidth(), 500);
  ASSERT_EQ(controller.open(a, 1200, 800), 0);
  EXPECT_EQ(controller.outputWidth(), 2400);
  // Undo steps belong to the photo they were made on, so switching photos leaves an empty stack.
  EXPECT_EQ(controller.undoStack()->count(), 0);
  GDBundleDocumentSize stored;
  // Unapplied edits survive a switch of photos without reaching the store.
  EXPECT_FALSE(Stored(a, stored));

  // One Apply stores the open photo and also b, which was edited earlier and is no longer open.
  ASSERT_EQ(controller.apply(), 0);
  ASSERT_TRUE(Stored(a, stored));
  EXPECT_EQ(stored.resizeData().units, kDimInches);
  EXPECT_DOUBLE_EQ(stored.resizeData().width, 8.0);
  EXPECT_DOUBLE_EQ(stored.docResolution(), 300.0);
  GDBundleDocumentSize storedB;
  ASSERT_TRUE(Stored(b, storedB));
  EXPECT_DOUBLE_EQ(storedB.resizeData().width, 500.0);

  // Opened again it shows what was applied; Cancel drops a new edit and leaves the store as it was.
  GDController again;
  ASSERT_EQ(again.open(a, 1200, 800), 0);
  EXPECT_EQ(again.outputWidth(), 2400);
  Pane second(&again);
  // The unit came back with the archive, so 4 means inches: 4 x 300 = 1200.
  second.setValue(0, 4);
  EXPECT_EQ(again.outputWidth(), 1200);
  again.cancel();
  EXPECT_EQ(again.outputWidth(), 2400);
  EXPECT_EQ(FieldText(second, "dimensionsWidthEdit"), QStringLiteral("8"));
  ASSERT_TRUE(Stored(a, stored));
  EXPECT_DOUBLE_EQ(stored.resizeData().width, 8.0);
}

TEST_F(DocumentSizePane, APhotoWithoutCatalogueIdIsNotStoredAndASizeMustBePositive) {
  GDController controller;
  // One side of zero is enough to refuse the photo, and the controller stays closed but can still
  // open the next one.
  EXPECT_EQ(controller.open(QString(), 0, 800), 1005);
  EXPECT_FALSE(controller.isOpen());
  ASSERT_EQ(controller.open(QString(), 1200, 800), 0);
  Pane pane(&controller);
  pane.setValue(0, 2400);
  // Apply reports success even though there is no id to store under; the count of 0 relies on the
  // cache having been emptied in SetUp.
  EXPECT_EQ(controller.apply(), 0);
  EXPECT_EQ(GDPhotoSettingsCache::sharedInstance()->count(), 0);
}

}  // namespace
