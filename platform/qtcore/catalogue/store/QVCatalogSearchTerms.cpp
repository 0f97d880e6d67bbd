// Search criteria as tests, in SQL and over an item's values, side by side so that both engines
// answer alike. The SQL of a test is built only from this file's own texts; every value the
// user gave is bound.
#include "QVCatalogSearchTerms.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "QVCatalogFunctions.h"
#include "QVCatalogSchema.h"
#include "QVLog.h"

namespace {

// Stands for an open end of a range. It is finite, so it can be bound and handed to nextafter like
// another bound, and lies far beyond a 64-bit integer (about 9.2e18), so no integer column reaches
// it. captureRange has to bring it into range before converting.
constexpr double kUnbounded = 1e300;
// The most values put in one IN list of a set test; sql() joins further lists with OR, so 1,200
// values make lists of 500, 500 and 200.
constexpr int kChunk = 500;

// A number typed in a box: an integer, a decimal, or a fraction such as 1/250.
std::optional<double> TermNumber(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
      // An infinite or NaN value is refused here, because the ranges built from it are compared
      // with BETWEEN and with >= and <=, where NaN fails whatever the item holds.
      if (!std::isfinite(value.toDouble())) return std::nullopt;
      return value.toDouble();
    case QMetaType::Bool:
      return value.toBool() ? 1.0 : 0.0;
    default:
      break;
  }
  const QString text = value.toString().trimmed();
  // Text that is blank or longer than 64 characters counts as no number, and make() then rejects
  // the criterion with a reason instead of testing against 0.
  if (text.isEmpty() || text.size() > 64) return std::nullopt;
  bool ok = false;
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  // Only a slash after at least one character makes a fraction: "1/250" gives 1 / 250 = 0.004. A
  // leading slash falls through to the plain conversion below, which fails on it. A zero divisor,
  // or a quotient too large for a double, gives no number.
  if (slash > 0) {
    const double a = text.left(slash).toDouble(&ok);
    if (!ok) return std::nullopt;
    const double b = text.mid(slash + 1).toDouble(&ok);
    if (!ok || b == 0 || !std::isfinite(a / b)) return std::nullopt;
    return a / b;
  }
  const double d = text.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

// Takes a date, the date part of a date and time, or text whose first ten characters are an ISO
// date: "2024-03-10T14:00:00" gives 2024-03-10. A day that does not exist, such as 2023-02-30,
// gives nothing.
std::optional<QDate> TermDate(const QVariant& value) {
  QDate date;
  if (value.typeId() == QMetaType::QDate)
    date = value.toDate();
  else if (value.typeId() == QMetaType::QDateTime)
    date = value.toDateTime().date();
  else
    date = QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
  if (!date.isValid()) return std::nullopt;
  return date;
}

// Day bounds are taken at UTC midnight, so the same date gives the same seconds on every machine.
// The end is the day's last whole second: 1970-01-02 runs from 86400 to 172799, and the next day
// starts at 172800 without overlap.
int64_t TermDayStart(const QDate& day) { return QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch(); }
int64_t TermDayEnd(const QDate& day) { return TermDayStart(day) + 86399; }

// Levels trimmed, empty levels dropped, joined by "|".
QString TermKeyword(const QString& text) {
  // " Places || Italy " becomes "Places|Italy". Without this the equality and prefix tests on a
  // keyword's path would miss it over a stray blank or an empty level.
  QStringList levels;
  for (const QString& level : text.split(QLatin1Char('|'))) {
    const QString trimmed = level.trimmed();
    if (!trimmed.isEmpty()) levels.append(trimmed);
  }
  return levels.join(QLatin1Char('|'));
}

// The key is the name's place in this list, compared with p.label and with the item's label, so
// the order must not change. Case matters, and an unknown name gives -1, which make() drops.
int32_t TermLabelKey(const QString& name) {
  static const QStringList kNames{"None", "Red", "Yellow", "Green", "Blue", "Purple"};
  return int32_t(kNames.indexOf(name.trimmed()));
}

// Takes months 1 to 12 and gives keys 1 to 4, with December, January and February as 1. The CASE
// for Source::kSeason in valueSql spells out the same table, so the two have to change together.
int TermNorthernSeason(int month) {
  if (month == 12 || month <= 2) return 1;
  if (month <= 5) return 2;
  if (month <= 8) return 3;
  return 4;
}

// Shifts the northern key by half a year and into 5 to 8: January is 1, (1 + 1) % 4 + 5 = 7, and
// July is 3, (3 + 1) % 4 + 5 = 5. The CASE for Source::kSeason2 lists the same keys.
int TermSouthernSeason(int month) { return ((TermNorthernSeason(month) + 1) % 4) + 5; }

// Only a JSON number counts: a record holding "2.8" as text gives nothing, just as the SQL side
// admits only the json_type values 'integer' and 'real'.
std::optional<double> TermPropsNumber(const QJsonObject& props, const QString& key) {
  const QJsonValue v = props.value(key);
  if (!v.isDouble()) return std::nullopt;
  return v.toDouble();
}

// A missing key or a value that is not text gives a null string, which folds and compares like an
// empty one; the SQL side reaches the same through NULL and coalesce.
QString TermPropsText(const QJsonObject& props, const QString& key) {
  const QJsonValue v = props.value(key);
  return v.isString() ? v.toString() : QString();
}

QString TermBind(QVCatalogBinds* binds, const QVariant& value) {
  // A null text binds as NULL, which equals nothing: an empty text is compared as "".
  if (value.typeId() == QMetaType::QString && value.toString().isNull())
    binds->append(QString(QLatin1String("")));
  else
    binds->append(value);
  // The number is the list's size after the append, so ?1 is the first value bound. As parameters
  // are numbered, one can be repeated in the SQL, and the order they appear in the text need not
  // be the order they were bound in.
  return QStringLiteral("?%1").arg(binds->size());
}

// The longest run of a folded term that an item's entry in the text index must hold whenever
// its folded text holds the term (empty when none of three characters or more). The index folds
// one character at a time, the search folds fully: a character whose folding gives several
// (ß, ẞ: "ss"; the ligatures: "ff", "fi", "fl", "ffi", "ffl", "st"; İ, ŉ, ǰ, ẖ, ẗ, ẘ, ẙ, ẚ: a
// letter and a mark) is indexed as itself, so the term's characters that could come from one
// are left out: the pairs those give, a first character that could end one and a last that
// could begin one. Only printable ASCII terms take the index (a folded text holds one only
// through ASCII letters, ſ and the Kelvin sign, which the index folds alike).
QString TermIndexRun(const QString& folded) {
  const qsizetype n = folded.size();
  for (const QChar ch : folded)
    if (ch.unicode() < 0x20 || ch.unicode() > 0x7e) return QString();
  // Marks the characters that may not be relied on; the loop further down then finds the longest
  // unmarked run. "sunset" loses its first s and its last t and leaves "unse". "castle" loses "st"
  // in the middle and leaves "ca" and "le", both too short, so the index is not used for it.
  std::vector<bool> unsure(size_t(n), false);
  static const char* const kPairs[] = {"ss", "ff", "fi", "fl", "st"};
  for (qsizetype k = 0; k + 1 < n; ++k)
    for (const char* pair : kPairs)
      if (folded[k] == QLatin1Char(pair[0]) && folded[k + 1] == QLatin1Char(pair[1]))
        unsure[size_t(k)] = unsure[size_t(k + 1)] = true;
  if (n > 0 && QStringLiteral("sfiltn").contains(folded[0])) unsure[0] = true;
  if (n > 0 && QStringLiteral("sfijhtwya").contains(folded[n - 1])) unsure[size_t(n - 1)] = true;
  qsizetype best = 0, bestAt = 0;
  for (qsizetype k = 0; k < n;) {
    if (unsure[size_t(k)]) {
      ++k;
      continue;
    }
    qsizetype end = k;
    while (end < n && !unsure[size_t(end)]) ++end;
    // Strictly longer, so of two runs of equal length the first is kept.
    if (end - k > best) best = end - k, bestAt = k;
    k = end;
  }
  // The index is made of trigrams, so a run of fewer than three characters has no entry to look
  // up.
  return best >= 3 ? folded.mid(bestAt, best) : QString();
}

// The ids of a folded keyword and of the keywords below it, as sql()'s keyword test matches them.
QString TermKeywordIds(QVCatalogBinds* binds, const QString& keyword) {
  // The keyword must come in already folded, since only the path is folded in the statement. The
  // separator is added for the second comparison so that "places|italy" also takes
  // "places|italy|rome" but not "places|italyan".
  const QString whole = TermBind(binds, keyword);
  const QString below = TermBind(binds, keyword + QLatin1Char('|'));
  return QStringLiteral("SELECT k.id FROM keyword k WHERE qv_fold(k.path) = %1 OR substr(qv_fold(k.path), 1, "
                        "length(%2)) = %2")
      .arg(whole, below);
}

}  // namespace

std::optional<QVCatalogSearchTerm> QVCatalogSearchTerm::make(const QVExploreSearchParams::Criterion& c,
                                                             int64_t nowSeconds, QString* reason) {
  using namespace QVExploreSearch;
  // The term is filled in step by step and returned only when every part of the criterion was
  // understood. On a failure the half-filled term is dropped and the caller gets the reason
  // instead, so no partly read criterion reaches either engine.
  QVCatalogSearchTerm t;
  t.fField = c.field;
  // The family decides which operators a field takes and how its value is read; the source decides
  // where an item's own value comes from. A new field needs both here, and a new source also needs
  // its expression in valueSql and its counterpart in numberOf, keyOf or textsOf, or the two
  // engines will answer differently.
  enum class Family { kText, kNumber, kDate, kKey, kLabels, kFlags, kTypes, kBit, kKeyword, kPresence };
  Family family;
  switch (c.field) {
    case kFieldAuthor: family = Family::kText; t.fSource = Source::kAuthor; break;
    case kFieldCameraModel: family = Family::kText; t.fSource = Source::kProps; t.fJsonKey = "model"; break;
    case kFieldCameraMake: family = Family::kText; t.fSource = Source::kProps; t.fJsonKey = "make"; break;
    case kFieldDescription: family = Family::kText; t.fSource = Source::kProps; t.fJsonKey = "description"; break;
    case kFieldEverything: family = Family::kText; t.fSource = Source::kEverything; break;
    case kFieldName: family = Family::kText; t.fSource = Source::kName; break;
    case kFieldFilePath: family = Family::kText; t.fSource = Source::kPath; break;
    case kFieldLabelText: family = Family::kText; t.fSource = Source::kProps; t.fJsonKey = "label"; break;
    case kFieldAlbum: family = Family::kText; t.fSource = Source::kAlbumNames; break;
    case kFieldCameraSerialNumber:
      family = Family::kText; t.fSource = Source::kProps; t.fJsonKey = "serialNumber"; break;
    case kFieldCountry: family = Family::kText; t.fSource = Source::kProps; t.fJsonKey = "country"; break;
    case kFieldState: family = Family::kText; t.fSource = Source::kProps; t.fJsonKey = "state"; break;
    case kFieldCity: family = Family::kText; t.fSource = Source::kProps; t.fJsonKey = "city"; break;
    case kFieldSublocation: family = Family::kText; t.fSource = Source::kProps; t.fJsonKey = "sublocation"; break;
    case kFieldJobIdentifier:
      family = Family::kText; t.fSource = Source::kProps; t.fJsonKey = "jobIdentifier"; break;
    case kFieldCopyrightStatus:
      family = Family::kText; t.fSource = Source::kProps; t.fJsonKey = "copyrightStatus"; break;
    case kFieldStatusTitle: family = Family::kText; t.fSource = Source::kProps; t.fJsonKey = "statusTitle"; break;
    case kFieldLens: family = Family::kText; t.fSource = Source::kLens; break;
    // A field the catalogue holds no values for still makes a valid term. Its value is NULL in SQL
    // and missing in memory, so "is empty" holds for every item and "contains x" for none.
    case kFieldAIClass: family = Family::kText; t.fSource = Source::kNoText; break;
    // The latitude alone decides whether an item has a position. The presence family takes only
    // the two emptiness operators, so no value is read from the criterion.
    case kFieldGPS: family = Family::kPresence; t.fSource = Source::kPropsNumber; t.fJsonKey = "gpsLatitude"; break;
    case kFieldRating: family = Family::kNumber; t.fSource = Source::kRating; break;
    case kFieldExposureBias:
      family = Family::kNumber; t.fSource = Source::kPropsNumber; t.fJsonKey = "exposureBias"; break;
    case kFieldGPSAltitude:
      family = Family::kNumber; t.fSource = Source::kPropsNumber; t.fJsonKey = "gpsAltitude"; break;
    case kFieldLayerCount: family = Family::kNumber; t.fSource = Source::kLayerCount; break;
    case kFieldLongEdge: family = Family::kNumber; t.fSource = Source::kLongEdge; break;
    case kFieldShortEdge: family = Family::kNumber; t.fSource = Source::kShortEdge; break;
    case kFieldMegapixels: family = Family::kNumber; t.fSource = Source::kMegapixels; break;
    case kFieldFileSize: family = Family::kNumber; t.fSource = Source::kFileSize; break;
    case kFieldFocalLength:
      family = Family::kNumber; t.fSource = Source::kPropsNumber; t.fJsonKey = "focalLength"; break;
    case kFieldAperture: family = Family::kNumber; t.fSource = Source::kPropsNumber; t.fJsonKey = "aperture"; break;
    case kFieldShutterSpeed:
      family = Family::kNumber; t.fSource = Source::kPropsNumber; t.fJsonKey = "shutter"; break;
    case kFieldISO: family = Family::kNumber; t.fSource = Source::kIso; break;
    case kFieldWidth: family = Family::kNumber; t.fSource = Source::kWidth; break;
    case kFieldHeight: family = Family::kNumber; t.fSource = Source::kHeight; break;
    case kFieldFaceCount: family = Family::kNumber; t.fSource = Source::kNoNumber; break;
    case kFieldFaceGender: family = Family::kKey; t.fSource = Source::kNoKey; break;
    case kFieldCaptureDate: family = Family::kDate; t.fSource = Source::kCapture; break;
    case kFieldEditDate: family = Family::kDate; t.fSource = Source::kEdit; break;
    case kFieldFileType: family = Family::kKey; t.fSource = Source::kFileType; break;
    case kFieldTimeOfDay: family = Family::kKey; t.fSource = Source::kTimeOfDay; break;
    case kFieldFlash: family = Family::kKey; t.fSource = Source::kPropsKey; t.fJsonKey = "flash"; break;
    case kFieldExposureProgram:
      family = Family::kKey; t.fSource = Source::kPropsKey; t.fJsonKey = "exposureProgram"; break;
    case kFieldSeason: family = Family::kKey; t.fSource = Source::kSeason; break;
    case kFieldSeason2: family = Family::kKey; t.fSource = Source::kSeason2; break;
    case kFieldSync: family = Family::kKey; t.fSource = Source::kSync; break;
    case kFieldOrientation: family = Family::kKey; t.fSource = Source::kOrientation; break;
    case kFieldFaceAge: family = Family::kKey; t.fSource = Source::kNoKey; break;
    case kFieldPublishedToService: family = Family::kKey; t.fSource = Source::kNoKey; break;
    case kFieldLabels: family = Family::kLabels; t.fSource = Source::kLabel; break;
    case kFieldUserFlags: family = Family::kFlags; t.fSource = Source::kLikeFlag; break;
    case kFieldTypes: family = Family::kTypes; t.fSource = Source::kType; break;
    case kFieldHierarchicalKeyword: family = Family::kKeyword; t.fSource = Source::kKeywords; break;
    // These fields share one source and one test. What tells them apart is the mask that arrives
    // as the criterion's value, not the field number.
    case kFieldNdeAny: case kFieldNdeCrop: case kFieldNdeText: case kFieldNdeDevelop: case kFieldNdeEffects:
    case kFieldNdePortrait: case kFieldNdeLocalAdjustments: case kFieldNdeRetouching: case kFieldNdeBit1024:
    case kFieldNdeBit2048: case kFieldNdeBit8192:
      family = Family::kBit; t.fSource = Source::kNdeBits; break;
    default:
      *reason = QStringLiteral("unknown search field %1").arg(c.field);
      return std::nullopt;
  }
  const int32_t op = c.op;
  auto unknownOp = [&]() {
    *reason = QStringLiteral("operator %1 is not one field %2 takes").arg(op).arg(c.field);
    return std::nullopt;
  };
  // Asked before a family parses the criterion's value, because an emptiness test needs none:
  // checked later, "is empty" on a number field would be rejected for having no number. "Is not
  // empty" is the same test negated.
  auto emptyTest = [&]() -> bool {
    if (op != kSearchOpIsEmpty && op != kSearchOpIsNotEmpty) return false;
    t.fTest = Test::kEmpty;
    t.fNegate = op == kSearchOpIsNotEmpty;
    return true;
  };
  // The needle is folded once here, and both engines fold the item's text before comparing. The
  // negative operators share the positive test and set fNegate, so there is one comparison to keep
  // alike in SQL and in memory rather than two.
  auto textTest = [&](const QString& needle) -> bool {
    t.fTest = Test::kText;
    t.fText = QVCatalogFunctions::fold(needle);
    switch (op) {
      case kSearchOpIs: t.fTextOp = TextOp::kIs; return true;
      case kSearchOpIsNot: t.fTextOp = TextOp::kIs; t.fNegate = true; return true;
      case kSearchOpContains: t.fTextOp = TextOp::kContains; return true;
      case kSearchOpDoesNotContain: t.fTextOp = TextOp::kContains; t.fNegate = true; return true;
      case kSearchOpStartsWith: t.fTextOp = TextOp::kStartsWith; return true;
      case kSearchOpEndsWith: t.fTextOp = TextOp::kEndsWith; return true;
      default: return false;
    }
  };
  switch (family) {
    case Family::kText:
      if (emptyTest()) return t;
      if (!textTest(c.value.first.toString().trimmed())) return unknownOp();
      return t;
    case Family::kPresence:
      if (emptyTest()) return t;
      return unknownOp();
    case Family::kKeyword: {
      if (emptyTest()) return t;
      // Called only for the operator. fText stays empty for a keyword term, whose needles are in
      // fKeywords.
      if (!textTest(QString())) return unknownOp();
      for (const QString& k : c.texts) {
        // "Is" compares whole paths, so its levels are normalised. The other operators look for a
        // piece of a path, so only the ends are trimmed and a separator typed on purpose, as in
        // "|rome", stays part of the needle.
        const QString normal = t.fTextOp == TextOp::kIs ? TermKeyword(k) : k.trimmed();
        if (!normal.isEmpty()) t.fKeywords.append(QVCatalogFunctions::fold(normal));
      }
      // A term without keywords must not get through: sql() would join nothing and give "()",
      // which is no valid condition, and match() would take every item because no keyword was
      // found missing.
      if (t.fKeywords.isEmpty()) {
        *reason = QStringLiteral("keyword criterion without a keyword");
        return std::nullopt;
      }
      return t;
    }
    case Family::kNumber: {
      if (emptyTest()) return t;
      const std::optional<double> a = TermNumber(c.value.first);
      if (!a) {
        *reason = QStringLiteral("field %1 has no number").arg(c.field);
        return std::nullopt;
      }
      t.fTest = Test::kNumber;
      switch (op) {
        case kSearchOpIs: t.fLow = t.fHigh = *a; return t;
        case kSearchOpIsNot: t.fLow = t.fHigh = *a; t.fNegate = true; return t;
        case kSearchOpGreaterThan:
          // A strict bound becomes the next double towards the open end, so the inclusive BETWEEN
          // serves all the operators. "Greater than 3" starts at 3.0000000000000004, which leaves
          // out 3 and admits 4.
          t.fLow = std::nextafter(*a, kUnbounded); t.fHigh = kUnbounded; return t;
        case kSearchOpGreaterThanOrEqual: t.fLow = *a; t.fHigh = kUnbounded; return t;
        case kSearchOpLessThan: t.fLow = -kUnbounded; t.fHigh = std::nextafter(*a, -kUnbounded); return t;
        case kSearchOpLessThanOrEqual: t.fLow = -kUnbounded; t.fHigh = *a; return t;
        case kSearchOpInRange: {
          const std::optional<double> b = TermNumber(c.value.second);
          if (!b) {
            *reason = QStringLiteral("field %1 has no range").arg(c.field);
            return std::nullopt;
          }
          t.fLow = std::min(*a, *b);  // either order (shutter speeds come exchanged)
          t.fHigh = std::max(*a, *b);
          return t;
        }
        default: return unknownOp();
      }
    }
    case Family::kDate: {
      if (emptyTest()) return t;
      // Which day is "today" follows the machine's local time zone at the given moment; its bounds
      // are then taken as that calendar date in UTC, as for a date the user types.
      const QDate today = QDateTime::fromSecsSinceEpoch(nowSeconds).toLocalTime().date();
      t.fTest = Test::kNumber;
      // Hands back a copy of the term as it stands at the call, so fNegate has to be set before
      // range() is called and not after. Both ends are whole days, both included.
      auto range = [&](const QDate& from, const QDate& to) {
        t.fLow = double(TermDayStart(from));
        t.fHigh = double(TermDayEnd(to));
        return t;
      };
      switch (op) {
        case kSearchOpToday: return range(today, today);
        case kSearchOpYesterday: return range(today.addDays(-1), today.addDays(-1));
        // Seven days counting today: on the 10th this runs from the 4th to the 10th.
        case kSearchOpLastWeek: return range(today.addDays(-6), today);
        // The day after the same date a month ago, so 15 March gives 16 February to 15 March.
        // QDate shortens a date the earlier month lacks: 31 March goes back to the last of
        // February, and the range starts on 1 March.
        case kSearchOpLastMonth: return range(today.addMonths(-1).addDays(1), today);
        case kSearchOpLastYear: return range(today.addYears(-1).addDays(1), today);
        case kSearchOpInTheLast:
        case kSearchOpNotInTheLast: {
          // Here the first value is a count of days, not a date, so this is settled before
          // TermDate below would refuse it. Counts under 1 or above a million are rejected, which
          // also keeps the conversion to an integer in range.
          const std::optional<double> days = TermNumber(c.value.first);
          if (!days || *days < 1 || *days > 1e6) {
            *reason = QStringLiteral("field %1 has no day count").arg(c.field);
            return std::nullopt;
          }
          t.fNegate = op == kSearchOpNotInTheLast;
          // Today is one of the days counted: 7 gives 1 - 7 = -6, so the range starts six days
          // back. It ends with today, so a later date is outside it and passes the negated form.
          return range(today.addDays(1 - int64_t(*days)), today);
        }
        default: break;
      }
      const std::optional<QDate> a = TermDate(c.value.first);
      if (!a) {
        *reason = QStringLiteral("field %1 has no date").arg(c.field);
        return std::nullopt;
      }
      switch (op) {
        case kSearchOpIs: return range(*a, *a);
        case kSearchOpIsNot: t.fNegate = true; return range(*a, *a);
        // A strict comparison leaves out the whole day, not just its midnight: after 2024-03-10
        // starts at 2024-03-11 00:00:00, and before 2024-03-10 ends one second ahead of that day's
        // start.
        case kSearchOpGreaterThan: t.fLow = double(TermDayStart(a->addDays(1))); t.fHigh = kUnbounded; return t;
        case kSearchOpGreaterThanOrEqual: t.fLow = double(TermDayStart(*a)); t.fHigh = kUnbounded; return t;
        case kSearchOpLessThan: t.fLow = -kUnbounded; t.fHigh = double(TermDayStart(*a) - 1); return t;
        case kSearchOpLessThanOrEqual: t.fLow = -kUnbounded; t.fHigh = double(TermDayEnd(*a)); return t;
        case kSearchOpInRange: {
          const std::optional<QDate> b = TermDate(c.value.second);
          if (!b) {
            *reason = QStringLiteral("field %1 has no range").arg(c.field);
            return std::nullopt;
          }
          return range(std::min(*a, *b), std::max(*a, *b));
        }
        // Replaces the range test chosen above: only month and day are kept, so 2020-07-04 becomes
        // "07-04" and matches that day in every year. A criterion for "02-29" matches only dates
        // in leap years.
        case kSearchOpRepeatedAnnually:
          t.fTest = Test::kMonthDay;
          t.fMonthDay = a->toString(QStringLiteral("MM-dd"));
          return t;
        default: return unknownOp();
      }
    }
    case Family::kKey:
    case Family::kLabels:
    case Family::kFlags:
    case Family::kTypes: {
      if (emptyTest()) return t;
      if (op != kSearchOpIs && op != kSearchOpIsNot) return unknownOp();
      t.fTest = Test::kSet;
      t.fNegate = op == kSearchOpIsNot;
      if (family == Family::kLabels) {
        // Names that are no label are skipped without rejecting the criterion. If none is left the
        // set is empty, which no item is in: "is" then matches nothing and "is not" everything.
        for (const QString& name : c.texts)
          if (TermLabelKey(name) >= 0) t.fSet.append(TermLabelKey(name));
      } else if (family == Family::kKey) {
        bool ok = false;
        // Unlike label names, a key that cannot be read as an integer rejects the criterion, since
        // a failed conversion yields 0 and would be searched for as if the user had picked key 0.
        const qint64 key = c.value.first.toLongLong(&ok);
        if (!ok) {
          *reason = QStringLiteral("field %1 has no key").arg(c.field);
          return std::nullopt;
        }
        t.fSet.append(key);
      } else {
        for (int32_t v : c.ints) t.fSet.append(v);
      }
      return t;
    }
    case Family::kBit:
      // The value is a mask, and the test holds when at least one of its bits is set in the item:
      // mask 6 passes an item with bits 2. "Is true" and "is" mean the same here, as do "is false"
      // and "is not".
      t.fTest = Test::kBit;
      t.fBit = c.value.first.toInt();
      if (op == kSearchOpIs || op == kSearchOpIsTrue) return t;
      if (op == kSearchOpIsNot || op == kSearchOpIsFalse) {
        t.fNegate = true;
        return t;
      }
      return unknownOp();
  }
  return std::nullopt;
}

// ---- SQL ----

const QVCatalogSchema::RecordText* QVCatalogSearchTerm::recordText() const {
  // Finds the photo column that holds this record text through the dictionary, or null when the
  // key has none. With a column the search can go through an index; without one it reads the JSON
  // of each row.
  if (fSource != Source::kProps) return nullptr;
  for (const QVCatalogSchema::RecordText& text : QVCatalogSchema::kRecordTexts)
    if (fJsonKey == QLatin1String(text.key)) return &text;
  return nullptr;
}

QString QVCatalogSearchTerm::boundSql(QVCatalogBinds* binds, double bound) const {
  // A whole bound on an integer column is bound as an integer, up to 2^53, where a double still
  // holds every whole number exactly. Other bounds stay doubles, such as the 3.0000000000000004 of
  // "greater than 3" or an open end of 1e300.
  bool integers = false;
  switch (fSource) {
    case Source::kRating:
    case Source::kWidth:
    case Source::kHeight:
    case Source::kIso:
    case Source::kFileSize:
    case Source::kLayerCount:
    case Source::kCapture:
    case Source::kEdit: integers = true; break;
    default: break;
  }
  constexpr double kExact = 9007199254740992.0;  // 2^53
  if (integers && bound >= -kExact && bound <= kExact && std::trunc(bound) == bound)
    return TermBind(binds, qlonglong(bound));
  return TermBind(binds, bound);
}

QString QVCatalogSearchTerm::valueSql() const {
  // Each expression has to give what numberOf, keyOf or textsOf gives for the same source, with
  // NULL where those give nothing. sql() then decides, by the kind of test, what a NULL means.
  switch (fSource) {
    case Source::kName: return QStringLiteral("i.name");
    case Source::kPath:
      // An item of type 1 carries its own volume and relative path; the others are joined from
      // their parent's path and their own name.
      return QStringLiteral(
          "CASE WHEN i.type = 1 THEN (SELECT qv_join(v.mount_path, i.rel_path, NULL) FROM volume v WHERE v.id = "
          "i.volume_id) ELSE (SELECT qv_join(v.mount_path, f.rel_path, i.name) FROM item f JOIN volume v ON v.id = "
          "f.volume_id WHERE f.id = i.parent_id) END");
    case Source::kProps:
      // The validity check has to come first: SQLite's JSON functions raise an error on malformed
      // text, which would end the whole search over one bad record. CASE evaluates its result only
      // when the condition holds, so such a record gives NULL.
      return QStringLiteral(
                 "CASE WHEN json_valid(p.props) AND json_type(p.props, '$.%1') = 'text' THEN json_extract(p.props, "
                 "'$.%1') END")
          .arg(fJsonKey);
    case Source::kAuthor:
      return QStringLiteral(
          "CASE WHEN json_valid(p.props) AND json_type(p.props, '$.artists') = 'array' THEN (SELECT "
          "group_concat(value, '; ') FROM json_each(p.props, '$.artists') WHERE type = 'text') END");
    case Source::kEverything:
      // The pieces are coalesced because joining with NULL gives NULL, which would lose the name
      // of an item without a title. The line breaks keep a needle from matching across the end of
      // one piece and the start of the next, and textsOf joins with the same character.
      return QStringLiteral(
          "i.name || char(10) || coalesce(CASE WHEN json_valid(p.props) AND json_type(p.props, '$.title') = 'text' "
          "THEN json_extract(p.props, '$.title') END, '') || char(10) || coalesce(CASE WHEN json_valid(p.props) AND "
          "json_type(p.props, '$.description') = 'text' THEN json_extract(p.props, '$.description') END, '')");
    case Source::kLens: return QStringLiteral("(SELECT value FROM dict WHERE id = p.lens_id)");
    // Albums and keywords have no single value per item. sql() builds their tests itself and does
    // not get to this expression for them.
    case Source::kNoText:
    case Source::kAlbumNames:
    case Source::kKeywords: return QStringLiteral("NULL");
    case Source::kRating: return QStringLiteral("p.rating");
    case Source::kWidth: return QStringLiteral("p.width");
    case Source::kHeight: return QStringLiteral("p.height");
    case Source::kLongEdge: return QStringLiteral("max(p.width, p.height)");
    case Source::kShortEdge: return QStringLiteral("min(p.width, p.height)");
    // The factor 1.0 turns the product into a floating-point one, so 6000 by 4000 gives 24.0 and
    // smaller pictures keep their fraction. numberOf multiplies and divides in the same order, so
    // both sides round alike.
    case Source::kMegapixels: return QStringLiteral("(p.width * 1.0 * p.height / 1000000.0)");
    case Source::kIso: return QStringLiteral("p.iso");
    case Source::kFileSize: return QStringLiteral("p.file_size");
    case Source::kLayerCount: return QStringLiteral("p.layer_count");
    case Source::kPropsNumber:
    case Source::kPropsKey:
      return QStringLiteral(
                 "CASE WHEN json_valid(p.props) AND json_type(p.props, '$.%1') IN ('integer', 'real') THEN "
                 "json_extract(p.props, '$.%1') END")
          .arg(fJsonKey);
    case Source::kCapture: return QStringLiteral("p.capture_date");
    case Source::kEdit: return QStringLiteral("p.edit_date");
    case Source::kNoNumber:
    case Source::kNoKey: return QStringLiteral("NULL");
    case Source::kLabel: return QStringLiteral("p.label");
    // Masks out the flag's two bits, so the key is 0, 2, 4 or 6, and 0 counts as none set.
    case Source::kLikeFlag: return QStringLiteral("(p.user_flags & 6)");
    case Source::kType: return QStringLiteral("i.type");
    case Source::kFileType: return QStringLiteral("qv_file_type(i.name)");
    case Source::kSync: return QStringLiteral("i.sync_state");
    case Source::kOrientation:
      return QStringLiteral(
          "CASE WHEN p.width > p.height THEN 1 WHEN p.height > p.width THEN 2 WHEN p.width > 0 THEN 3 END");
    case Source::kTimeOfDay:
      // The remainder is taken twice because it is negative for dates before 1970: -3600 gives
      // -3600 + 86400 = 82800, which is hour 23 and key 3. Hours 0 to 5 fall through to key 4.
      return QStringLiteral(
          "CASE WHEN p.capture_date IS NULL THEN NULL WHEN ((p.capture_date % 86400 + 86400) % 86400) / 3600 "
          "BETWEEN 6 AND 11 THEN 1 WHEN ((p.capture_date % 86400 + 86400) % 86400) / 3600 BETWEEN 12 AND 17 THEN 2 "
          "WHEN ((p.capture_date % 86400 + 86400) % 86400) / 3600 >= 18 THEN 3 ELSE 4 END");
    case Source::kSeason:
      return QStringLiteral(
          "CASE WHEN p.capture_date IS NULL THEN NULL ELSE CASE CAST(strftime('%m', p.capture_date, 'unixepoch') AS "
          "INTEGER) WHEN 12 THEN 1 WHEN 1 THEN 1 WHEN 2 THEN 1 WHEN 3 THEN 2 WHEN 4 THEN 2 WHEN 5 THEN 2 WHEN 6 THEN "
          "3 WHEN 7 THEN 3 WHEN 8 THEN 3 ELSE 4 END END");
    case Source::kSeason2:
      return QStringLiteral(
          "CASE WHEN p.capture_date IS NULL THEN NULL ELSE CASE CAST(strftime('%m', p.capture_date, 'unixepoch') AS "
          "INTEGER) WHEN 12 THEN 7 WHEN 1 THEN 7 WHEN 2 THEN 7 WHEN 3 THEN 8 WHEN 4 THEN 8 WHEN 5 THEN 8 WHEN 6 THEN "
          "5 WHEN 7 THEN 5 WHEN 8 THEN 5 ELSE 6 END END");
    case Source::kNdeBits: return QStringLiteral("p.nde_bits");
  }
  return QStringLiteral("NULL");
}

QString QVCatalogSearchTerm::textIndexSql(QVCatalogBinds* binds) const {
  QString columns;
  if (fSource == Source::kName)
    columns = QStringLiteral("name");
  else if (fSource == Source::kEverything)
    columns = QStringLiteral("{name title description}");
  else if (fSource == Source::kProps && (fJsonKey == QLatin1String("title") || fJsonKey == QLatin1String("description")))
    columns = fJsonKey;
  else
    return QString();
  // Only a safe part of the term is looked up, so the index may return too many items but not too
  // few. sql() adds the exact test behind it.
  const QString run = TermIndexRun(fText);
  if (run.isEmpty()) {
    // Too short for trigrams (or not ASCII): the rows are read one by one.
    if (!fText.isEmpty())
      QVLogUTF8("The catalogue's search reads every row for a text of fewer than three usable characters\n");
    return QString();
  }
  // The run goes inside a quoted phrase of the full-text query, where a quote is written twice.
  // Unescaped, a quote typed by the user would end the phrase and change the query's syntax, even
  // though the whole query is bound as a value.
  QString phrase = run;
  phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  // Every item the index holds matches by its entry; one it does not hold yet (kFlagTextIndexed unset)
  // is tested on its row.
  return QStringLiteral(
             "(i.id IN (SELECT rowid FROM item_text WHERE item_text MATCH %1) OR i.id IN (SELECT id FROM item "
             "WHERE (flags & %2) = 0))")
      .arg(TermBind(binds, QStringLiteral("%1 : \"%2\"").arg(columns, phrase)))
      .arg(QVCatalogSchema::kFlagTextIndexed);
}

QList<std::pair<QString, QVCatalogBinds>> QVCatalogSearchTerm::keywordIdsSql() const {
  QList<std::pair<QString, QVCatalogBinds>> out;
  // Only a plain "is" test selects by whole keywords and those below them; for the other forms the
  // list is empty. Each statement has binds of its own, so its parameters start again at ?1 and it
  // can be run alone.
  if (fSource != Source::kKeywords || fTest != Test::kText || fNegate || fTextOp != TextOp::kIs) return out;
  for (const QString& keyword : fKeywords) {
    QVCatalogBinds binds;
    const QString sql = TermKeywordIds(&binds, keyword);
    out.append({sql, binds});
  }
  return out;
}

// Narrowed by one rating test: the candidates by rating value. A rating range over the capture
// index reads every photo of the dates and then tests its rating; the rating-capture index
// answers each rating value with one seek of the dates instead (a year and "at least 3": 19,012
// entries read, not 104,799). The ratings the catalogue stores (-1 rejected to 5) are bound
// one per place of a fixed list (NULL where the test leaves one out); any other stored value the
// test admits is found by the two ranges outside them.
bool QVCatalogSearchTerm::narrowedRatingSplits() const {
  if (!fNarrowBy) return false;
  int ratings = 0, captures = 0;
  for (const QVCatalogSearchTerm& t : *fNarrowBy) {
    if (t.fSource == Source::kRating) ++ratings;
    if (t.fSource == Source::kCapture) ++captures;
  }
  // One rating test exactly, since the split enumerates that test's values, and at least one
  // capture range, since each rating value is answered by a seek of the dates. Otherwise sql()
  // uses the plain narrowed form.
  return ratings == 1 && captures >= 1;
}

bool QVCatalogSearchTerm::ratingTest() const { return fSource == Source::kRating && photoIndexTest(); }

bool QVCatalogSearchTerm::keywordLinkTest() const {
  // One keyword only: a link row names a single keyword, so a condition on one row could not say
  // that a photo carries two.
  return fSource == Source::kKeywords && fTest == Test::kText && !fNegate && fTextOp == TextOp::kIs &&
         fKeywords.size() == 1;
}

QString QVCatalogSearchTerm::keywordLinkSql(QVCatalogBinds* binds) const {
  if (!keywordLinkTest()) return QString();
  // Here "p" is the link table and not the photo, so this condition is usable only in a statement
  // that names photo_keyword "p".
  return QStringLiteral("p.keyword_id IN (%1)").arg(TermKeywordIds(binds, fKeywords[0]));
}

QVCatalogSearchTerm QVCatalogSearchTerm::anyRating() {
  // A rating test that leaves out no rating number, so that ratingValuesSql can spell out all the
  // stored ratings for a search that has dates but no rating of its own.
  QVCatalogSearchTerm t;
  t.fField = QVExploreSearch::kFieldRating;
  t.fSource = Source::kRating;
  t.fTest = Test::kNumber;
  t.fLow = -kUnbounded;
  t.fHigh = kUnbounded;
  return t;
}

QStringList QVCatalogSearchTerm::ratingValuesSql(QVCatalogBinds* binds, const std::function<QString()>& others) const {
  constexpr int kLowest = -1, kHighest = 5;
  QStringList values;
  // "At least 3" binds NULL, NULL, NULL, NULL, 3, 4, 5 for the places -1 to 5. A NULL in an IN
  // list matches no row, so the statement's text stays the same whatever range is asked for.
  for (int r = kLowest; r <= kHighest; ++r)
    values.append(TermBind(binds, r >= fLow && r <= fHigh ? QVariant(r) : QVariant()));
  QStringList arms{QStringLiteral("p.rating IN (%1) AND ").arg(values.join(QStringLiteral(", ")))};
  // others() is called once for each of the three arms and binds its values anew each time; the
  // arms can therefore also be run as separate parts. They do not overlap: -1 to 5, below -1, and
  // above 5.
  arms[0] += others();
  // The test's own bounds on "+p.rating" (not for the index: its range is the part outside).
  for (const auto& [side, end] : {std::pair{"<", kLowest}, std::pair{">", kHighest}}) {
    const QString limit = TermBind(binds, end);
    const QString low = boundSql(binds, fLow);
    const QString high = boundSql(binds, fHigh);
    arms.append(QStringLiteral("p.rating %1 %2 AND +p.rating BETWEEN %3 AND %4 AND ")
                    .arg(QLatin1String(side), limit, low, high) +
                others());
  }
  return arms;
}

QString QVCatalogSearchTerm::narrowedByRatingSql(QVCatalogBinds* binds, const QStringList& each) const {
  const QVCatalogSearchTerm* rating = nullptr;
  // Relies on narrowedRatingSplits having found exactly one rating test; without one the pointer
  // would stay null and be followed below.
  for (const QVCatalogSearchTerm& t : *fNarrowBy)
    if (t.fSource == Source::kRating) rating = &t;
  auto others = [&] {
    QStringList tests;
    for (const QVCatalogSearchTerm& t : *fNarrowBy)
      if (&t != rating) tests.append(t.sql(binds, true));
    // The keyword tests arrive as finished text with their parameters already numbered, so the
    // same text can stand in all three arms and refer to the same bound values.
    tests.append(each);
    return tests.join(QStringLiteral(" AND "));
  };
  QStringList arms;
  // INDEXED BY makes SQLite refuse the statement if it cannot use that index, so renaming or
  // dropping photo_rating_capture breaks this search outright rather than slowing it down.
  for (const QString& arm : rating->ratingValuesSql(binds, others))
    arms.append(QStringLiteral("SELECT p.item_id FROM photo p INDEXED BY photo_rating_capture WHERE ") + arm);
  // The inner "p" (the candidate photo) shadows the search's own.
  return QStringLiteral("i.id IN (%1)").arg(arms.join(QStringLiteral(" UNION ALL ")));
}

QStringList QVCatalogSearchTerm::keywordLists() const {
  // The same condition under which sql() writes qv_keyword_list when called bare. The two must
  // stay in step, because the statement looks the keywords up in lists that are announced only
  // here.
  const bool narrowed = fSource == Source::kKeywords && fNotDriving && fNarrowBy && !fNegate && fTest == Test::kText &&
                        fTextOp == TextOp::kIs;
  return narrowed ? fKeywords : QStringList();
}

bool QVCatalogSearchTerm::photoIndexTest() const {
  // A negated range is left out because it also admits photos whose value is NULL, which a range
  // read from an index would not return.
  return (fSource == Source::kCapture || fSource == Source::kRating) && fTest == Test::kNumber && !fNegate;
}

void QVCatalogSearchTerm::setNarrowedBy(const QList<QVCatalogSearchTerm>& tests) {
  auto copies = std::make_shared<QList<QVCatalogSearchTerm>>();
  for (QVCatalogSearchTerm t : tests) {
    // Other tests are dropped, which loses nothing: the list only makes the candidates fewer, and
    // the term's answer does not rest on it.
    if (!t.photoIndexTest()) continue;
    // The copy has to write out its real range. With the flag left set, sql() would answer "(1)"
    // for it and the candidates would not be narrowed at all.
    t.fImplied = false;
    t.fNarrowBy.reset();
    copies->append(t);
  }
  // An empty list is stored as no list, because sql() takes a non-null fNarrowBy to hold at least
  // one test and would otherwise write a WHERE that begins with AND.
  if (copies->isEmpty())
    fNarrowBy.reset();
  else
    fNarrowBy = std::move(copies);
}

bool QVCatalogSearchTerm::captureRange(int64_t* outLow, int64_t* outHigh) const {
  if (fSource != Source::kCapture || fTest != Test::kNumber || fNegate) return false;
  // Open ends are ±1e300: kept in range before they become integers.
  constexpr double kLimit = 9.0e18;
  *outLow = fLow <= -kLimit ? -int64_t(kLimit) : int64_t(std::min(fLow, kLimit));
  *outHigh = fHigh >= kLimit ? int64_t(kLimit) : int64_t(std::max(fHigh, -kLimit));
  return true;
}

QString QVCatalogSearchTerm::textTestSql(QVCatalogBinds* binds, const QString& value, const QString& needle) const {
  // A missing text is compared as an empty one, so "is" with an empty needle finds items without
  // the text, as textMatches does.
  const QString folded = QStringLiteral("qv_fold(coalesce(%1, ''))").arg(value);
  switch (fTextOp) {
    case TextOp::kIs: return QStringLiteral("%1 = %2").arg(folded, TermBind(binds, needle));
    case TextOp::kContains:
      if (needle.isEmpty()) return QStringLiteral("1");
      return QStringLiteral("instr(%1, %2) > 0").arg(folded, TermBind(binds, needle));
    case TextOp::kStartsWith: {
      if (needle.isEmpty()) return QStringLiteral("1");
      const QString b = TermBind(binds, needle);
      return QStringLiteral("substr(%1, 1, length(%2)) = %2").arg(folded, b);
    }
    case TextOp::kEndsWith: {
      // The empty needle needs its own answer: its length is 0, and substr from position 0 returns
      // the whole text, which would not equal the empty needle.
      if (needle.isEmpty()) return QStringLiteral("1");
      const QString b = TermBind(binds, needle);
      return QStringLiteral("substr(%1, -length(%2)) = %2").arg(folded, b);
    }
  }
  return QStringLiteral("0");
}

QString QVCatalogSearchTerm::photoRowSql(QVCatalogBinds* binds) const {
  // An empty result means the test cannot be put on a photo row alone, not that it matches
  // everything. Negated tests are refused because they also have to pass items that have no photo
  // value.
  if (fNegate) return QString();
  if (photoIndexTest()) return sql(binds, true);
  const QVCatalogSchema::RecordText* column = recordText();
  // Asks whether the test would pass a photo without the text. If it would, the dictionary cannot
  // answer it, as such a photo has no entry there to be found by.
  if (!column || fTest != Test::kText || textMatches(QString())) return QString();
  // As sql()'s record-text form, on the photo's own column.
  return QStringLiteral("(p.%1 IN (SELECT d.id FROM dict d WHERE d.kind = %2 AND %3))")
      .arg(QLatin1String(column->column))
      .arg(column->kind)
      .arg(textTestSql(binds, QStringLiteral("d.value"), fText));
}

bool QVCatalogSearchTerm::typeBits(int64_t* outBits) const {
  if (fSource != Source::kType || fTest != Test::kSet || fNegate) return false;
  // Types 1 and 3 give 2 + 8 = 10. Types outside 0 to 62 do not fit a positive 64-bit mask and are
  // left out; if no type remains the mask is 0, which admits none.
  int64_t bits = 0;
  for (int64_t type : fSet)
    if (type >= 0 && type < 63) bits |= int64_t(1) << type;
  *outBits = bits;
  return true;
}

QString QVCatalogSearchTerm::sql(QVCatalogBinds* binds, bool bare) const {
  // An implied range adds nothing to the whole condition and is written as a constant. Only the
  // bare form may do so: elsewhere the test can be joined with "any" or negated, where a constant
  // would change the result.
  if (fImplied && bare && photoIndexTest()) return QStringLiteral("(1)");
  QString positive;
  auto textSql = [&](const QString& value, const QString& needle) { return textTestSql(binds, value, needle); };
  // Albums and keywords: the items of the matching albums or keywords, read once as a list of
  // ids (never NULL), which the search can drive from.
  if (fSource == Source::kAlbumNames) {
    if (fTest == Test::kEmpty) {
      positive = QStringLiteral("i.id NOT IN (SELECT item_id FROM album_member)");
    } else {
      // Albums are rows of the item table too, so the name comes from joining the membership back
      // to it. One matching album is enough.
      positive = QStringLiteral(
                     "i.id IN (SELECT am.item_id FROM album_member am JOIN item a ON a.id = am.album_id WHERE %1)")
                     .arg(textSql(QStringLiteral("a.name"), fText));
    }
  } else if (fSource == Source::kKeywords) {
    // Not driving (a smaller list drives the search): the same test as a probe of each candidate's
    // keywords, instead of the whole list read first. Narrowed: the candidates are the photos the
    // photo-index tests select, read from that index alone; the photos among them that carry the
    // keywords make one list of ids (kept in memory by SQLite, in id order) the search drives from.
    const bool probe = fNotDriving && bare && !fNegate;
    // Only "is" can use the lists in memory, which are kept per whole keyword. The other
    // operators, and a term with no photo-index tests beside it, fall back to the EXISTS probe.
    const bool narrowed = probe && fNarrowBy && fTest == Test::kText && fTextOp == TextOp::kIs;
    // The "1%1" leaves a place for a keyword condition that starts with AND. The plus before
    // pk.keyword_id keeps SQLite from using an index on that column, so the probe goes by the
    // item's own links.
    const QString exists =
        narrowed ? QString()
        : probe ? QStringLiteral("EXISTS (SELECT 1 FROM photo_keyword pk WHERE pk.item_id = i.id AND +pk.keyword_id IN "
                                 "(SELECT k.id FROM keyword k WHERE 1%1))")
                : QStringLiteral("i.id IN (SELECT pk.item_id FROM photo_keyword pk WHERE pk.keyword_id IN (SELECT k.id "
                                 "FROM keyword k WHERE 1%1))");
    if (fTest == Test::kEmpty) {
      positive = QStringLiteral("i.id NOT IN (SELECT item_id FROM photo_keyword)");
    } else {
      QStringList each;
      // Every keyword gets a subquery of its own, joined with AND, because a photo carries its
      // keywords in separate link rows. Both names in one subquery would find photos with either
      // keyword instead of both.
      for (const QString& keyword : fKeywords) {
        if (narrowed) {
          // Each candidate tested against the keyword's photo list kept in memory (keywordLists),
          // not by a descent into photo_keyword.
          each.append(QStringLiteral("qv_keyword_list(%1, p.item_id)").arg(TermBind(binds, keyword)));
        } else if (fTextOp == TextOp::kIs) {
          const QString whole = TermBind(binds, keyword);
          const QString below = TermBind(binds, keyword + QLatin1Char('|'));
          each.append(exists.arg(
              QStringLiteral(" AND (qv_fold(k.path) = %1 OR substr(qv_fold(k.path), 1, length(%2)) = %2)")
                  .arg(whole, below)));
        } else {
          each.append(exists.arg(QStringLiteral(" AND ") + textSql(QStringLiteral("k.path"), keyword)));
        }
      }
      if (narrowed && narrowedRatingSplits()) {
        positive = narrowedByRatingSql(binds, each);
      } else if (narrowed) {
        QStringList tests;
        for (const QVCatalogSearchTerm& t : *fNarrowBy) tests.append(t.sql(binds, true));
        // The inner "p" (the candidate photo) shadows the search's own.
        positive = QStringLiteral("i.id IN (SELECT p.item_id FROM photo p WHERE %1 AND %2)")
                       .arg(tests.join(QStringLiteral(" AND ")), each.join(QStringLiteral(" AND ")));
      } else {
        positive = QStringLiteral("(") + each.join(QStringLiteral(" AND ")) + QStringLiteral(")");
      }
    }
  } else if (const QVCatalogSchema::RecordText* column = recordText();
             column && fTest == Test::kText && !textMatches(QString())) {
    // A record text with a column of its own (the city, country, state, sublocation, camera make
    // or model): the dictionary's matching texts of its kind, then their photos through the
    // column's index. A photo without the text (none, empty or not text in its record) has no
    // entry and fails the test, as it does on the record when the empty text does not match.
    positive = QStringLiteral(
                   "i.id IN (SELECT pc.item_id FROM photo pc WHERE pc.%1 IN (SELECT d.id FROM dict d WHERE "
                   "d.kind = %2 AND %3))")
                   .arg(QLatin1String(column->column))
                   .arg(column->kind)
                   .arg(textSql(QStringLiteral("d.value"), fText));
  } else if (const QVCatalogSchema::RecordText* empty = recordText(); empty && fTest == Test::kEmpty) {
    // The column is NULL when the record has no such text, so emptiness is answered without
    // reading the JSON.
    positive = QStringLiteral("p.%1 IS NULL").arg(QLatin1String(empty->column));
  } else {
    const QString value = valueSql();
    switch (fTest) {
      case Test::kText:
        // The index condition is put in front of the exact test, not in its place. This also holds
        // when the term is negated, since an item that passes the exact test passes the index
        // condition too; if it could fail there, "does not contain" would let in items that do
        // contain the text.
        positive = textSql(value, fText);
        if (const QString narrowed = textIndexSql(binds); !narrowed.isEmpty())
          positive = narrowed + QStringLiteral(" AND ") + positive;
        break;
      // Empty means something different per kind: a text that is missing or "", a set value that
      // is missing or 0, and a plain number only when missing, so that a stored 0 is a value.
      // match() draws the same three lines.
      case Test::kEmpty:
        if (isTextSource())
          positive = QStringLiteral("coalesce(%1, '') = ''").arg(value);
        else if (isSetSource())
          positive = QStringLiteral("coalesce(%1, 0) = 0").arg(value);
        else
          positive = QStringLiteral("(%1) IS NULL").arg(value);
        break;
      case Test::kNumber: {
        // Each bound takes the next parameter number: bound in order, one statement each (the
        // arguments of one call are evaluated in an order the compiler chooses).
        const QString low = boundSql(binds, fLow);
        const QString high = boundSql(binds, fHigh);
        positive = QStringLiteral("(%1) BETWEEN %2 AND %3").arg(value, low, high);
        break;
      }
      case Test::kSet: {
        // SQL for an empty set is a plain 0, so "is" finds nothing and, negated below, "is not"
        // finds everything, as match() does with an empty fSet.
        if (fSet.isEmpty()) {
          positive = QStringLiteral("0");
          break;
        }
        QStringList chunks;
        for (qsizetype at = 0; at < fSet.size(); at += kChunk) {
          QStringList marks;
          for (qsizetype k = at; k < std::min(fSet.size(), at + kChunk); ++k)
            marks.append(TermBind(binds, qlonglong(fSet[k])));
          chunks.append(QStringLiteral("(%1) IN (%2)").arg(value, marks.join(QStringLiteral(", "))));
        }
        positive = QStringLiteral("(") + chunks.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        break;
      }
      case Test::kBit:
        positive = QStringLiteral("(coalesce(%1, 0) & %2) <> 0").arg(value, TermBind(binds, fBit));
        break;
      case Test::kMonthDay:
        positive = QStringLiteral("strftime('%m-%d', %1, 'unixepoch') = %2").arg(value, TermBind(binds, fMonthDay));
        break;
    }
  }
  // The coalesce comes before the NOT, because NOT NULL is NULL and would drop the row. A photo
  // without a capture date therefore passes "is not today", as it does in memory, where the
  // positive test is false and then reversed.
  if (fNegate) return QStringLiteral("NOT coalesce((%1), 0)").arg(positive);
  // A test that only ever narrows the whole search (bare) stays plain, so that an index can
  // serve it: there a NULL excludes the row as false would.
  if (bare) return QStringLiteral("(%1)").arg(positive);
  // Inside "any" groups or under a negation a NULL would spread through the expression, so here
  // the test is made a definite 0 or 1.
  return QStringLiteral("coalesce((%1), 0)").arg(positive);
}

// ---- in memory ----

std::optional<double> QVCatalogSearchTerm::numberOf(const QVCatalogItemValues& item) const {
  // An item that is no photo or other media has no values of the photo table. Type, sync state and
  // file type come from the item itself and are answered for folders as well.
  if (!item.media && fSource != Source::kType && fSource != Source::kSync && fSource != Source::kFileType)
    return std::nullopt;
  switch (fSource) {
    case Source::kRating: return item.rating;
    case Source::kWidth: return item.width;
    case Source::kHeight: return item.height;
    case Source::kLongEdge: return std::max(item.width, item.height);
    case Source::kShortEdge: return std::min(item.width, item.height);
    case Source::kMegapixels: return double(item.width) * 1.0 * double(item.height) / 1000000.0;
    case Source::kIso: return item.iso;
    case Source::kFileSize: return double(item.fileSize);
    case Source::kLayerCount:
      if (!item.layerCount) return std::nullopt;
      return double(*item.layerCount);
    case Source::kPropsNumber:
    case Source::kPropsKey: return TermPropsNumber(item.props, fJsonKey);
    case Source::kCapture:
      if (!item.capture) return std::nullopt;
      return double(*item.capture);
    case Source::kEdit:
      if (!item.edit) return std::nullopt;
      return double(*item.edit);
    default: break;
  }
  // Sources that are keys rather than measures are read through keyOf, so an emptiness test sees
  // them too.
  const std::optional<int64_t> key = keyOf(item);
  if (!key) return std::nullopt;
  return double(*key);
}

std::optional<int64_t> QVCatalogSearchTerm::keyOf(const QVCatalogItemValues& item) const {
  // These three are answered ahead of the media check because a folder has them as well; asked
  // later, a type test could not find a folder.
  switch (fSource) {
    case Source::kType: return item.type;
    case Source::kSync: return item.syncState;
    case Source::kFileType: return QVCatalogFunctions::fileType(item.name);
    default: break;
  }
  if (!item.media) return std::nullopt;
  // Follows the capture date without a check, so it may be called only once the date is known to
  // be present, as both season cases do. The month is read in UTC, like strftime with 'unixepoch'.
  auto monthOf = [&]() { return QDateTime::fromSecsSinceEpoch(*item.capture, Qt::UTC).date().month(); };
  switch (fSource) {
    case Source::kLabel: return item.label;
    case Source::kLikeFlag: return item.userFlags & 6;
    case Source::kOrientation:
      if (item.width > item.height) return 1;
      if (item.height > item.width) return 2;
      if (item.width > 0) return 3;
      return std::nullopt;
    case Source::kTimeOfDay: {
      if (!item.capture) return std::nullopt;
      const int64_t hour = ((*item.capture % 86400 + 86400) % 86400) / 3600;
      if (hour >= 6 && hour <= 11) return 1;
      if (hour >= 12 && hour <= 17) return 2;
      if (hour >= 18) return 3;
      return 4;
    }
    case Source::kSeason:
      if (!item.capture) return std::nullopt;
      return TermNorthernSeason(monthOf());
    case Source::kSeason2:
      if (!item.capture) return std::nullopt;
      return TermSouthernSeason(monthOf());
    case Source::kPropsKey: {
      const std::optional<double> v = TermPropsNumber(item.props, fJsonKey);
      // Converting a double that a 64-bit integer cannot hold is undefined in C++, so a number of
      // such size in a record counts as no key. The condition is written as a negated "within" so
      // that NaN is refused as well.
      if (!v || !(*v > -9e15 && *v < 9e15)) return std::nullopt;
      return int64_t(*v);
    }
    case Source::kNdeBits: return item.ndeBits;
    default: return std::nullopt;
  }
}

QStringList QVCatalogSearchTerm::textsOf(const QVCatalogItemValues& item) const {
  auto text = [&]() -> QString {
    switch (fSource) {
      case Source::kName: return item.name;
      case Source::kPath: return item.path;
      case Source::kProps: return item.media ? TermPropsText(item.props, fJsonKey) : QString();
      case Source::kAuthor: {
        if (!item.media) return QString();
        QStringList names;
        // Entries that are not text are skipped and the rest joined with "; ", as group_concat
        // does on the SQL side. A needle can thus match across two names, and "is" compares with
        // the whole joined list.
        for (const QJsonValue& v : item.props.value("artists").toArray())
          if (v.isString()) names.append(v.toString());
        return names.join(QStringLiteral("; "));
      }
      case Source::kEverything:
        return item.name + QLatin1Char('\n') + (item.media ? TermPropsText(item.props, "title") : QString()) +
               QLatin1Char('\n') + (item.media ? TermPropsText(item.props, "description") : QString());
      case Source::kLens: return item.media ? item.lens : QString();
      default: return QString();
    }
  };
  // These lists go out as the item holds them, while a single text is folded below. textMatches
  // compares with a folded needle, so whoever fills albumNames and keywordPaths has to supply them
  // folded.
  if (fSource == Source::kAlbumNames) return item.albumNames;
  if (fSource == Source::kKeywords) return item.keywordPaths;
  return {QVCatalogFunctions::fold(text())};
}

bool QVCatalogSearchTerm::textMatches(const QString& folded) const {
  // Every text contains, starts and ends with the empty one, the missing (null) text too, as in
  // the SQL test (QString's null text would not start or end with it).
  if (fText.isEmpty() && fTextOp != TextOp::kIs) return true;
  switch (fTextOp) {
    // QString treats null and empty as equal here, so an item without the text passes "is" with an
    // empty needle.
    case TextOp::kIs: return folded == fText;
    case TextOp::kContains: return folded.contains(fText);
    case TextOp::kStartsWith: return folded.startsWith(fText);
    case TextOp::kEndsWith: return folded.endsWith(fText);
  }
  return false;
}

bool QVCatalogSearchTerm::match(const QVCatalogItemValues& item) const {
  bool positive = false;
  if (isMulti()) {
    const QStringList values = textsOf(item);
    if (fTest == Test::kEmpty) {
      positive = values.isEmpty();
    } else if (fSource == Source::kKeywords) {
      // Every keyword must be carried, by whichever path: the answer starts as true and the first
      // keyword without a path ends the search. Under fNegate the whole is reversed, so "is not"
      // with two keywords passes an item that has only one of them.
      positive = true;
      for (const QString& keyword : fKeywords) {
        bool found = false;
        for (const QString& path : values) {
          if (fTextOp == TextOp::kIs)
            found = path == keyword || path.startsWith(keyword + QLatin1Char('|'));
          else {
            // A copy of the term with the keyword as its needle lets textMatches apply the
            // operator, since fText itself is empty in a keyword term.
            QVCatalogSearchTerm one = *this;
            one.fText = keyword;
            found = one.textMatches(path);
          }
          if (found) break;
        }
        if (!found) {
          positive = false;
          break;
        }
      }
    } else {
      // One matching album is enough, and an item in no album fails; negated, that item passes.
      positive = std::any_of(values.begin(), values.end(), [&](const QString& v) { return textMatches(v); });
    }
  } else {
    switch (fTest) {
      case Test::kText: positive = textMatches(textsOf(item).value(0)); break;
      case Test::kEmpty:
        if (isTextSource())
          positive = textsOf(item).value(0).isEmpty();
        else if (isSetSource())
          positive = keyOf(item).value_or(0) == 0;
        else
          positive = !numberOf(item).has_value();
        break;
      case Test::kNumber: {
        const std::optional<double> v = numberOf(item);
        // A missing value fails the range whatever its bounds, even a fully open one, as NULL does
        // in SQL.
        positive = v && *v >= fLow && *v <= fHigh;
        break;
      }
      case Test::kSet: {
        const std::optional<int64_t> v = keyOf(item);
        positive = v && fSet.contains(*v);
        break;
      }
      case Test::kBit: positive = item.media && (item.ndeBits & fBit) != 0; break;
      case Test::kMonthDay:
        // Only the two date sources have a month and day. Both are formatted in UTC, which gives
        // the same "MM-dd" text as strftime does, and a missing date fails the test.
        positive = item.media && item.capture && fSource == Source::kCapture
                       ? QDateTime::fromSecsSinceEpoch(*item.capture, Qt::UTC).toString("MM-dd") == fMonthDay
                       : (item.media && item.edit && fSource == Source::kEdit &&
                          QDateTime::fromSecsSinceEpoch(*item.edit, Qt::UTC).toString("MM-dd") == fMonthDay);
        break;
    }
  }
  // The reversal comes last, over a definite true or false, so an item without the value passes a
  // negated test, which is what NOT coalesce(..., 0) gives in SQL.
  return fNegate ? !positive : positive;
}
