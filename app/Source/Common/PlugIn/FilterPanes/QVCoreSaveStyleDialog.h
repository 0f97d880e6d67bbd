// The dialog that names a new style of a filter pane: the name is refused when it is not a legal
// name or when the pane already has a user or a program style of that name (letter case aside).
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QVCoreStackPane;

class QVCoreSaveStyleDialog : public QDialog {
  Q_OBJECT

 public:
  QVCoreSaveStyleDialog(QWidget* parent, QVCoreStackPane* pane);
  ~QVCoreSaveStyleDialog() override;

  // The trimmed name typed in the dialog.
  QString getName() const;
  // Why a name cannot be saved (the text the dialog shows), empty when it can.
  QString refusal(const QString& name) const;

 public slots:
  // Accepts only a name the pane can save; otherwise shows why and stays open.
  void accept() override;

 private:
  QVCoreStackPane* fPane;
  QLineEdit* fName;
  QPushButton* fSave;
};
