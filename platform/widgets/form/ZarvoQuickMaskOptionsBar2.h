// The widget set's bar of the quick mask: the brush mode (keep or drop), the size and the switch
// that lets pen pressure set it, Reset, Apply and Done, the overlay's opacity, the refined edge and
// the floating panel's switch; changes are signalled, values shown without signals.
#pragma once

#include <QtGlobal>

#include "ZarvoToolOptionsBar.h"

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class ZarvoCheckBox;
class ZarvoHSliderEditWidget;
class ZarvoToolButton;

class ZarvoQuickMaskOptionsBar2 : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The modes' four-character codes: keep (painting in), drop (painting out).
  static constexpr quint32 kModeKeep = 0x7074494Eu;
  static constexpr quint32 kModeDrop = 0x704F5554u;
  static constexpr int kSizeMin = 1, kSizeMax = 500;

  explicit ZarvoQuickMaskOptionsBar2(QWidget* parent = nullptr);
  ~ZarvoQuickMaskOptionsBar2() override;

  // The size control's range.
  virtual void setupBrushSizes();
  void setBrushSizeAndBlockSignals(int value);
  // A mode other than keep or drop shows neither button checked.
  void setBrushModeAndBlockSignals(quint32 mode);
  void setBrushSizeWacomStateAndBlockSignals(Qt::CheckState state);
  void setOverlayOpacityAndBlockSignals(int value);
  void setRefineEdgeAndBlockSignals(bool on);
  void setShowHUDAndBlockSignals(bool on);

  ZarvoToolButton* keepButton() const { return fKeep; }
  ZarvoToolButton* dropButton() const { return fDrop; }
  ZarvoHSliderEditWidget* brushSizeWidget() const { return fSize; }
  ZarvoCheckBox* brushSizeWacomCheckBox() const { return fWacomSize; }
  ZarvoToolButton* resetButton() const { return fReset; }
  ZarvoToolButton* applyButton() const { return fApply; }
  ZarvoToolButton* doneButton() const { return fDone; }
  ZarvoHSliderEditWidget* overlayOpacitySlider() const { return fOpacity; }
  QCheckBox* refineEdgeCheckbox() const { return fRefineEdge; }
  QCheckBox* showHUDCheckbox() const { return fShowHUD; }

 signals:
  void brushModeChanged(quint32 mode);
  void brushSizeChanging(int value);
  void brushSizeChanged(int value);
  void brushSizeWacomStateChanged(int state);
  void refineEdgeStateChanged(int state);
  void showHUDStateChanged(int state);
  void overlayOpacityChanging(int value);
  void overlayOpacityChanged(int value);

 protected:
  // The bar's row, for what a bar over this one adds at its end.
  QBoxLayout* row() const { return fRow; }

 private:
  QBoxLayout* fRow;
  QButtonGroup* fModes;
  ZarvoToolButton* fKeep;
  ZarvoToolButton* fDrop;
  ZarvoHSliderEditWidget* fSize;
  ZarvoCheckBox* fWacomSize;
  ZarvoToolButton* fReset;
  ZarvoToolButton* fApply;
  ZarvoToolButton* fDone;
  ZarvoHSliderEditWidget* fOpacity;
  QCheckBox* fRefineEdge;
  QCheckBox* fShowHUD;
};
