// The preview service's renderer of edited photos: a photo's current settings (those a request
// carries, else its record in the settings service) and its picture developed through the
// edit-stack model at the size asked for (the raw engine's half-size decode where it serves); and
// the last step that shows a photo's resize settings on its picture, which the resize module gives.
#pragma once

#include <functional>

#include "IQVPreviewSvcSettingsRenderer.h"

class QVPreviewSettingsRender : public IQVPreviewSvcSettingsRenderer {
 public:
  // Makes it the preview service's renderer of edited photos (process-wide).
  static void install();

  QByteArray settingsFor(const QVPreviewSvcParams& params) override;
  int render(const QVQtPath& path, const QByteArray& settings, const QSize& size, QVProgressRef progress,
             QImage& outPicture) override;
  // The photo's resize settings (those the request carries, else its stored record) through the
  // resize step; the picture as it is without settings or without a step.
  int finish(const QVPreviewSvcParams& params, QImage& picture) override;

  // What shows resize settings (an archive) on a photo's upright picture at any size: 0, the picture
  // changed or not; a code. Process-wide, any thread; an empty one takes it away.
  using ResizeStep = std::function<int(const QByteArray& settings, QImage& picture)>;
  static void setResizeStep(ResizeStep step);
};
