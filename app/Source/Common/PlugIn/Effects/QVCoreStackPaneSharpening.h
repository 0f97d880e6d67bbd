// The effects column's "Sharpening" pane: the amount and threshold of an unsharp mask over the
// developed photo, which the develop renderer applies after the photo's own details.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneSharpening;
}

class QVCoreStackPaneSharpening : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the two keys of the bundle's sharpening filter.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneSharpening(QWidget* parent = nullptr);
  ~QVCoreStackPaneSharpening() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  bool hasBlendingOptionsButton() const override { return false; }

 private:
  Ui::QVCoreStackPaneSharpening* mUi = nullptr;
};
