// The pane of the effects' empty placeholder bundle (and the stand-in of the pane kinds still to
// come): the pane header over an empty body, to delete the slot or fill it with a filter.
#pragma once

#include "QVCoreStackPane.h"

class QFormLayout;

class QVCoreStackPaneEmpty : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: nothing is bound.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneEmpty(QWidget* parent = nullptr);
  ~QVCoreStackPaneEmpty() override;

  void activate() override;
  int initialize(_QVCoreStackPaneParams& params) override;
  bool hasBlendingOptionsButton() const override { return false; }
  bool hasResetButton() const override { return false; }

 private:
  QFormLayout* fFormLayout;
};
