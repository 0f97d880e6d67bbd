// A module preset as the plug-in framework hands it between modules: its settings data and
// extended data. Reference counted. This stand-in keeps the data and records every call, with
// results a test may set, until the preset service arrives.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "CBaseCore.h"

class KTZPreset : public CBaseCore {
 public:
  KTZPreset() = default;

  // Replaces the settings data (a copy of the bytes; null clears).
  void setInfo(CFDataRef info);
  QByteArray info() const { return fInfo; }
  // What the preset is called, where it is kept and its kind (a module's own number), as a
  // batch step stores them beside the data.
  const QString& name() const { return fName; }
  void setName(const QString& name) { fName = name; }
  const QString& category() const { return fCategory; }
  void setCategory(const QString& category) { fCategory = category; }
  int type() const { return fType; }
  void setType(int type) { fType = type; }

  // The extended data (a copy of the bytes; null clears); recorded as "setExtendedInfo(<byte count>)".
  void setExtendedInfo(CFDataRef info);
  QByteArray extendedInfo() const { return fExtendedInfo; }

  // Extended data for a document of that depth; the set result (0 at first).
  int loadExtendedData(bool sixteenBit, int depth);
  int saveExtendedData(bool sixteenBit, int depth);
  void clearExtendedData();

  // What the preset was asked, in order: "setInfo(<byte count>)",
  // "setExtendedInfo(<byte count>)", "loadExtendedData(<0|1>,<depth>)",
  // "saveExtendedData(<0|1>,<depth>)", "clearExtendedData".
  QStringList calls() const { return fCalls; }
  void setLoadResult(int result) { fLoadResult = result; }
  void setSaveResult(int result) { fSaveResult = result; }

 protected:
  ~KTZPreset() override = default;

 private:
  QByteArray fInfo;
  QString fName;
  QString fCategory;
  int fType = 0;
  QByteArray fExtendedInfo;
  QStringList fCalls;
  int fLoadResult = 0;
  int fSaveResult = 0;
};
