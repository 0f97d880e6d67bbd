// The developer's look at the widget set's buttons: each kind of tool button in its states
// (enabled, disabled, checked), for checking the theme by eye.
#pragma once

#include <QDialog>

class QVTestUIButtonsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit QVTestUIButtonsDialog(QWidget* parent = nullptr);
  ~QVTestUIButtonsDialog() override;
};
