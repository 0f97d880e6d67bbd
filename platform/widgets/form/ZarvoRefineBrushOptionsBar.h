// The widget set's bar of the refine brush: in and out mode buttons, a size slider and the switch
// that lets pen pressure set the size; changes are signalled, values shown without signals.
#pragma once

#include <QtGlobal>

#include "ZarvoToolOptionsBar.h"

class QButtonGroup;
class ZarvoCheckBox;
class ZarvoSteppedPopupSliderEditWidget;
class ZarvoToolButton;

class ZarvoRefineBrushOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The modes' four-character codes: refine in, refine out.
  static constexpr quint32 kModeRefineIn = 0x7074494Eu;
  static constexpr quint32 kModeRefineOut = 0x704F5554u;

  explicit ZarvoRefineBrushOptionsBar(QWidget* parent = nullptr);
  ~ZarvoRefineBrushOptionsBar() override;

  // The size slider's steps (those of the masking brush's).
  virtual void setupBrushSizes();
  void setBrushSizeAndBlockSignals(int value);
  // A mode other than in or out shows neither button checked.
  void setBrushModeAndBlockSignals(quint32 mode);
  void setBrushSizeWacomStateAndBlockSignals(Qt::CheckState state);

  ZarvoSteppedPopupSliderEditWidget* brushSizeWidget() const { return fSize; }
  ZarvoToolButton* refineInButton() const { return fIn; }
  ZarvoToolButton* refineOutButton() const { return fOut; }
  ZarvoCheckBox* brushSizeWacomCheckBox() const { return fWacomSize; }

 signals:
  void brushSizeChanging(int value);
  void brushSizeChanged(int value);
  void brushModeChanged(quint32 mode);
  void brushSizeWacomStateChanged(int state);

 private:
  QButtonGroup* fModes;
  ZarvoToolButton* fIn;
  ZarvoToolButton* fOut;
  ZarvoSteppedPopupSliderEditWidget* fSize;
  ZarvoCheckBox* fWacomSize;
};
