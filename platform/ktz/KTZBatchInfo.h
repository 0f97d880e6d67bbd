// What a module's batch calls (apply, createResizeImage) are handed: the document, the preset,
// the progress, the product settings and the folder batch's own values. A plain record.
#pragma once

#include <QString>

#include "QVProgress.h"

class KTZDoc;
class KTZPreset;
class KTZSettings;

struct KTZBatchInfo {
  KTZDoc* doc = nullptr;             // the document's module interface; borrowed, may be null
  KTZPreset* preset = nullptr;       // borrowed
  QVProgressRef progress = nullptr;  // borrowed
  KTZSettings* settings = nullptr;   // the module's product settings; owned by the caller
  bool settingsFlag = false;         // the settings store's flag handed to every module run
  QString pluginID;                  // the module's id (empty for a resized image)
  QString text;                      // the folder batch's text (empty without one)
  QString name;                      // the folder batch's string
  int value = 0;                     // the folder batch's integer
};
