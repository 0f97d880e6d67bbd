// The effects column's "Photo Filter" pane: one or two filter colours with their amounts, the
// saturation and mode, and where the filter lies (solid, graduated, bi-colour or about the centre).
#pragma once

#include "QVCoreStackPaneColorWells.h"
#include "QVCoreStackPanePositionData.h"

namespace Ui {
class QVCoreStackPanePhotoFilter;
}
class QVCoreStackPanePhotoFilter : public QVCoreStackPaneColorWells, public QVCoreStackPanePositionData {
  Q_OBJECT

 public:
  // The control table: the photo filter's type, amounts, saturation, mode and position keys.
  static const char* const kCtrlsR;
  // The position list's last entry while the filter's position matches no preset.
  static const char* const kCustomStr;

  explicit QVCoreStackPanePhotoFilter(QWidget* parent = nullptr);
  ~QVCoreStackPanePhotoFilter() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;
  ZarvoComboBox* positionComboBox() const override;

  // Which groups the filter type shows: colour 2 for Bi-Color, the gradient's position for
  // Graduated and Bi-Color, the centre's for Center.
  void showHideControls(int type);

 protected:
  void showEvent(QShowEvent* event) override;
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;

 private:
  void onSwapColorsButtonClicked();
  void onPositionComboBoxChanged(int index);
  // The list's entry for the filter's position, with "Custom" as its last entry when none matches.
  void updatePositionComboBox();

  Ui::QVCoreStackPanePhotoFilter* mUi = nullptr;
};
