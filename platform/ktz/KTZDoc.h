// The plug-in framework's document interface (an open document as modules see it) and the draw
// message a document's emitter carries to the views.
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

// An open document as modules see it.
class KTZDoc {
 public:
  virtual ~KTZDoc() = default;
};
