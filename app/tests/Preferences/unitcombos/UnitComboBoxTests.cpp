// The unit combo boxes: rows and codes in table order, selection by code (unknown codes change
// nothing, the current code emits nothing), and the preview-option list's exact-text selection.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>
#include <QWidget>

#include "HMDensityUnitComboBox.h"
#include "HMPreviewOptionComboBox.h"
#include "HMSizeUnitComboBox.h"
#include "ZarvoMainWindow.h"

namespace {

// Codes are the row plus one, so row 2, "pixels", has code 3. The test asks for them in two ways:
// `sizeUnit(row)` needs no box, while `sizeUnit()` answers for the current row.
TEST(UnitComboBoxes, SizeRowsCarryTheirCodes) {
  HMSizeUnitComboBox box;
  // Fatal on a wrong count, because the loop below reads rows 0 to 2.
  ASSERT_EQ(box.count(), 3);
  const struct {
    int row;
    const char* text;
    char code;
  } rows[] = {{0, "inches", 1}, {1, "cm", 2}, {2, "pixels", 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    EXPECT_EQ(box.itemText(row.row), QString::fromLatin1(row.text));
    EXPECT_EQ(HMSizeUnitComboBox::sizeUnit(row.row), row.code);
    EXPECT_TRUE(box.itemIcon(row.row).isNull());
  }
  // A new box already stands on the first row, so a caller that sets nothing reads code 1.
  EXPECT_EQ(box.currentIndex(), 0);
  EXPECT_EQ(box.sizeUnit(), 1);
}

TEST(UnitComboBoxes, DensityRowsCarryTheirUnits) {
  HMDensityUnitComboBox box;
  ASSERT_EQ(box.count(), 2);
  EXPECT_EQ(box.itemText(0), "pixels/inch");
  EXPECT_EQ(box.itemText(1), "pixels/cm");
  EXPECT_EQ(HMDensityUnitComboBox::densityUnit(0), 1);
  EXPECT_EQ(HMDensityUnitComboBox::densityUnit(1), 2);
  EXPECT_EQ(box.currentIndex(), 0);
  EXPECT_EQ(box.densityUnit(), 1);
}

// Each case moves a fresh box from a start code to a second one. With {1, 3, 2, 1} the box goes
// from row 0 to row 2 and signals once with 3; with {2, 4, 1, 0} code 4 has no row, so the box
// stays on row 1 and is silent.
TEST(UnitComboBoxes, SettingSizeCodes) {
  // start code, code set → row afterwards, signals raised (with the code)
  const struct {
    char start;
    char set;
    int row;
    int raised;
  } cases[] = {
      {1, 3, 2, 1}, {3, 2, 1, 1}, {2, 2, 1, 0}, {1, 1, 0, 0}, {2, 0, 1, 0}, {2, 4, 1, 0}, {3, -1, 2, 0},
  };
  for (const auto& c : cases) {
    // The casts print the codes as numbers; a plain char would be streamed as a character.
    SCOPED_TRACE(testing::Message() << int(c.start) << " → " << int(c.set));
    HMSizeUnitComboBox box;
    // Set before the spy exists, so a signal raised by reaching the start code is not counted.
    box.setSizeUnit(c.start);
    QSignalSpy spy(&box, &HMSizeUnitComboBox::sizeUnitChanged);
    box.setSizeUnit(c.set);
    EXPECT_EQ(box.currentIndex(), c.row);
    // Must stop the test on a mismatch, since `at(0)` on an empty spy is out of range.
    ASSERT_EQ(spy.count(), c.raised);
    if (c.raised)
      EXPECT_EQ(spy.at(0).at(0).value<char>(), c.set);
  }
}

TEST(UnitComboBoxes, SettingDensityUnits) {
  const struct {
    QVDensityUnits start;
    QVDensityUnits set;
    int row;
    // The last case sets 3, which is a valid size code but has no density row, so the box stays on
    // row 0.
    int raised;
  } cases[] = {{1, 2, 1, 1}, {2, 1, 0, 1}, {2, 2, 1, 0}, {2, 0, 1, 0}, {1, 3, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " → " << c.set);
    HMDensityUnitComboBox box;
    box.setDensityUnit(c.start);
    QSignalSpy spy(&box, &HMDensityUnitComboBox::densityUnitChanged);
    box.setDensityUnit(c.set);
    EXPECT_EQ(box.currentIndex(), c.row);
    ASSERT_EQ(spy.count(), c.raised);
    // The signal's argument is read as a char, so the expected unit is converted to the same type.
    if (c.raised)
      EXPECT_EQ(spy.at(0).at(0).value<char>(), char(c.set));
  }
}

TEST(UnitComboBoxes, ChoosingARowByHandSignalsItsCode) {
  HMSizeUnitComboBox size;
  QSignalSpy sizeSpy(&size, &HMSizeUnitComboBox::sizeUnitChanged);
  // Goes through the row and not through `setSizeUnit`, so the signal has to follow from the index
  // change itself.
  size.setCurrentIndex(2);
  ASSERT_EQ(sizeSpy.count(), 1);
  EXPECT_EQ(sizeSpy.at(0).at(0).value<char>(), 3);
  EXPECT_EQ(size.sizeUnit(), 3);

  HMDensityUnitComboBox density;
  QSignalSpy densitySpy(&density, &HMDensityUnitComboBox::densityUnitChanged);
  density.setCurrentIndex(1);
  ASSERT_EQ(densitySpy.count(), 1);
  EXPECT_EQ(densitySpy.at(0).at(0).value<char>(), 2);
  EXPECT_EQ(density.densityUnit(), 2);
}

// With the German translation loaded the texts change and the codes stay.
TEST(UnitComboBoxes, TranslatedTextsKeepTheirCodes) {
  QTranslator german;
  ASSERT_TRUE(german.load(QStringLiteral(":/Localization/DovraLayers_de")));
  // Installed before the boxes are built and removed right after: the checks below still expect
  // German, so the texts must be those taken at construction.
  QCoreApplication::installTranslator(&german);
  HMSizeUnitComboBox size;
  HMDensityUnitComboBox density;
  QCoreApplication::removeTranslator(&german);
  EXPECT_EQ(size.itemText(0), QString::fromUtf8("Zoll"));
  EXPECT_EQ(density.itemText(0), QString::fromUtf8("Pixel/Zoll"));
  for (int row = 0; row < 3; ++row) EXPECT_EQ(size.itemData(row).toInt(), row + 1);
  // Selection goes by the stored code, so it works whatever language the rows show.
  size.setSizeUnit(3);
  EXPECT_EQ(size.sizeUnit(), 3);
  EXPECT_EQ(density.itemData(1).toInt(), 2);
}

TEST(PreviewOptionComboBox, OptionsAndExactSelection) {
  HMPreviewOptionComboBox box;
  box.addOptions({"Before", "After", "Split"});
  // The second call replaces the first list: three rows remain, not six, and "Split" appears once.
  box.addOptions({"Full", "Side by Side", "Split"});
  ASSERT_EQ(box.count(), 3);
  EXPECT_EQ(box.itemText(1), "Side by Side");
  box.selectOption("Split");
  EXPECT_EQ(box.currentIndex(), 2);
  box.selectOption("side by side");  // letter case differs: nothing selected
  EXPECT_EQ(box.currentIndex(), 2);
  box.selectOption("Missing");
  EXPECT_EQ(box.currentIndex(), 2);
  // Neither "Before" nor "After" is left in the current list.
  EXPECT_FALSE(box.containsBeforeAndAfterOptions());
}

TEST(PreviewOptionComboBox, PopupTextIsWhite) {
  HMPreviewOptionComboBox box;
  box.addOptions({"One"});
  // The popup is opened first, as the colours are read from its view while it is showing.
  box.showPopup();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    EXPECT_EQ(box.view()->palette().brush(group, QPalette::Text).color(), QColor(Qt::white));
  box.hidePopup();
}

TEST(PreviewOptionComboBox, KeepsTheMainWindowAboveItsParent) {
  ZarvoMainWindow window;
  // The holder belongs to the window and the box to the holder, so both are deleted with the
  // window.
  auto* holder = new QWidget(&window);
  auto* box = new HMPreviewOptionComboBox(holder);
  box->addOptions({"One", "Two"});
  box->showPopup();  // activates the kept window; must not fail offscreen
  box->hidePopup();
  QWidget plain;
  auto* other = new QWidget(&plain);
  // Lives on the stack under a parent, so it must be declared after `plain`: it is then destroyed
  // first and leaves its parent before that deletes its children.
  HMPreviewOptionComboBox unkept(other);
  unkept.addOptions({"One"});
  unkept.showPopup();
  unkept.hidePopup();
  // Nothing is compared here; the test passes when both popups open and close without a crash.
  SUCCEED();
}

}  // namespace
