// One rule of the older way of naming files: the current name, a fixed text, a serial number or a
// date, names built from a list of them, and the rule's stored forms (dictionary and JSON).
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include <CoreFoundation/CFDictionary.h>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class HMBatchNameRule : public CBaseCore {
 public:
  // The kinds: the current name, a fixed text, a serial number (its text the number as shown,
  // its length the field's width), a date (its text the date option).
  enum Type { kCurrentName = 1, kText = 2, kSerialNumber = 3, kDate = 4 };
  static const char* const kTagText;
  static const char* const kTagType;
  static const char* const kTagSerialNumber;

  HMBatchNameRule() = default;

  int type() const { return fType; }
  void setType(int type) { fType = type; }
  const QString& text() const { return fText; }
  void setText(const QString& text) { fText = text; }
  int serialNumber() const { return fSerialNumber; }
  // Stores the number; a serial-number rule's text becomes it, padded to the text's width.
  void setSerialNumber(int number);
  // The number padded with "0" to at least the length of the present text.
  QString getFormattedSerialNumber(int number) const;
  // A new rule (one reference for the caller) of the same kind and text; a serial-number rule's
  // copy counts on from the number its text shows (0 when it shows none).
  HMBatchNameRule* makeCopy() const;
  bool equalTo(const HMBatchNameRule& other) const;

  // The twelve date options ("MMDDYYYY" first, which a new date rule takes).
  static QStringList dateOptions();
  // The date in the option's form ("HHMMSS" and "HHMM" are times; any other M is the month).
  static QString formatDate(const QDateTime& date, const QString& option);
  // The photo's date in the option's form: its capture date as stored, else its file's birth
  // time, else its modification time; today for a key the catalogue does not know; the option
  // itself when nothing gives a date.
  static QString makeDate(const QVExploreKey& key, const QString& option);
  // The name the rules give a photo: their contributions one after another (currentName for an
  // empty list). showPatterns: date rules show their option and numbers never move; else the
  // serial numbers advance with advanceSerials (the key form) or always (the date form).
  static QString createNameFromRules(const QString& currentName, const QVExploreKey& key,
                                     const QList<HMBatchNameRule*>& rules, bool showPatterns, bool advanceSerials);
  static QString createNameFromRules(const QString& currentName, const QDateTime& date,
                                     const QList<HMBatchNameRule*>& rules, bool showPatterns);

  // The stored forms: "text", "type", "serial_number". A dictionary without "text" keeps the
  // text; a JSON object without it empties it; a missing number reads as 0.
  CFMutableDictionaryRef createDictionary() const;
  void load(CFDictionaryRef dictionary);
  QJsonObject toJson() const;
  void fromJson(const QJsonObject& object);

 protected:
  ~HMBatchNameRule() override = default;

 private:
  // One rule's part of a name; date gives a date rule's text.
  QString contribution(const QString& currentName, bool showPatterns, bool advance,
                       const std::function<QString(const QString&)>& date);
  int fType = kCurrentName;
  QString fText;
  int fSerialNumber = 0;
};
