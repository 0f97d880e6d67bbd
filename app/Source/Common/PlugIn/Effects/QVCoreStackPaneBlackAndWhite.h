// The effects column's "Black & White" pane: the photo in grey by the response of each of six
// colours, its brightness and contrast, its toning and film grain, with its styles.
#pragma once

#include "QVCoreStackPaneToning.h"

namespace Ui {
class QVCoreStackPaneBlackAndWhite;
}

class QVCoreStackPaneBlackAndWhite : public QVCoreStackPaneToning {
  Q_OBJECT

 public:
  // The control table: the six colour responses, the tone's brightness and contrast, the toner's
  // amounts, balance and preserve, the film grain and the style row; the toner wells are bound by hand.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneBlackAndWhite(QWidget* parent = nullptr);
  ~QVCoreStackPaneBlackAndWhite() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;

  QString resourceUrlPrefix() const override;
  KeyToDisplayNameMap colorKeyToDisplayNameMap() override;

 protected:
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;

 private:
  void onSwapColorsButtonClicked();
  // The grain's sliders are off while the film is "None".
  void updateFilmGrain();

  Ui::QVCoreStackPaneBlackAndWhite* mUi = nullptr;
};
