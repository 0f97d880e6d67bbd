// A photo's stored edit settings as the photo builder hands them on: the settings bytes and
// the photo's catalogue identifier. Applies no edits: settings are stored and handed back
// unchanged.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

#include "CBaseCore.h"

class QVNDPresetWrapper : public CBaseCore {
 public:
  QVNDPresetWrapper(const QByteArray& data, const QString& guid) : fData(data), fGuid(guid) {}

  const QByteArray& data() const { return fData; }
  const QString& guid() const { return fGuid; }
  // The settings' identifier: a name-based uuid of the settings bytes, so the same settings
  // always answer the same text and changed settings a new one (empty settings: empty).
  QString uuid() const {
    if (fData.isEmpty()) return QString();
    static const QUuid kSettingsNamespace = QUuid::fromString(QStringLiteral("{5b0c8a2e-3f1d-4c6e-9a7b-2d4e6f8a0c1e}"));
    return QUuid::createUuidV5(kSettingsNamespace, fData).toString(QUuid::WithoutBraces);
  }
  // What the settings are for (1: an export preset); 0 unless set.
  void setUsage(int usage) { fUsage = usage; }
  int usage() const { return fUsage; }

 private:
  ~QVNDPresetWrapper() override = default;

  QByteArray fData;
  QString fGuid;
  int fUsage = 0;
};
