// Stand-in of the "Preview Off" overlay.
#include "HMPreviewOffOverlay.h"

#include "QVCoreViewController.h"

// A centred text label that starts hidden and lets mouse events pass through to what lies beneath
// it.
HMPreviewOffOverlay::HMPreviewOffOverlay(QWidget* parent, QVCoreViewController* controller)
    : QLabel(parent), fController(controller) {
  setObjectName(QStringLiteral("HMPreviewOffOverlay"));
  setText(tr("Preview Off"));
  setAlignment(Qt::AlignCenter);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

HMPreviewOffOverlay::~HMPreviewOffOverlay() = default;

QVCoreViewController* HMPreviewOffOverlay::controller() const {
  // The cast gives null when the held pointer is null or its object is of another class.
  return qobject_cast<QVCoreViewController*>(fController.data());
}
