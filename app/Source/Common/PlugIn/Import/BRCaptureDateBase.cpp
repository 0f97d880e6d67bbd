// The time-zone shift of a capture date.
#include "BRCaptureDateBase.h"

#include <QTime>
#include <QTimeZone>

QDateTime BRCaptureDateBase::getDateTimeWithTimeZoneChanges(int hours, QDateTime dateTime) {
  if (!dateTime.isValid()) return dateTime;
  // The clock's reading moves by the hours, whatever the zone's own offset does meanwhile: a
  // photo taken at 23:10 with the camera an hour behind was taken at 00:10 of the next day. A
  // reading that falls in a daylight-saving gap takes the zone's next valid time.
  const QDateTime naive = QDateTime(dateTime.date(), dateTime.time(), Qt::UTC).addSecs(qint64(hours) * 3600);
  const QTime time(naive.time().hour(), naive.time().minute(), naive.time().second(), 0);
  switch (dateTime.timeSpec()) {
    case Qt::UTC:
      return QDateTime(naive.date(), time, Qt::UTC);
    case Qt::OffsetFromUTC:
      return QDateTime(naive.date(), time, Qt::OffsetFromUTC, dateTime.offsetFromUtc());
    default:
      break;
  }
  // A zone's own rules: a reading in a gap moves on by the gap's whole hours.
  QDateTime shifted;
  for (int gap = 0; gap <= 2 && !shifted.isValid(); ++gap) {
    const QDateTime moved = naive.addSecs(gap * 3600);
    const QTime movedTime(moved.time().hour(), moved.time().minute(), moved.time().second(), 0);
    shifted = dateTime.timeSpec() == Qt::TimeZone ? QDateTime(moved.date(), movedTime, dateTime.timeZone())
                                                  : QDateTime(moved.date(), movedTime, Qt::LocalTime);
  }
  return shifted;
}
