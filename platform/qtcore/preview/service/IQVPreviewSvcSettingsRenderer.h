// The renderer of edited photos that the preview service's "accurate" state asks: which settings
// a request's photo is rendered with, and its picture through those settings. The edit engine
// installs it (the preview library does not reach the engine); without one every photo renders
// as it was shot.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "QVProgress.h"
#include "QVQtPath.h"

class QVPreviewSvcParams;

class IQVPreviewSvcSettingsRenderer {
 public:
  virtual ~IQVPreviewSvcSettingsRenderer() = default;
  // The settings archive the request's photo is rendered with (its current settings: those the
  // request carries, else the photo's stored record); empty when it has none. On a worker.
  virtual QByteArray settingsFor(const QVPreviewSvcParams& params) = 0;
  // The photo at path developed with the settings, fitted into size (never enlarged), upright,
  // in sRGB: 0 with the picture; 1007 when the progress was cancelled; the render's code.
  virtual int render(const QVQtPath& path, const QByteArray& settings, const QSize& size, QVProgressRef progress,
                     QImage& outPicture) = 0;
  // The last step of every picture the service keeps for a request, whichever road made it (the
  // disk caches, the decoders, the settings render): the photo's output settings shown on it (its
  // print size's crop, turn, gallery wrap or tiles). The disk caches keep the picture as it was
  // before this step. 0, picture changed or not; the step's code (the picture is then kept as
  // it came). On a worker.
  virtual int finish(const QVPreviewSvcParams& params, QImage& picture) {
    (void)params;
    (void)picture;
    return 0;
  }
};
