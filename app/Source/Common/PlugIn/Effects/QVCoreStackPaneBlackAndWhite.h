// The effects column's "Black & White" pane: the photo in grey by the response of each of six
// colours, its brightness and contrast, with its styles.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneBlackAndWhite;
}

class QVCoreStackPaneBlackAndWhite : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the six colour responses, the tone's brightness and contrast and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneBlackAndWhite(QWidget* parent = nullptr);
  ~QVCoreStackPaneBlackAndWhite() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneBlackAndWhite* mUi = nullptr;
};
