// The effects column's "Weather" pane: rain or snow of the textures' weather category laid over
// the photo at an opacity and scale, turned and mirrored, fitted to the layer or the canvas, and a
// fog placed by presets or by hand.
#pragma once

#include "QVCoreStackPaneAssetOverlay.h"
#include "QVCoreStackPanePositionData.h"

namespace Ui {
class QVCoreStackPaneWeather;
}

class QVCoreStackCmdBundleChange;

class QVCoreStackPaneWeather : public QVCoreStackPaneAssetOverlay, public QVCoreStackPanePositionData {
  Q_OBJECT

 public:
  // The control table: opacity, scale, the fog's amount and position sliders and the style row;
  // the texture and position combos and the transform buttons are bound by the pane itself.
  static const char* const kCtrlsR;
  // The position list's last entry while the fog's position matches no preset.
  static const char* const kCustomStr;

  explicit QVCoreStackPaneWeather(QWidget* parent = nullptr);
  ~QVCoreStackPaneWeather() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;
  ZarvoComboBox* positionComboBox() const override;

  // The texture list: the weather category's pictures, each shown without the "Weather " its
  // name begins with (the item's data keeps the whole name).
  void populateTexturesNameComboBox();
  // The list's entry of the fog's position; with `custom`, the "Custom" entry (added or updated
  // with the present values) made current, else the "Custom" entry dropped.
  void updatePositionComboBox();
  void updatePositionComboBox(bool custom);

 protected:
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;
  // Fit to Canvas set by hand ends the bundle's automatic fit.
  void checkBoxAboutToChange(QVCoreStackPaneItemDesc* desc, bool checked) override;

 private:
  void onTextureActivated(int index);
  // An entry of the open position list highlighted: the fog previewed there, no step yet.
  void onPositionComboBoxChanging(int index);
  // An entry chosen: one "Position" step from the fog before the list opened.
  void onPositionComboBoxChanged(int index);
  // The list closed without a choice: the fog before it opened comes back, nothing pending.
  void onPositionListHidden();
  PositionData fogPosition() const;
  void setFogPosition(const PositionData& data);

  Ui::QVCoreStackPaneWeather* mUi = nullptr;
  QVCoreStackCmdBundleChange* mPositionCommand = nullptr;
};
