// Dates as the user reads them: a capture date in the locale's medium form (abbreviated month,
// no weekday, time with seconds), and a core date made into a Qt date-time.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include "QVDate.h"

namespace QVQtDateUtils {

// The date and time in the default locale's medium form; empty for a null date-time.
inline QString toLocaleDateTimeStringMedium(const QDateTime& dateTime) {
  if (dateTime.isNull()) return QString();
  const QLocale locale;
  QString dateFormat = locale.dateFormat(QLocale::LongFormat);
  // The long form without its weekday and with the month abbreviated.
  dateFormat.remove(QStringLiteral("dddd, ")).remove(QStringLiteral("dddd "));
  dateFormat.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  timeFormat.remove(QLatin1Char('t')).replace(QStringLiteral("  "), QStringLiteral(" "));
  return locale.toString(dateTime.date(), dateFormat.trimmed()) + QStringLiteral(" ") +
         locale.toString(dateTime.time(), timeFormat.trimmed());
}

// The core date's wall clock (no zone); a null date-time for a null date.
inline QDateTime createQDateTimeFromQVDateRef(QVDateRef date) {
  if (!date) return QDateTime();
  QVDateComponents parts{};
  if (QVDateGetComponents(date, &parts) != 0) return QDateTime();
  return QDateTime(QDate(parts.year, parts.month, parts.day), QTime(parts.hour, parts.minute, parts.second));
}

}  // namespace QVQtDateUtils
