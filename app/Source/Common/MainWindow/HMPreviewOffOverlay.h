// The rounded "Preview Off" pill the main window lays over the photo viewer while its preview
// button has the edits switched off; it keeps itself centred near the viewer's lower edge.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "HMEmitterTypes.h"

class QVCoreViewController;
class Ui_HMPreviewOffOverlay;

class HMPreviewOffOverlay : public QWidget {
  Q_OBJECT

 public:
  // The pill's lower edge stays this far above the viewer's.
  static constexpr int kBottomGap = 100;

  // A child of the controller's viewer widget (of the window without one), hidden until shown.
  HMPreviewOffOverlay(QWidget* mainWindow, QVCoreViewController* controller);
  ~HMPreviewOffOverlay() override;

  void setVisible(bool visible) override;
  bool visibleFlag() const { return fVisible; }
  QString text() const;
  uint32_t displayMode() const { return uint32_t(fDisplayMode); }
  // The controller it was made with; null once that is gone.
  QVCoreViewController* controller() const;
  void updatePosition();
  // The viewer widget's size and its rectangle where the pill's parent sees it (empty or
  // invalid without a controller or viewer).
  QSize previewWidgetSize() const;
  QRect previewWidgetGeometry() const;

 public slots:
  void updateDisplayMode(QVPreviewDisplayMode mode);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* viewerWidget() const;
  void moveToCenterBottomPos();

  std::unique_ptr<Ui_HMPreviewOffOverlay> fUi;
  QPointer<QWidget> fMainWindow;
  QPointer<QObject> fController;
  QPointer<QWidget> fViewer;
  QVPreviewDisplayMode fDisplayMode = kQVPreviewDisplaySingle;
  bool fVisible = false;
};
