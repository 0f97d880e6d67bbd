// The line mask tool's option bar: the mode (the shape adds to the mask or takes from it), straight
// or curved sides, the feather and the fade of the shape under way, a point removed, Cancel and Done. It tells its changes by signals; the tool
// controller binds them to the tool and shows its state.
#pragma once

#include "ZarvoToolOptionsBar.h"

class QCheckBox;
class ZarvoBrushModeComboBox;
class ZarvoHSliderEditWidget;
class ZarvoToolButton;

class PCOptionsBarLineMask : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The bar "P2lm"; its controls "lineMask…".
  explicit PCOptionsBarLineMask(QWidget* parent = nullptr);
  ~PCOptionsBarLineMask() override;

  // The tool's state shown without echoing signals.
  void updateLineMaskControls(int paintMode, bool curved, int feather, int opacity, bool editing, bool canComplete);

  // Entry 0 "Subtract" (paint mode 0: the shape painted out), entry 1 "Add" (paint mode 1: painted
  // in), shown at first.
  ZarvoBrushModeComboBox* modeBox() const { return fMode; }
  QCheckBox* curvedBox() const { return fCurved; }
  ZarvoHSliderEditWidget* featherSlider() const { return fFeather; }
  ZarvoHSliderEditWidget* opacitySlider() const { return fOpacity; }
  ZarvoToolButton* deletePointButton() const { return fDeletePoint; }
  ZarvoToolButton* cancelButton() const { return fCancel; }
  ZarvoToolButton* doneButton() const { return fDone; }

 signals:
  // The paint mode chosen: 0 for the first entry, 1 for any other.
  void paintModeChanged(int mode);
  void curvedChanged(bool curved);
  void featherChanged(int value);
  void opacityChanged(int value);
  void deletePointClicked();
  void cancelClicked();
  void doneClicked();

 private:
  ZarvoHSliderEditWidget* makeSlider(const QString& name, const QString& label);
  ZarvoToolButton* makeButton(const QString& name, const QString& text);

  ZarvoBrushModeComboBox* fMode = nullptr;
  QCheckBox* fCurved = nullptr;
  ZarvoHSliderEditWidget* fFeather = nullptr;
  ZarvoHSliderEditWidget* fOpacity = nullptr;
  ZarvoToolButton* fDeletePoint = nullptr;
  ZarvoToolButton* fCancel = nullptr;
  ZarvoToolButton* fDone = nullptr;
};
