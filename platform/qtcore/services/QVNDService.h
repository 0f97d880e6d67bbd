// The preset and sidecar service as the module framework calls it: a photo's stored settings
// for a module, and the extensions of the service's own preset files. Until the service's
// store arrives no photo has stored settings.
#pragma once

#include <QByteArray>
#include <QString>

#include "CBaseCore.h"

// A photo's stored settings under one module: the settings data (empty when none).
class QVNDSettingRecord : public CBaseCore {
 public:
  explicit QVNDSettingRecord(const QByteArray& data) : fData(data) {}
  const QByteArray& data() const { return fData; }

 protected:
  ~QVNDSettingRecord() override = default;

 private:
  QByteArray fData;
};

class QVNDService {
 public:
  // Extensions of raw presets and of raw resize presets, with their full stop.
  static const QString kRawPresetExtension;
  static const QString kRawResizePresetExtension;

  // A new reference on the photo's stored settings under the module, in *outSetting (null
  // first): 0 with null when the photo has none (always, for now); 1005 for a null
  // out-parameter.
  static int getSettingForPhotoCopy(const QString& globalID, const QString& moduleID, QVNDSettingRecord** outSetting);

  // Stops the service (journalled): 0, or the result a test forced for "QVNDService::shutdown".
  static int shutdown();
};
