// The warning that the resize preview leaves out the gallery-wrap wings while tiling is on:
// shown when one of the two is switched on while the other is, until "Don't show again".
#pragma once

#include "ZarvoMessageBox.h"

class GDGalleryWrapWarning : public ZarvoMessageBox {
  Q_OBJECT

 public:
  explicit GDGalleryWrapWarning(QWidget* parent = nullptr);

  // otherOn: the other feature is on; turningOn: this switch is being turned on. Shows the
  // warning only when both are true and the person has not asked to stop seeing it; OK with the
  // box ticked stops it for good, Cancel keeps it. True when it was shown.
  static bool WarnDisablingPreview(bool otherOn, bool turningOn);
};
