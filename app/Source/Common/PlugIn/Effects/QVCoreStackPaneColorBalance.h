// The effects column's "Color Balance" pane: one tonal range at a time (highlights, midtones,
// shadows), its hue, amount and brightness and a swatch of its tint; with its styles.
#pragma once

#include "QVCoreStackPaneRowSliders.h"

namespace Ui {
class QVCoreStackPaneColorBalance;
}

class QVCoreStackPaneColorBalance : public QVCoreStackPaneRowSliders {
  Q_OBJECT

 public:
  // The control table: the style row only; the pane binds its range buttons and sliders itself.
  static const char* const kCtrlsR;
  // The filter key of tonal range r's setting s (0 hue, 1 amount, 2 brightness).
  static QString settingsKey(int range, int setting);

  explicit QVCoreStackPaneColorBalance(QWidget* parent = nullptr);
  ~QVCoreStackPaneColorBalance() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  // The tonal range shown (0 highlights, 1 midtones, 2 shadows).
  int range() const { return row(); }
  // The swatch's colour: the shown range's hue at its amount's saturation, brightness
  // 0.5 + 0.5 amount.
  QColor swatchColor() const;

 protected:
  QString settingKey(int row, int setting) const override { return settingsKey(row, setting); }
  // "<range> <setting>", as Highlights Hue.
  QString stepName(int row, int setting) const override;
  void rowShown() override;

 private:
  Ui::QVCoreStackPaneColorBalance* mUi = nullptr;
};
