// The plug-in framework's document records: the draw message a document's emitter carries to
// the views. The document interface itself joins them here when the layered document lands.
#pragma once

#include <QMetaType>

#include <cstdint>

#include "QVCoreTypes.h"

// What a view is asked to draw again: the command, the document rectangle concerned (empty:
// everything) and the layer it belongs to (-1: any).
struct KTZDrawMsg {
  int32_t command = 0;
  _QVRect rect = {0, 0, 0, 0};
  int32_t layerID = -1;
};

Q_DECLARE_METATYPE(KTZDrawMsg)
