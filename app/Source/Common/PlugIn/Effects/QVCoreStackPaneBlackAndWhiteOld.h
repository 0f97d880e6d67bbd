// The earlier "Black & White" pane, which no column registers (it is made directly): six colour
// responses with an automatic setting and a dropper dragged on the photo, the colour filter styles
// and the film grain, over a black and white bundle (its colour response filter first).
#pragma once

#include <QPointF>

#include <array>

#include "QVCoreStackPane.h"

class QVCoreStackItem;
class QVCoreStackCmdBundleChange;

namespace Ui {
class QVCoreStackPaneBlackAndWhiteOld;
}

class QVCoreStackPaneBlackAndWhiteOld : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the six colour responses, the style row and the film grain.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneBlackAndWhiteOld(QWidget* parent = nullptr);
  ~QVCoreStackPaneBlackAndWhiteOld() override;

  // The film list filled (once), then the control table bound.
  int initialize(_QVCoreStackPaneParams& params) override;
  // The base's reload, then Auto checked as the bundle's automatic setting is.
  int reload() override;

 protected:
  // A response moved away from the automatic ones it wrote switches the automatic setting off.
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;

 private slots:
  // Auto checked: the responses saved and the automatic ones of the photo set (the stack's
  // computeAutoColorResponse; with nothing decoded to read it stays off); unchecked: the saved ones
  // put back. One step either way.
  void onAutoButtonClicked();
  // The dropper checked begins the magic dropper's session; unchecked ends it.
  void onTargetBrightnessButtonClicked();
  // A drag step on a colour band: that band's response moved by the drag, the first step opening
  // the one step of the drag; band -1 (no colour) does nothing.
  void targetBrightnessChangingSlot(QPointF current, int band, QPointF anchor);
  // The release: the drag's step pushed and the session ended.
  void targetBrightnessChangedSlot(int band);
  // The session's end: the dropper unchecked, its connections dropped.
  void clearTargetBrightnessButton();

 private:
  QVCoreStackItem* responses() const;
  bool autoOn() const;

  Ui::QVCoreStackPaneBlackAndWhiteOld* mUi = nullptr;
  QVCoreStackCmdBundleChange* mTargetPending = nullptr;
  // The responses before Auto was switched on, put back when it is switched off.
  bool mSaved = false;
  std::array<float, 6> mSavedResponses{};
  // The automatic responses it wrote, while Auto is on from this pane.
  bool mHasReference = false;
  std::array<float, 6> mReference{};
};
