// The dialog that deletes one of a filter pane's user styles: a list of them under
// " - Select Style to Delete - " and a warning that the deletion cannot be undone.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;
class QVCoreStackPane;

class QVCoreDeleteStyleDialog : public QDialog {
  Q_OBJECT

 public:
  QVCoreDeleteStyleDialog(QWidget* parent, QVCoreStackPane* pane);
  ~QVCoreDeleteStyleDialog() override;

  // The uuid of the style chosen (empty while none is).
  QString presetStyleID() const;
  // The list's combo box (the first item is the prompt).
  QComboBox* styles() const { return fStyles; }

 private:
  QComboBox* fStyles;
  QPushButton* fDelete;
};
