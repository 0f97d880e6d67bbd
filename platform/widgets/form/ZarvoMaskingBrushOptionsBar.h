// The widget set's masking brush bar: paint in or out, size, feather, opacity, flow, angle,
// spacing, pen pressure, the smart brush, erase mode, invert and reset, custom tips and styles.
#pragma once

#include <QtGlobal>

#include "ZarvoToolOptionsBar.h"

class QBoxLayout;
class QButtonGroup;
class QFrame;
class QToolButton;
class ZarvoCheckBox;
class ZarvoPopupSliderEditWidget;
class ZarvoSteppedPopupSliderEditWidget;
class ZarvoToolButton;

class ZarvoMaskingBrushOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The paint modes the mode buttons stand for ('ptIN', 'pOUT' as four characters).
  static constexpr quint32 kModePaintIn = 0x7074494Eu;
  static constexpr quint32 kModePaintOut = 0x704F5554u;
  // The size control's table of values.
  static QList<int> brushSizeSteps();

  // maskButtons: the invert and reset buttons shown.
  ZarvoMaskingBrushOptionsBar(QWidget* parent, bool maskButtons);
  ~ZarvoMaskingBrushOptionsBar() override;

  // The size control's table and the ranges of the others.
  virtual void setupBrushSizes();
  // The mode buttons show the mode (another code leaves them as they are); no signal.
  virtual void setBrushModeAndBlockSignals(quint32 mode);

  // Each shows a value without any signal.
  void setBrushSizeAndBlockSignals(int value);
  void setBrushFeatherAndBlockSignals(int value);
  void setBrushOpacityAndBlockSignals(int value);
  void setBrushFlowAndBlockSignals(int value);
  void setBrushAngleAndBlockSignals(int value);
  void setBrushSpacingAndBlockSignals(int value);
  void setBrushSpacingCheckBoxAndBlockSignals(Qt::CheckState state);
  void setBrushSizeWacomStateAndBlockSignals(Qt::CheckState state);
  void setBrushOpacityWacomStateAndBlockSignals(Qt::CheckState state);
  void setDovraBrushStateAndBlockSignals(Qt::CheckState state);
  void setDovraBrushTransitionAndBlockSignals(int value);
  void setDovraBrushThresholdAndBlockSignals(int value);
  // The spacing control usable or not; the erase-mode switch usable or not.
  void setBrushSpacingEnabled(bool on);
  void setEraseModeCheckBoxEnabled(bool on);
  void setResetButtonToolTip(const QString& text);
  void setInvertButtonToolTip(const QString& text);

  ZarvoToolButton* paintInButton() const { return fPaintIn; }
  ZarvoToolButton* paintOutButton() const { return fPaintOut; }
  ZarvoSteppedPopupSliderEditWidget* brushSizeWidget() const { return fSize; }
  ZarvoPopupSliderEditWidget* brushFeatherWidget() const { return fFeather; }
  ZarvoPopupSliderEditWidget* brushOpacityWidget() const { return fOpacity; }
  ZarvoPopupSliderEditWidget* brushFlowWidget() const { return fFlow; }
  ZarvoPopupSliderEditWidget* brushAngleWidget() const { return fAngle; }
  ZarvoCheckBox* brushSpacingCheckBox() const { return fSpacingOn; }
  ZarvoPopupSliderEditWidget* brushSpacingWidget() const { return fSpacing; }
  ZarvoCheckBox* brushSizeWacomCheckBox() const { return fWacomSize; }
  ZarvoCheckBox* brushOpacityWacomCheckBox() const { return fWacomOpacity; }
  ZarvoCheckBox* dovraBrushCheckBox() const { return fDovra; }
  ZarvoPopupSliderEditWidget* dovraBrushTransitionWidget() const { return fTransition; }
  ZarvoPopupSliderEditWidget* dovraBrushThresholdWidget() const { return fThreshold; }
  ZarvoCheckBox* eraseModeCheckBox() const { return fEraseMode; }
  ZarvoToolButton* invertButton() const { return fInvert; }
  ZarvoToolButton* resetButton() const { return fReset; }
  QToolButton* customBrushToolButton() const { return fCustomBrush; }
  QToolButton* styleMenuPopup() const { return fStyles; }
  // The More button and its popup (spacing, pen pressure, the smart brush's threshold and
  // transition, erase mode).
  QToolButton* moreButton() const { return fMore; }
  QFrame* morePopup() const { return fMoreFrame; }

 signals:
  void brushSizeChanging(int value);
  void brushSizeChanged(int value);
  void brushFeatherChanging(int value);
  void brushFeatherChanged(int value);
  void brushOpacityChanged(int value);
  void brushFlowChanged(int value);
  void brushAngleChanging(int value);
  void brushAngleChanged(int value);
  void brushSpacingEnabledChanged(int state);
  void brushSpacingChanged(int value);
  void dovraBrushTransitionChanged(int value);
  void dovraBrushThresholdChanged(int value);
  void brushSizeWacomStateChanged(int state);
  void brushOpacityWacomStateChanged(int state);
  void brushModeChanged(quint32 mode);
  void dovraBrushStateChanged(int state);
  void eraseModeStateChanged(int state);
  void invertClicked();
  void resetClicked();

 private:
  ZarvoPopupSliderEditWidget* makeSlider(QBoxLayout* into, const QString& name, const QString& label, int low,
                                         int high);
  ZarvoCheckBox* makeCheckBox(QBoxLayout* into, const QString& name, const QString& text);

  QButtonGroup* fModes = nullptr;
  ZarvoToolButton* fPaintIn = nullptr;
  ZarvoToolButton* fPaintOut = nullptr;
  ZarvoSteppedPopupSliderEditWidget* fSize = nullptr;
  ZarvoPopupSliderEditWidget* fFeather = nullptr;
  ZarvoPopupSliderEditWidget* fOpacity = nullptr;
  ZarvoPopupSliderEditWidget* fFlow = nullptr;
  ZarvoPopupSliderEditWidget* fAngle = nullptr;
  ZarvoCheckBox* fSpacingOn = nullptr;
  ZarvoPopupSliderEditWidget* fSpacing = nullptr;
  ZarvoCheckBox* fWacomSize = nullptr;
  ZarvoCheckBox* fWacomOpacity = nullptr;
  ZarvoCheckBox* fDovra = nullptr;
  ZarvoPopupSliderEditWidget* fTransition = nullptr;
  ZarvoPopupSliderEditWidget* fThreshold = nullptr;
  ZarvoCheckBox* fEraseMode = nullptr;
  ZarvoToolButton* fInvert = nullptr;
  ZarvoToolButton* fReset = nullptr;
  QToolButton* fMore = nullptr;
  QFrame* fMoreFrame = nullptr;
  QToolButton* fCustomBrush = nullptr;
  QToolButton* fStyles = nullptr;
};
