// A photo's stored edit settings as the photo builder hands them on: the settings bytes and
// the photo's catalogue identifier. Applies no edits: settings are stored and handed back
// unchanged.
#pragma once

#include <QByteArray>
#include <QString>

#include "CBaseCore.h"

class QVNDPresetWrapper : public CBaseCore {
 public:
  QVNDPresetWrapper(const QByteArray& data, const QString& guid) : fData(data), fGuid(guid) {}

  const QByteArray& data() const { return fData; }
  const QString& guid() const { return fGuid; }
  // What the settings are for (1: an export preset); 0 unless set.
  void setUsage(int usage) { fUsage = usage; }
  int usage() const { return fUsage; }

 private:
  ~QVNDPresetWrapper() override = default;

  QByteArray fData;
  QString fGuid;
  int fUsage = 0;
};
