// The effects column's "Black & White" pane: the photo in grey by the response of each of six
// colours, its brightness and contrast, its toning and film grain, with its styles.
#pragma once

#include "QVCoreStackPaneColorData.h"
#include "QVCoreStackPaneColorWells.h"

namespace Ui {
class QVCoreStackPaneBlackAndWhite;
}

class QVCoreStackPaneBlackAndWhite : public QVCoreStackPaneColorWells, public QVCoreStackPaneColorData {
  Q_OBJECT

 public:
  // The control table: the six colour responses, the tone's brightness and contrast, the toner's
  // amounts, balance and preserve, the film grain and the style row; the toner wells are bound by hand.
  static const char* const kCtrlsR;
  // The toner type entry shown while the toning matches no preset.
  static const char* const kCustomStr;

  explicit QVCoreStackPaneBlackAndWhite(QWidget* parent = nullptr);
  ~QVCoreStackPaneBlackAndWhite() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;

  ZarvoComboBox* colorComboBox() const override;
  QString resourceUrlPrefix() const override;
  KeyToDisplayNameMap colorKeyToDisplayNameMap() override;

 protected:
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;

 private:
  // The bundle's toning as a preset record (amounts and balance to the presets' hundredths).
  ColorData tonerType() const;
  void onTonerTypeChosen(int index);
  void onSwapColorsButtonClicked();
  // Selects the preset the toning matches, or "Custom" (appended after the presets) when none.
  void updateTonerTypeComboBox();
  // The grain's sliders are off while the film is "None".
  void updateFilmGrain();

  Ui::QVCoreStackPaneBlackAndWhite* mUi = nullptr;
};
