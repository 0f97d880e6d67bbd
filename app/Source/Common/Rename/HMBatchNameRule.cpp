// The older naming rules: their contributions to a name, the date options, and their stored forms.
#include "HMBatchNameRule.h"

#include <QCalendar>
#include <QFileInfo>

#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>

#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtCF.h"

// Holds one piece of a file name and joins the pieces of a rule list into a whole name. Both forms
// of createNameFromRules call contribution on the rules in list order and hand it a function that
// turns a date option into text: makeDate for a catalogue key, formatDate for a given date. fText
// serves every kind, as literal text, as the number shown or as the date option. setSerialNumber
// rewrites it from its present length, so the kind and text must be in place first, which both
// loaders observe. The dictionary and JSON forms share these three keys.
const char* const HMBatchNameRule::kTagText = "text";
const char* const HMBatchNameRule::kTagType = "type";
const char* const HMBatchNameRule::kTagSerialNumber = "serial_number";

namespace {

QVQtCF::Ref<CFStringRef> NameRuleKey(const char* key) {
  return QVQtCF::Ref<CFStringRef>(QVQtCF::createString(QString::fromLatin1(key)));
}

void NameRuleSetInt(CFMutableDictionaryRef dictionary, const char* key, int value) {
  int32_t number = value;
  // The value callbacks of the dictionary retain the number, so it outlives this local reference.
  QVQtCF::Ref<CFNumberRef> made(CFNumberCreate(nullptr, kCFNumberSInt32Type, &number));
  CFDictionarySetValue(dictionary, NameRuleKey(key).get(), made.get());
}

int NameRuleInt(CFDictionaryRef dictionary, const char* key) {
  const void* value = CFDictionaryGetValue(dictionary, NameRuleKey(key).get());
  int32_t number = 0;
  // A missing value, one of another type and one that does not fit 32 bits without loss all read
  // as 0; a stored 3.7 does too.
  if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &number))
    return 0;
  return number;
}

}  // namespace

void HMBatchNameRule::setSerialNumber(int number) {
  fSerialNumber = number;
  if (fType == kSerialNumber) fText = getFormattedSerialNumber(number);
}

QString HMBatchNameRule::getFormattedSerialNumber(int number) const {
  // The width is a minimum and cuts nothing: with the text "007", 12 gives "012" and 1000 gives
  // "1000". An empty text gives the bare number.
  return QStringLiteral("%1").arg(number, int(fText.size()), 10, QLatin1Char('0'));
}

HMBatchNameRule* HMBatchNameRule::makeCopy() const {
  auto* copy = new HMBatchNameRule();
  copy->fType = fType;
  copy->fText = fText;
  if (fType == kSerialNumber) {
    bool ok = false;
    // The number comes from the text, not from fSerialNumber: "007" gives 7, and setSerialNumber
    // writes it back as "007" because the text was copied first. For other kinds the copy's number
    // stays 0.
    const int number = fText.toInt(&ok, 10);
    copy->setSerialNumber(ok ? number : 0);
  }
  return copy;
}

bool HMBatchNameRule::equalTo(const HMBatchNameRule& other) const {
  if (fText != other.fText || fType != other.fType) return false;
  // The number counts for serial rules alone, so a copy of another kind equals its source although
  // its number was not copied.
  return fType != kSerialNumber || fSerialNumber == other.fSerialNumber;
}

QStringList HMBatchNameRule::dateOptions() {
  return {QStringLiteral("MMDDYYYY"), QStringLiteral("MMDDYY"), QStringLiteral("YYYYMMDD"), QStringLiteral("YYMMDD"),
          QStringLiteral("DDMMYYYY"), QStringLiteral("DDMMYY"), QStringLiteral("YYYY"),     QStringLiteral("YY"),
          QStringLiteral("MM"),       QStringLiteral("DD"),     QStringLiteral("HHMMSS"),   QStringLiteral("HHMM")};
}

QString HMBatchNameRule::formatDate(const QDateTime& date, const QString& option) {
  QString pattern = option;
  // Qt writes years and days in lower case, while "MM" already means the month: "MMDDYYYY" becomes
  // "MMddyyyy", and 3 September 2024 gives "09032024".
  pattern.replace(QLatin1Char('Y'), QLatin1Char('y')).replace(QLatin1Char('D'), QLatin1Char('d'));
  // Only a match of the whole option makes "MM" mean minutes. A new time option needs its own case
  // here, or its minutes would come out as the month.
  if (pattern == QLatin1String("HHMMSS"))
    pattern = QStringLiteral("HHmmss");
  else if (pattern == QLatin1String("HHMM"))
    pattern = QStringLiteral("HHmm");
  return date.toString(pattern, QCalendar());
}

QString HMBatchNameRule::makeDate(const QVExploreKey& key, const QString& option) {
  QVExploreBaseItem* item = nullptr;
  if (QVExploreService::sRunning.load() && key.isValid()) {
    const int rc = QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &item);
    // Code 1007 is passed over without a log line; other failures are logged, and the date is
    // still worked out below.
    if (rc != 0 && rc != 1007) QVLogUTF8("Batch name rule: no catalogue item for its date (%d).\n", rc);
  }
  if (!item) {
    const QDateTime now = QDateTime::currentDateTime();
    return now.isValid() ? formatDate(now, option) : option;
  }
  // Takes over the reference from readCopy, so each return below gives it up.
  QVRef<QVExploreBaseItem> owned(item);
  QVQtPath path;
  {
    // The lock covers the path and the metadata and ends with this block, before the file system
    // is asked for dates.
    QVExploreItemLocker lock(item);
    path = item->path();
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item); media && media->hasMetadata()) {
      QVRef<QVExploreMetadataProperties> metadata(media->metadataCopy());
      if (metadata) {
        QVExploreMetadataLocker locked(metadata.get());
        if (metadata->hasCaptureDate() && !metadata->captureDate().isNull())
          return formatDate(metadata->captureDate(), option);
      }
    }
  }
  // The file's own dates: its birth where the file system keeps one, else its last change.
  const QFileInfo file(path.path());
  if (const QDateTime born = file.birthTime(); born.isValid()) return formatDate(born, option);
  // The existence test comes with the modification time, so a file that is gone falls through to
  // the option's own letters.
  if (const QDateTime changed = file.lastModified(); file.exists() && changed.isValid())
    return formatDate(changed, option);
  return option;
}

QString HMBatchNameRule::contribution(const QString& currentName, bool showPatterns, bool advance,
                                      const std::function<QString(const QString&)>& date) {
  switch (fType) {
    case kCurrentName: return currentName;
    case kText: return fText;
    case kSerialNumber: {
      // Copied before the advance, which rewrites fText: a rule at "009" returns "009" and is left
      // at "010" for the next name.
      const QString shown = fText;
      if (advance) setSerialNumber(fSerialNumber + 1);
      return shown;
    }
    // With showPatterns the date function is not called, so a preview needs no catalogue or file
    // access.
    case kDate: return showPatterns ? fText : date(fText);
    default: return QString();
  }
}

QString HMBatchNameRule::createNameFromRules(const QString& currentName, const QVExploreKey& key,
                                             const QList<HMBatchNameRule*>& rules, bool showPatterns,
                                             bool advanceSerials) {
  // An empty list gives the current name, but a list holding nothing except null entries gives an
  // empty one.
  if (rules.isEmpty()) return currentName;
  const bool advance = advanceSerials && !showPatterns;
  QString name;
  for (HMBatchNameRule* rule : rules)
    if (rule)
      name += rule->contribution(currentName, showPatterns, advance,
                                 [&key](const QString& option) { return makeDate(key, option); });
  return name;
}

QString HMBatchNameRule::createNameFromRules(const QString& currentName, const QDateTime& date,
                                             const QList<HMBatchNameRule*>& rules, bool showPatterns) {
  if (rules.isEmpty()) return currentName;
  QString name;
  for (HMBatchNameRule* rule : rules)
    if (rule)
      name += rule->contribution(currentName, showPatterns, !showPatterns,
                                 [&date](const QString& option) { return formatDate(date, option); });
  return name;
}

// The caller owns the returned dictionary and must release it.
CFMutableDictionaryRef HMBatchNameRule::createDictionary() const {
  CFMutableDictionaryRef dictionary =
      CFDictionaryCreateMutable(nullptr, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(fText));
  CFDictionarySetValue(dictionary, NameRuleKey(kTagText).get(), text.get());
  NameRuleSetInt(dictionary, kTagType, fType);
  NameRuleSetInt(dictionary, kTagSerialNumber, fSerialNumber);
  return dictionary;
}

void HMBatchNameRule::load(CFDictionaryRef dictionary) {
  if (!dictionary) return;
  const void* text = CFDictionaryGetValue(dictionary, NameRuleKey(kTagText).get());
  if (text && CFGetTypeID(text) == CFStringGetTypeID()) fText = QVQtCF::toQString(text);
  fType = NameRuleInt(dictionary, kTagType);
  // Comes last because it pads to the text just loaded: a serial rule with text "0007" and number
  // 12 ends as "0012".
  setSerialNumber(NameRuleInt(dictionary, kTagSerialNumber));
}

QJsonObject HMBatchNameRule::toJson() const {
  return {{QLatin1String(kTagText), fText},
          {QLatin1String(kTagType), fType},
          {QLatin1String(kTagSerialNumber), fSerialNumber}};
}

void HMBatchNameRule::fromJson(const QJsonObject& object) {
  fText = object.value(QLatin1String(kTagText)).toString();
  fType = object.value(QLatin1String(kTagType)).toInt(0);
  // Also last, for the same reason. Without a stored text the width is 0, so number 12 shows as
  // "12"; a missing type reads as 0, and such a rule adds nothing to a name.
  setSerialNumber(object.value(QLatin1String(kTagSerialNumber)).toInt(0));
}
