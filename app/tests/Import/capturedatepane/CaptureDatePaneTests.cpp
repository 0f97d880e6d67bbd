// The import's Edit Capture Date pane: what it writes into the import record (off, forced for a
// preset, each choice), the corrected date it shows (three hours across midnight), a record of
// zero hours, a photo without a capture date, the reset; and the Photo Settings pane's meta type.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QRadioButton>

#include "BRImportEditCaptureDatePane.h"
#include "BRImportParams.h"
#include "BRImportPhotoSettingsPane.h"

namespace {

struct Pane {
  BRImportEditCaptureDatePane pane;
  QRadioButton* specific = pane.findChild<QRadioButton*>("specificDateRadioButton");
  QRadioButton* zone = pane.findChild<QRadioButton*>("timezoneRadioButton");
  QRadioButton* creation = pane.findChild<QRadioButton*>("createDateRadioButton");
  QComboBox* hours = pane.findChild<QComboBox*>("timezoneComboBox");
  QDateTimeEdit* original = pane.findChild<QDateTimeEdit*>("origDateTimeEdit");
  QDateTimeEdit* corrected = pane.findChild<QDateTimeEdit*>("correctedDateTimeEdit");
};

const QDateTime kTaken(QDate(2026, 8, 1), QTime(22, 40, 5), Qt::UTC);

}  // namespace

TEST(CaptureDatePane, TheRecordFollowsTheSwitchAndTheChoice) {
  Pane p;
  ASSERT_TRUE(p.specific && p.zone && p.creation && p.hours && p.original && p.corrected);
  p.pane.setShownItem(kTaken, kTaken.addDays(-1));
  QVRef<BRImportParams> params(new BRImportParams());
  params->captureDateAdjustmentType = 2;
  params->timeZoneAdjustment = 5;
  // Off: an import's record is left as it is; a preset's gets type 0 with the pane's values.
  EXPECT_TRUE(p.pane.getParams(params.get(), false));
  EXPECT_EQ(params->captureDateAdjustmentType, 2);
  EXPECT_EQ(params->timeZoneAdjustment, 5);
  EXPECT_TRUE(p.pane.getParams(params.get(), true));
  EXPECT_EQ(params->captureDateAdjustmentType, 0);
  EXPECT_EQ(params->timeZoneAdjustment, -1);

  p.pane.setOnOffChecked(true);
  struct Case {
    QRadioButton* button;
    const char* hours;
    int type;
    QDateTime shown;
  };
  const Case cases[] = {
      {p.zone, "+3", 2, QDateTime(QDate(2026, 8, 2), QTime(1, 40, 5), Qt::UTC)},
      {p.zone, "-12", 2, QDateTime(QDate(2026, 8, 1), QTime(10, 40, 5), Qt::UTC)},
      {p.creation, "-12", 3, kTaken.addDays(-1)},
  };
  for (const Case& c : cases) {
    c.button->setChecked(true);
    p.hours->setCurrentText(c.hours);
    EXPECT_EQ(p.corrected->dateTime(), c.shown) << c.type << " " << c.hours;
    ASSERT_TRUE(p.pane.getParams(params.get(), false));
    EXPECT_EQ(params->captureDateAdjustmentType, c.type);
    EXPECT_EQ(params->timeZoneAdjustment, QString(c.hours).toInt());
  }
  p.specific->setChecked(true);
  const QDateTime chosen(QDate(2026, 1, 2), QTime(3, 4, 5));
  p.corrected->setDateTime(chosen);
  ASSERT_TRUE(p.pane.getParams(params.get(), false));
  EXPECT_EQ(params->captureDateAdjustmentType, 1);
  EXPECT_EQ(params->specificCaptureDate, chosen);
  // The date field's bounds.
  EXPECT_EQ(p.corrected->minimumDate(), QDate(1900, 1, 1));
  EXPECT_EQ(p.corrected->maximumDate(), QDate(9999, 12, 31));
}

TEST(CaptureDatePane, ARecordShownZeroHoursAPhotoWithoutADateAndTheReset) {
  Pane p;
  p.pane.setShownItem(kTaken, QDateTime());
  QVRef<BRImportParams> params(new BRImportParams());
  params->captureDateAdjustmentType = 2;
  params->timeZoneAdjustment = 4;
  p.pane.setParams(params.get());
  EXPECT_TRUE(p.pane.onOffChecked());
  EXPECT_TRUE(p.zone->isChecked());
  EXPECT_EQ(p.hours->currentText(), "+4");
  // The list has no zero: the choice stays.
  params->timeZoneAdjustment = 0;
  p.pane.setParams(params.get());
  EXPECT_EQ(p.hours->currentText(), "+4");
  params->captureDateAdjustmentType = 0;
  p.pane.setParams(params.get());
  EXPECT_FALSE(p.pane.onOffChecked());

  // A photo without a capture date: no original; the corrected date only for a specific one.
  p.pane.setOnOffChecked(true);
  p.pane.setShownItem(QDateTime(), QDateTime());
  p.zone->setChecked(true);
  EXPECT_TRUE(p.original->isHidden());
  EXPECT_TRUE(p.corrected->isHidden());
  p.specific->setChecked(true);
  EXPECT_FALSE(p.corrected->isHidden());

  p.pane.setShownItem(kTaken, QDateTime());
  p.zone->setChecked(true);
  p.pane.onReset();
  EXPECT_TRUE(p.specific->isChecked());
  EXPECT_EQ(p.hours->currentText(), "-1");
  EXPECT_EQ(p.corrected->dateTime(), kTaken);
}

TEST(PhotoSettingsPane, MadeThroughItsMetaTypeWithATitleASwitchAndNoBody) {
  QObject* made = BRImportPhotoSettingsPane::staticMetaObject.newInstance(Q_ARG(QWidget*, nullptr));
  ASSERT_NE(made, nullptr);
  auto* pane = qobject_cast<BRImportPhotoSettingsPane*>(made);
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(QMetaType::fromName("BRImportPhotoSettingsPane*").isValid());
  EXPECT_EQ(pane->windowTitle(), "Photo Settings");
  EXPECT_EQ(pane->objectName(), "BRImportPhotoSettingsPane");
  EXPECT_TRUE(pane->onOffVisible());
  // No control of its own: the children a bare pane with its switch has.
  ZarvoPaneControlsWidget bare;
  bare.setOnOffVisible(true);
  EXPECT_EQ(pane->findChildren<QWidget*>().size(), bare.findChildren<QWidget*>().size());
  delete pane;
}
