// The effects column's "Sharpening" pane: one of three sharpenings (high pass, progressive,
// unsharp mask) chosen by its type list, the sliders of that kind alone, and the protection of
// shadows, highlights and skin that every kind keeps, with its styles.
#pragma once

#include "QVCoreStackPane.h"

class QShowEvent;

namespace Ui {
class QVCoreStackPaneSharpening;
}

class QVCoreStackPaneSharpening : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The type list's entries, each the kind whose filter it switches on.
  enum SharpenTypeIndex { kHighPass = 0, kProgressive = 1, kUnsharpMask = 2 };

  // The control table: the keys of the three filters, the protect colours and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneSharpening(QWidget* parent = nullptr);
  ~QVCoreStackPaneSharpening() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  // The framework's reload, then (while shown) a queued show event that brings the type list and
  // the groups up to date with the bundle.
  int reload() override;
  bool hasBlendingOptionsButton() const override { return false; }

 public slots:
  // A type chosen in the list: its filter alone switched on, one step.
  void onTypeComboBoxCurrentIndexChanged(int index);

 protected:
  void showEvent(QShowEvent* event) override;

  Ui::QVCoreStackPaneSharpening* mUi = nullptr;  // reached by the panes made from this one

 private:
  void updatePane();
  SharpenTypeIndex getSharpeningTypeIndex(QVCoreStackBundle* bundle) const;
  void updateTypeComboBox(SharpenTypeIndex index);
  void showHideControls(SharpenTypeIndex index);
};
