// The preview service's renderer of edited photos: a photo's current settings (those a request
// carries, else its record in the settings service) and its picture developed through the
// edit-stack model at the size asked for (the raw engine's half-size decode where it serves).
#pragma once

#include "IQVPreviewSvcSettingsRenderer.h"

class QVPreviewSettingsRender : public IQVPreviewSvcSettingsRenderer {
 public:
  // Makes it the preview service's renderer of edited photos (process-wide).
  static void install();

  QByteArray settingsFor(const QVPreviewSvcParams& params) override;
  int render(const QVQtPath& path, const QByteArray& settings, const QSize& size, QVProgressRef progress,
             QImage& outPicture) override;
};
