// What the capture-date views share: the adjustment the user chose and the shift of a date and
// time by whole hours for a change of time zone, which the import job also uses.
#pragma once

#include <QDateTime>

class BRCaptureDateBase {
 public:
  virtual ~BRCaptureDateBase() = default;
  // 0 no change, 1 a specific date, 2 shift by time zone, 3 the file's creation date.
  virtual int getAdjustmentType() { return fAdjustmentType; }
  virtual QDateTime getSpecificDate() = 0;
  virtual int getAdjustTimeZoneValue() = 0;

  // The shifts a user may ask for, in whole hours either way.
  static constexpr int kMaxShiftHours = 48;
  // dateTime's clock reading moved by hours in its own zone (across midnight into the next or an
  // earlier day), milliseconds cleared; an invalid one unchanged.
  static QDateTime getDateTimeWithTimeZoneChanges(int hours, QDateTime dateTime);

 protected:
  QDateTime fCaptureDate;
  QDateTime fCreationDate;
  QDateTime fSpecificDate;
  int fAdjustmentType = 0;
};
