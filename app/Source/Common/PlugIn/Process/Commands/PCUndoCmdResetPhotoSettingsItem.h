// The record a reset or a filter deletion keeps of one catalogued photo: its settings record as
// read, the archive it held, and the archive the command makes of it (computed once).
#pragma once

#include <QByteArray>
#include <QString>

#include "CBaseCore.h"
#include "QVNDPresetWrapper.h"

struct PCUndoCmdResetPhotoSettingsItem {
  QString guid;
  QVRef<QVNDPresetWrapper> record;  // the settings as the service gave them
  QByteArray origData;
  QByteArray newData;  // empty until the first do pass computed it
};
