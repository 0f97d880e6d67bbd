// Helpers of the preferences dialog tests: the second process (qvsettings) that reads the
// store back, message boxes answered and recorded, and controls found by object name.
#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <ostream>

#include "HMHostConfig.h"
#include "HMPreferencesDialog.h"
#include "HMSettings.h"
#include "ZarvoMessageBox.h"

// Readable failure messages for Qt's texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << "{";
  for (const QString& text : texts) *out << "\n  \"" << text.toStdString() << '"';
  *out << "}";
}

namespace prefstest {

// Runs qvsettings with the arguments in this process's home; its standard output.
inline QString Qvsettings(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(ZELK_QVSETTINGS), arguments);
  if (!process.waitForFinished(60000)) {
    ADD_FAILURE() << "qvsettings did not finish";
    return QString();
  }
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The store as a second process dumps it, after this process wrote what it holds.
inline QString Dump() {
  HMSettings::sharedInstance()->syncStore();
  return Qvsettings({"dump", "--json"});
}

// The keys whose stored values differ between two dumps, as "key: before -> after".
inline QStringList ChangedKeys(const QString& before, const QString& after) {
  const QJsonObject a = QJsonDocument::fromJson(before.toUtf8()).object();
  const QJsonObject b = QJsonDocument::fromJson(after.toUtf8()).object();
  QStringList keys = a.keys() + b.keys();
  keys.removeDuplicates();
  keys.sort();
  QStringList changed;
  for (const QString& key : keys)
    if (a.value(key) != b.value(key))
      changed << key + ": " + QString::fromUtf8(QJsonDocument(QJsonArray{a.value(key)}).toJson(QJsonDocument::Compact)) +
                     " -> " + QString::fromUtf8(QJsonDocument(QJsonArray{b.value(key)}).toJson(QJsonDocument::Compact));
  return changed;
}

// One key's stored text as a second process reads it ("(absent)" when not stored).
inline QString Stored(const QString& key) {
  HMSettings::sharedInstance()->syncStore();
  return Qvsettings({"get", key}).trimmed();
}

// Every box shown while it lives, answered with its first button, as "title | text".
class Boxes {
 public:
  Boxes() {
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      shown << record.title + " | " + record.text;
      return record.buttons.isEmpty() ? QString() : record.buttons.first();
    });
  }
  ~Boxes() { ZarvoMessageBox::setResponder({}); }
  QStringList shown;
};

template <typename T>
T* Control(HMPreferencesDialog& dialog, const char* name) {
  T* found = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

inline void Configure() { ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0); }

}  // namespace prefstest
