// The import panes' "Photo Settings" pane: a titled pane with an on/off switch and an empty body,
// made only through its meta type; the import dialog does not place it.
#pragma once

#include "ZarvoPaneControlsWidget.h"

class BRImportPhotoSettingsPane : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit BRImportPhotoSettingsPane(QWidget* parent = nullptr);
  ~BRImportPhotoSettingsPane() override;
};
