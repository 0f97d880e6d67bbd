// The two small dialogs of the search tools: the filter preset name (no file-name-unsafe
// character typed, OK only for a name that is more than blanks) and the date range (an end before
// the start warned about and refused, OK only after an edit that left a valid range).
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "BRDateRangeDialog.h"
#include "BRFilterPresetNameDialog.h"
#include "ZarvoMessageBox.h"

namespace {

TEST(SmallDialogs, PresetNameRefusesUnsafeCharactersAndBlankNames) {
  BRFilterPresetNameDialog dialog;
  EXPECT_FALSE(dialog.okButton()->isEnabled());
  QTest::keyClicks(dialog.nameEdit(), "   ");
  EXPECT_FALSE(dialog.okButton()->isEnabled()) << "blanks only";
  dialog.nameEdit()->clear();
  QTest::keyClicks(dialog.nameEdit(), "a/b:c*d?e|f<g>h\"i\\j");
  EXPECT_EQ(dialog.filterPresetName(), QStringLiteral("abcdefghij"));
  EXPECT_TRUE(dialog.okButton()->isEnabled());
}

TEST(SmallDialogs, DateRangeRefusesAnEndBeforeItsStart) {
  QStringList warnings;
  ZarvoMessageBox::setResponder([&warnings](const ZarvoMessageBoxRecord& box) {
    warnings << box.text;
    return box.buttons.value(0);
  });
  BRDateRangeDialog dialog;
  const QDateTime start(QDate(2024, 5, 1), QTime(10, 0));
  dialog.setStartDate(start);
  dialog.setEndDate(start.addDays(1));
  EXPECT_FALSE(dialog.okButton()->isEnabled()) << "values given alone do not enable OK";
  EXPECT_TRUE(warnings.isEmpty());
  dialog.endEdit()->setDateTime(start.addSecs(-60));
  EXPECT_EQ(warnings, QStringList{"The start date cannot be after the end date."});
  EXPECT_FALSE(dialog.okButton()->isEnabled());
  dialog.endEdit()->setDateTime(start);
  EXPECT_TRUE(dialog.okButton()->isEnabled()) << "equal values are a range";
  EXPECT_EQ(warnings.size(), 1);
  EXPECT_EQ(dialog.startDate(), start);
  EXPECT_EQ(dialog.endDate(), start);
  ZarvoMessageBox::setResponder({});
}

}  // namespace
