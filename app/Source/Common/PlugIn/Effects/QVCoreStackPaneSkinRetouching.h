// The effects column's "Skin Retouching" pane: blemishes, smoothing, shine and evenness of the skin
// of a picked colour (its well or the dropper on the photo) within a range of it; while the range
// is pressed or its field has the keys (until it settles), the photo shows which skin it takes.
#pragma once

#include "QVCoreStackPaneColorWells.h"

namespace Ui {
class QVCoreStackPaneSkinRetouching;
}

class QVCoreStackPaneSkinRetouching : public QVCoreStackPaneColorWells {
  Q_OBJECT

 public:
  // The control table: the four amounts and the range.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneSkinRetouching(QWidget* parent = nullptr);
  ~QVCoreStackPaneSkinRetouching() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  // The range's edit field: the keys in it show the skin mask, their leaving ends it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  // No state recorded before a change holds the skin mask view switched on.
  void createInfoUndo(CFDictionaryRef& outInfo) override;

 private:
  // The skin mask view on or off, outside any undo step, the photo rendered again.
  void showSkin(bool on);

  Ui::QVCoreStackPaneSkinRetouching* mUi = nullptr;
};
