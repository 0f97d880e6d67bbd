// Direct preferences: log truncation, accent colour, interface language, the update check,
// usage and crash reports. Each call reads or writes the store.
#include "HMSettings.h"

#include <QUuid>

#include "KTZSettings.h"
#include "QVQtCF.h"
#include "QVQtLocale.h"
#include "QVQtSysInfo.h"
#include "QVTheme.h"

namespace {

// The interface languages besides English, in the order the stored name is matched.
const QLocale::Language kLanguages[] = {QLocale::German,     QLocale::Spanish, QLocale::French, QLocale::Italian,
                                        QLocale::Japanese,   QLocale::Korean,  QLocale::Dutch,  QLocale::Russian,
                                        QLocale::Portuguese, QLocale::Chinese};

bool Supported(QLocale::Language language) {
  if (language == QLocale::English) return true;
  for (QLocale::Language l : kLanguages)
    if (l == language) return true;
  return false;
}

const char kNextCheckFormat[] = "M-d-yyyy hh:mm:ss";

}  // namespace

bool HMSettings::truncateLogFile() const { return directValue("TruncateLogFile", true).toBool(); }
void HMSettings::setTruncateLogFile(bool value) { setDirectValue("TruncateLogFile", value); }

QColor HMSettings::accentColor() const {
  QString fallback = QVTheme::color(QVTheme::DEFAULT_ACCENT_COLOR).name(QColor::HexRgb);
  return QColor(directValue("AccentColor", fallback).toString());
}

void HMSettings::setAccentColor(const QColor& color) { setDirectValue("AccentColor", color.name(QColor::HexRgb)); }

QLocale::Language HMSettings::language() const {
  QString name = directValue("Language", QVQtLocale::preferredLanguageName()).toString();
  for (QLocale::Language l : kLanguages)
    if (name == QLocale::languageToString(l)) return l;
  int inMemory = m_inMemoryLanguage.load();
  return inMemory != QLocale::AnyLanguage ? QLocale::Language(inMemory) : QLocale::English;
}

void HMSettings::setLanguage(QLocale::Language language, bool inMemory) {
  if (!Supported(language)) return;
  if (inMemory)
    m_inMemoryLanguage.store(language);
  else
    setDirectValue("Language", QLocale::languageToString(language));
}

int HMSettings::updateLocaleSettings(CFMutableDictionaryRef dictionary) const {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QLocale::languageToString(language())));
  CFDictionarySetValue(dictionary, CFSTR("language"), name.get());
  return 0;
}

bool HMSettings::checkForUpdatesOnLaunch() const { return directValue("CheckForUpdatesOnLaunch", true).toBool(); }

void HMSettings::setCheckForUpdatesOnLaunch(bool value) {
  setDirectValue("CheckForUpdatesOnLaunch", value);
  if (value) writeUpdateSettings(nullptr, nullptr, nullptr);
}

void HMSettings::readUpdateSettings(CFStringRef& version, CFStringRef& lastModified, CFStringRef& pubDate) const {
  auto read = [this](const char* key) -> CFStringRef {
    QString text = directValue(QString("UpdateV2/") + key, QString()).toString();
    return text.isEmpty() ? nullptr : QVQtCF::createString(text);
  };
  version = read("DownloadVersion");
  lastModified = read("LastModifiedDateTime");
  pubDate = read("LastPubDate");
}

void HMSettings::writeUpdateSettings(CFStringRef version, CFStringRef lastModified, CFStringRef pubDate) {
  setDirectValue("UpdateV2/DownloadVersion", QVQtCF::toQString(version));
  setDirectValue("UpdateV2/LastModifiedDateTime", QVQtCF::toQString(lastModified));
  setDirectValue("UpdateV2/LastPubDate", QVQtCF::toQString(pubDate));
}

QDateTime HMSettings::nextUpdateCheckDateTime() {
  QString text = directValue("UpdateV2/NextUpdateCheckDateTime", QString()).toString();
  QDateTime time = QDateTime::fromString(text, kNextCheckFormat);
  if (time.isValid()) {
    time.setTimeSpec(Qt::UTC);
    return time;
  }
  // The moment as stored (to the second), so that a second call returns the same one.
  QDateTime next = QDateTime::currentDateTimeUtc().addDays(1);
  setNextUpdateCheckDateTime(next);
  QDateTime stored = QDateTime::fromString(next.toString(kNextCheckFormat), kNextCheckFormat);
  stored.setTimeSpec(Qt::UTC);
  return stored;
}

void HMSettings::setNextUpdateCheckDateTime(const QDateTime& time) {
  setDirectValue("UpdateV2/NextUpdateCheckDateTime", time.toUTC().toString(kNextCheckFormat));
}

// No update service exists on this platform: the feed host stays empty unless set by hand.
QString HMSettings::updateFeedServer() const { return directValue("UpdateV2/FeedServer", QString()).toString(); }

bool HMSettings::analyticsEnabled() const {
  if (!QVQtSysInfo::isDebugBuild()) return true;
  return directValue("AnalyticsEnabled", true).toBool();
}

int HMSettings::analyticsLogLevel() const { return directValue("AnalyticsLogLevel", 0).toInt(); }
int HMSettings::analyticsPrivacyState() const { return directValue("AnalyticsPrivacyState", 2).toInt(); }
void HMSettings::setAnalyticsPrivacyState(int state) { setDirectValue("AnalyticsPrivacyState", state); }

QString HMSettings::analyticsUUID() {
  QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces);
  QString value = directValue("AnalyticsUUIDV2", fresh).toString();
  if (value == fresh) setDirectValue("AnalyticsUUIDV2", value);
  return value;
}

QString HMSettings::crashReportUserName() const { return directValue("CrashReportUserName", QString()).toString(); }
void HMSettings::setCrashReportUserName(const QString& name) { setDirectValue("CrashReportUserName", name); }
QString HMSettings::crashReportUserEmail() const { return directValue("CrashReportUserEmail", QString()).toString(); }
void HMSettings::setCrashReportUserEmail(const QString& email) { setDirectValue("CrashReportUserEmail", email); }
