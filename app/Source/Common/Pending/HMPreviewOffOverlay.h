// Stand-in of the "Preview Off" overlay until the browse module's shell lands: a label over the
// viewer that says the preview shows the photo without its edits, told the display mode.
#pragma once

#include <QLabel>
#include <QPointer>

#include <cstdint>

class QVCoreViewController;

class HMPreviewOffOverlay : public QLabel {
  Q_OBJECT

 public:
  // Hidden until shown; the controller is the one the preview is drawn with (may be null).
  HMPreviewOffOverlay(QWidget* parent, QVCoreViewController* controller);
  ~HMPreviewOffOverlay() override;

  void updateDisplayMode(uint32_t mode) { fDisplayMode = mode; }
  uint32_t displayMode() const { return fDisplayMode; }
  // The controller it was made with; null once that is gone.
  QVCoreViewController* controller() const;

 private:
  QPointer<QObject> fController;
  uint32_t fDisplayMode = 0;
};
