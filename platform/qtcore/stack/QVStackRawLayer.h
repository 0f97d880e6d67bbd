// A raw layer kept raw in a layered file: its sensor data, develop settings, camera description
// and placement written into its file layer, and read back as a raw source with its settings.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QImage>

#include <vector>

#include "QVDocumentTypes.h"
#include "QVCoreTypes.h"
#include "QVProgress.h"

class QVCoreStackLayer;
class QVStackSource;

namespace QVStackRawLayer {

// The plug-in identifier of the smart item that carries a raw layer's settings archive (its data)
// and its description (its extended data).
CFStringRef settingsItemID();

// Turns a file layer made from the stack layer's render into the stored form of its raw: the
// mosaic of its full decode as sensor information (the writer keeps it in the layer's pixels),
// the stack's settings archive and the raw's description in a smart item, the layer's mask and
// placement in that description (the layer itself then lies at the origin, without a mask of its
// own). The file's composite is to be made before: the layer's pixels are no picture any more.
// 0, with nothing changed for a layer whose photo is not raw or whose file layer is not 16-bit;
// the decode's or the images' codes.
int store(const QVCoreStackLayer& layer, QVLayerRef fileLayer, QVProgressRef progress);

// What a stored raw layer read back holds. The settings are borrowed from the file layer.
struct Stored {
  CFDataRef settings = nullptr;
  _QVPointF origin{0, 0};
  QVOrientation transform{0, 0, 1, 1, 0, 0, 0};
  QImage mask;
  // Quantiles of the sorted linear luminance of the raw's embedded preview ("AI Match"), empty
  // when it had none.
  std::vector<float> previewLuminance;
};
// Whether the file layer is a stored raw layer whose description reads and agrees with its pixels
// (its demosaiced sensor data, 16-bit, of the description's frame); fills out when it is.
bool read(QVLayerRef fileLayer, Stored* out);
// The raw source of a stored raw layer (its pixels as the full decode): 0 and one reference in
// out; 1006 for a layer that is none or whose description does not read or agree.
int createSource(QVLayerRef fileLayer, QVStackSource*& out);

}  // namespace QVStackRawLayer
