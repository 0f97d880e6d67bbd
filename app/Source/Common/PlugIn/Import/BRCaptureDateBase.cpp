// The time-zone shift of a capture date.
#include "BRCaptureDateBase.h"

#include <QTime>

QDateTime BRCaptureDateBase::getDateTimeWithTimeZoneChanges(int hours, QDateTime dateTime) {
  if (!dateTime.isValid()) return dateTime;
  const QTime time = dateTime.time();
  int h = time.hour() + hours;
  int days = 0;
  if (h >= 25) {
    h -= 24;
    days = 1;
  } else if (h == 24) {
    h = 0;
    days = 1;
  } else if (h < 0) {
    h += 24;
    days = -1;
  }
  dateTime.setTime(QTime(h, time.minute(), time.second(), 0));
  return dateTime.addDays(days);
}
