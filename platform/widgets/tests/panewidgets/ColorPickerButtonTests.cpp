// The colour swatch button: a click opens its colour dialog at the colour shown, the dialog's
// moving choice is reported live, an accepted choice once, and a cancel gives the colour back.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QSignalSpy>

#include "ZarvoColorPickerButton.h"

TEST(ColorPickerButton, TheDialogsChoicesAreReportedAndACancelGivesTheColourBack) {
  ZarvoColorPickerButton swatch;
  swatch.setColor(QColor(10, 20, 30));
  QSignalSpy changing(&swatch, &ZarvoColorPickerButton::colorChanging);
  QSignalSpy changed(&swatch, &ZarvoColorPickerButton::colorChanged);
  QSignalSpy cancelled(&swatch, &ZarvoColorPickerButton::colorPickerCanceled);
  EXPECT_TRUE(changing.isEmpty()) << "setColor says nothing";

  swatch.click();
  QColorDialog* dialog = swatch.dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->currentColor(), QColor(10, 20, 30));
  swatch.click();
  EXPECT_EQ(swatch.dialog(), dialog) << "one dialog at a time";
  dialog->setCurrentColor(QColor(200, 0, 0));
  ASSERT_EQ(changing.count(), 1);
  EXPECT_EQ(changing.at(0).at(0).value<QColor>(), QColor(200, 0, 0));
  EXPECT_EQ(swatch.color(), QColor(200, 0, 0));
  dialog->accept();
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(200, 0, 0));

  // A second dialog moved and then cancelled: the colour from before it.
  QCoreApplication::processEvents();
  swatch.click();
  ASSERT_NE(swatch.dialog(), nullptr);
  swatch.dialog()->setCurrentColor(QColor(0, 0, 255));
  EXPECT_EQ(swatch.color(), QColor(0, 0, 255));
  swatch.dialog()->reject();
  EXPECT_EQ(cancelled.count(), 1);
  EXPECT_EQ(swatch.color(), QColor(200, 0, 0));
  EXPECT_EQ(changed.count(), 1);
}
