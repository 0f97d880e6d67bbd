// The thumbnail view options over a browse grid of the fixture's photos: each control reaches the
// saved style and the grid's cells after OK; a label field moves away from the place that showed
// it; "None" moves nothing; an unknown theme opens as "Dark"; Shift offers "GUID" and "Debug";
// Cancel after previews hands back the old look with the last style untouched; the size picks
// the label font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QPushButton>

#include "BRController.h"
#include "BRGridController.h"
#include "BRThumbViewOptionsDlg.h"
#include "BrowseFixtures.h"
#include "BrowserItem.h"
#include "HMSettings.h"
#include "SettingsTestSupport.h"
#include "ZarvoBrowserThemeFactory.h"
#include "ZarvoFont.h"

namespace {

using browsetest::ServicesTest;
using Browse = browsetest::FooterBrowse;

// Picks an entry by the number or text stored with it, not by its row, because field numbers skip
// some values and so differ from row positions. findData() gives -1 for a value the box does not
// offer, and the assertion stops before that would empty the selection. It leaves only this
// function, though: the calling test carries on after the failure.
void Choose(QComboBox* box, const QVariant& data) {
  const int index = box->findData(data);
  ASSERT_GE(index, 0) << data.toString().toStdString();
  box->setCurrentIndex(index);
}

// Each test starts with no last style carried over from an earlier one, so the first look a grid
// takes is the default unless the test names a style before it creates its Browse.
class ThumbnailOptions : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    HMSettings::sharedInstance()->setThumbViewThemeLastStyle(std::string());
  }
  void TearDown() override {
    // The driver is static and outlives the test body, while a driver may hold references to that
    // test's locals. Taking it away here also covers a test that an assertion ended early.
    BRThumbViewOptionsDlg::setDriverForTesting(nullptr);
    ServicesTest::TearDown();
  }
  // The label text the first photo's cell shows in place.
  static QString cellLabel(BRController& controller, ZarvoBrowserLabelPlace place) {
    BRGridController* grid = controller.gridController();
    // Folders share the grid with photos and are passed over, as is a photo that has no cell item
    // at present.
    for (int i = 0; i < grid->count(); ++i)
      if (!controller.browseModel()->isContainer(grid->keyAt(i)))
        if (BrowserItem* item = grid->itemForIndex(i)) return item->labelText(place);
    // No expected label equals this text, so a missing cell fails the comparison and says why.
    return QStringLiteral("<no cell>");
  }
};

TEST_F(ThumbnailOptions, EveryControlReachesTheSavedStyleAndTheGridAfterOK) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  ASSERT_EQ(cellLabel(controller, kZarvoLabelPlaceBottom), "p01.jpg") << "the default look: the name below";
  const QColor darkBackground = grid->theme().background;
  // The driver has to be in place before thumbViewOptionsDlg() is called: it works the dialog
  // during that call, and the checks after it read the results without waiting.
  BRThumbViewOptionsDlg::setDriverForTesting([](BRThumbViewOptionsDlg* dialog) {
    Choose(dialog->mSize, 1);
    Choose(dialog->mFitting, 1);
    Choose(dialog->mTheme, "Light");
    // The three fields chosen here differ from one another, so no later choice takes a field away
    // from a place set earlier.
    Choose(dialog->mLeftLabel, 5);    // "Extension"
    Choose(dialog->mRightLabel, 23);  // "Original Dimensions"
    Choose(dialog->mBottomLabel, 4);  // "Filename Base"
    Choose(dialog->mLeftShow, 8);
    Choose(dialog->mBottomShow, 4);
    dialog->mShowEditBadges->setChecked(false);
    dialog->mShowFolderPreviews->setChecked(false);
    dialog->mShowRotateArrows->setChecked(false);
    dialog->mOK->click();
  });
  controller.thumbViewOptionsDlg();
  // This setting holds the name the style is loaded by; the theme's own name is a separate member,
  // checked below.
  const QString name = QString::fromStdString(HMSettings::sharedInstance()->thumbViewThemeLastStyle());
  ASSERT_FALSE(name.isEmpty());
  ZarvoBrowserTheme saved;
  ASSERT_EQ(ZarvoBrowserThemeFactory::loadTheme(name, &saved), 0);
  EXPECT_EQ(saved.name, "Light");
  EXPECT_EQ(saved.size, 1);
  EXPECT_EQ(saved.fitting, 1);
  // The one fitting choice is expected in both members.
  EXPECT_EQ(saved.fitting2, 1);
  EXPECT_EQ(saved.leftLabel, 5);
  EXPECT_EQ(saved.rightLabel, 23);
  EXPECT_EQ(saved.bottomLabel, 4);
  EXPECT_EQ(saved.leftShow, 8);
  EXPECT_EQ(saved.rightShow, 4);
  EXPECT_FALSE(saved.showEditBadges);
  EXPECT_FALSE(saved.showFolderPreviews);
  EXPECT_FALSE(saved.showRotateArrows);
  EXPECT_FALSE(saved.debug);
  // The grid shows it: colours, fill, the three places and when they show.
  EXPECT_NE(grid->theme().background, darkBackground);
  EXPECT_EQ(grid->theme().fitting, 1);
  // The left label is drawn at the cell's top place: field 5 chosen on the left turns "p01.jpg"
  // into "jpg" there.
  EXPECT_EQ(cellLabel(controller, kZarvoLabelPlaceTop), "jpg");
  EXPECT_EQ(cellLabel(controller, kZarvoLabelPlaceRight), "640x480");
  EXPECT_EQ(cellLabel(controller, kZarvoLabelPlaceBottom), "p01");
  EXPECT_EQ(grid->labelVisibility(kZarvoLabelPlaceTop), ZarvoBrowserTheme::kShowMouseOver);
  // A new browse starts with the saved style.
  Browse again;
  ASSERT_EQ(again.controller->openPath(QVQtPath(fRoot, true)), 0);
  EXPECT_EQ(cellLabel(*again.controller, kZarvoLabelPlaceBottom), "p01");
  EXPECT_EQ(again.controller->gridController()->theme().fitting, 1);
}

TEST_F(ThumbnailOptions, CancelAfterPreviewsHandsBackTheOldLookAndKeepsTheLastStyle) {
  // Set before the browse exists, so that it is the name the grid starts from. A distinctive name
  // also shows up a Cancel that writes the setting, even if it wrote the default.
  HMSettings::sharedInstance()->setThumbViewThemeLastStyle("NoSuchStyle");
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QColor before = grid->theme().background;
  bool previewed = false;
  BRThumbViewOptionsDlg::setDriverForTesting([&](BRThumbViewOptionsDlg* dialog) {
    Choose(dialog->mTheme, "Light");
    Choose(dialog->mBottomLabel, 5);
    // Looked at inside the driver, since Cancel undoes the look before the call returns. Field 5
    // below must already read "jpg" here, with no wait in between.
    previewed = grid->theme().background != before && cellLabel(controller, kZarvoLabelPlaceBottom) == "jpg";
    dialog->mCancel->click();
  });
  controller.thumbViewOptionsDlg();
  EXPECT_TRUE(previewed) << "each change shows on the grid at once";
  EXPECT_EQ(grid->theme().background, before);
  EXPECT_EQ(cellLabel(controller, kZarvoLabelPlaceBottom), "p01.jpg");
  EXPECT_EQ(HMSettings::sharedInstance()->thumbViewThemeLastStyle(), "NoSuchStyle");
}

TEST_F(ThumbnailOptions, ALabelFieldShowsInOnePlaceOnly) {
  BRThumbViewOptionsDlg dialog(false, nullptr, nullptr);
  ZarvoBrowserTheme theme = ZarvoBrowserThemeFactory::createTheme("Dark");
  theme.leftLabel = 3;
  theme.rightLabel = 9;
  theme.bottomLabel = 0;
  dialog.setParams(theme);
  struct Case {
    const char* what;
    QComboBox* box;
    int field;
    int left, right, bottom;  // the places afterwards
  };
  // The cases run on one dialog and build on each other, so their order matters. From left 3,
  // right 9, bottom 0: choosing 3 below empties the left (0, 9, 3); 0 on the right leaves two
  // places at "None" (0, 0, 3); 14 on the left disturbs nothing (14, 0, 3); 3 on the right empties
  // the bottom (14, 3, 0).
  const Case cases[] = {
      {"the left place's field chosen below", dialog.mBottomLabel, 3, 0, 9, 3},
      {"\"None\" moves nothing", dialog.mRightLabel, 0, 0, 0, 3},
      {"a field no other place shows", dialog.mLeftLabel, 14, 14, 0, 3},
      {"the bottom's field chosen right", dialog.mRightLabel, 3, 14, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Choose(c.box, c.field);
    EXPECT_EQ(dialog.mLeftLabel->currentData().toInt(), c.left);
    EXPECT_EQ(dialog.mRightLabel->currentData().toInt(), c.right);
    EXPECT_EQ(dialog.mBottomLabel->currentData().toInt(), c.bottom);
  }
}

TEST_F(ThumbnailOptions, TheFormItsChoicesAndWhatShiftAdds) {
  for (bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "Shift held" : "no Shift");
    BRThumbViewOptionsDlg dialog(shift, nullptr, nullptr);
    EXPECT_EQ(dialog.objectName(), "BRThumbViewOptionsDlg");
    EXPECT_EQ(dialog.windowTitle(), "Thumbnail View Options");
    EXPECT_EQ(dialog.size(), QSize(400, 300));
    EXPECT_GE(dialog.mOK->minimumWidth(), 50);
    EXPECT_GE(dialog.mCancel->minimumWidth(), 50);
    // The dialog is never shown, so isVisible() would be false either way; isVisibleTo() tells
    // whether the box would appear along with the dialog.
    EXPECT_EQ(dialog.mDebug->isVisibleTo(&dialog), shift);
    QStringList fields;
    QList<int> values;
    for (int i = 0; i < dialog.mLeftLabel->count(); ++i) {
      fields << dialog.mLeftLabel->itemText(i);
      values << dialog.mLeftLabel->itemData(i).toInt();
    }
    EXPECT_EQ(fields.first(), "None");
    EXPECT_EQ(fields.at(1), "Filename");
    EXPECT_EQ(fields.contains("GUID"), shift);
    if (shift) EXPECT_EQ(fields.last(), "GUID");
    // Values 2 and 10 are left out of the choices with or without Shift.
    EXPECT_FALSE(values.contains(2));
    EXPECT_FALSE(values.contains(10));
    // "None" is counted among the 22; Shift adds "GUID" as the 23rd.
    EXPECT_EQ(values.size(), shift ? 23 : 22);
  }
  // A theme name neither "Dark" nor "Light" opens as "Dark".
  BRThumbViewOptionsDlg dialog(false, nullptr, nullptr);
  ZarvoBrowserTheme odd = ZarvoBrowserThemeFactory::createTheme("Light");
  // Only the name changes and the rest stays as "Light" made it, so the name alone decides which
  // entry is selected.
  odd.name = "Sepia";
  dialog.setParams(odd);
  EXPECT_EQ(dialog.mTheme->currentText(), "Dark");
  // The size picks the label font.
  Choose(dialog.mSize, 1);
  EXPECT_EQ(dialog.getParamsCopy().labelFont, ZarvoFont::extraSmallFont());
  Choose(dialog.mSize, 0);
  EXPECT_EQ(dialog.getParamsCopy().labelFont, ZarvoFont::extraLargeFont());
  // Were the two fonts the same size, the checks above could pass with a font that ignores the
  // size choice.
  EXPECT_NE(ZarvoFont::extraSmallFont().pointSizeF(), ZarvoFont::extraLargeFont().pointSizeF());
}

}  // namespace
