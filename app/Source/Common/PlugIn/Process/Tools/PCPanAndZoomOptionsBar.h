// The pan-and-zoom tool's option bar: the zoom in percent, the zoom stop, and a step to the next
// stop out and in; it follows the preview's magnification and zooms it through the tool
// controller.
#pragma once

#include <QPointer>

#include "HMEmitterTypes.h"
#include "IQVModuleToolCtrlr.h"
#include "ZarvoToolOptionsBar.h"

class QComboBox;
class QDoubleSpinBox;
class QShowEvent;
class QToolButton;

class PCPanAndZoomOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  explicit PCPanAndZoomOptionsBar(IQVModuleToolCtrlr* tools, QWidget* parent = nullptr);
  ~PCPanAndZoomOptionsBar() override;

  void updateControls() override { updateZoomValue(); }
  // The field shows 100 x the current zoom, the menu its stop, without signals.
  void updateZoomValue();
  void updateToNewZoomLevel(float magnification) {
    (void)magnification;
    updateZoomValue();
  }
  // The menu shows the stop ('zOth' and 'zFil' become the current magnification's), the field the zoom.
  void updateZoomStop(QVPreviewZoomStop stop);
  void updateToNewZoomStop(QVPreviewZoomStop stop);
  void setZoomValueAndBlockSignals(double percent);
  void setZoomStopAndBlockSignals(QVPreviewZoomStop stop);

  QDoubleSpinBox* zoomField() const { return fField; }
  QComboBox* zoomStopMenu() const { return fStops; }
  QToolButton* zoomOutButton() const { return fOut; }
  QToolButton* zoomInButton() const { return fIn; }

 signals:
  void zoomValueChanging(double percent);
  void zoomValueChanged(double percent);
  void zoomStopChanged(QVPreviewZoomStop stop);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void onZoomValueChanged(double percent);
  void onZoomStopChanged(QVPreviewZoomStop stop);
  bool hasTools() const { return fTools; }

  QPointer<IQVModuleToolCtrlr> fTools;
  QDoubleSpinBox* fField = nullptr;
  QComboBox* fStops = nullptr;
  QToolButton* fOut = nullptr;
  QToolButton* fIn = nullptr;
};
