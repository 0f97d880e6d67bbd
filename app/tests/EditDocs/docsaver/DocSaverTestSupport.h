// What the saver's tests share: a photo opened as the edit module opens it, every layer with its
// pixels.
#pragma once

#include <QString>

#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocBuilder.h"

namespace docsavertest {

// Null when the photo does not open.
inline QVRef<PCStackDocCtrlr> OpenForEdit(const QString& path) {
  QVCoreStackDocBuilder builder;
  builder.loadAllLayers = true;
  if (builder.loadDoc(path) != 0) return QVRef<PCStackDocCtrlr>();
  PCStackDocCtrlr* made = nullptr;
  if (builder.createDocCtrlr(made) != 0) return QVRef<PCStackDocCtrlr>();
  return QVRef<PCStackDocCtrlr>(made);
}

}  // namespace docsavertest
