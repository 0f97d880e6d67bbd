// The effects column's "Black & White" pane: the photo in grey by six colours' responses or a
// channel mixer behind a colour filter, its brightness, contrast, toning and film grain, its styles.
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
  // The framework's style, then the conversion in use again: a colour-filter style moves the
  // responses and the channel mixer's filter, never switches between them.
  int applyStyleSettings(QVCoreStackBundle* target, CFDictionaryRef settings) override;

 private:
  // The conversion list's entries: the colour responses, or the channel mixer behind a filter.
  enum BWTypeIndex { kColorResponse = 0, kChannelMixer = 1 };
  int typeIndex() const;
  // The conversion list and the shown conversion's section as the bundle holds them.
  void updatePane();
  // A conversion chosen from the list: one step named after it.
  void onTypeComboBoxCurrentIndexChanged(int index);
  void onSwapColorsButtonClicked();
  // The grain's sliders are off while the film is "None".
  void updateFilmGrain();

  Ui::QVCoreStackPaneBlackAndWhite* mUi = nullptr;
};
