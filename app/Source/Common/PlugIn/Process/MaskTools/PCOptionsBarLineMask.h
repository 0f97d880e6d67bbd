// The line mask tool's option bar: straight or curved sides, the feather and the fade of the
// shape under way, a point removed, Cancel and Done. It tells its changes by signals; the tool
// controller binds them to the tool and shows its state.
#pragma once

#include "ZarvoToolOptionsBar.h"

class QCheckBox;
class ZarvoHSliderEditWidget;
class ZarvoToolButton;

class PCOptionsBarLineMask : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The bar "P2lm"; its controls "lineMask…".
  explicit PCOptionsBarLineMask(QWidget* parent = nullptr);
  ~PCOptionsBarLineMask() override;

  // The tool's state shown without echoing signals.
  void updateLineMaskControls(bool curved, int feather, int opacity, bool editing, bool canComplete);

  QCheckBox* curvedBox() const { return fCurved; }
  ZarvoHSliderEditWidget* featherSlider() const { return fFeather; }
  ZarvoHSliderEditWidget* opacitySlider() const { return fOpacity; }
  ZarvoToolButton* deletePointButton() const { return fDeletePoint; }
  ZarvoToolButton* cancelButton() const { return fCancel; }
  ZarvoToolButton* doneButton() const { return fDone; }

 signals:
  void curvedChanged(bool curved);
  void featherChanged(int value);
  void opacityChanged(int value);
  void deletePointClicked();
  void cancelClicked();
  void doneClicked();

 private:
  ZarvoHSliderEditWidget* makeSlider(const QString& name, const QString& label);
  ZarvoToolButton* makeButton(const QString& name, const QString& text);

  QCheckBox* fCurved = nullptr;
  ZarvoHSliderEditWidget* fFeather = nullptr;
  ZarvoHSliderEditWidget* fOpacity = nullptr;
  ZarvoToolButton* fDeletePoint = nullptr;
  ZarvoToolButton* fCancel = nullptr;
  ZarvoToolButton* fDone = nullptr;
};
