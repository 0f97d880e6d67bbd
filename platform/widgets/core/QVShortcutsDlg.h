// The shortcut list: every action of the registered menus and every registered tool button with its
// key sequence, in the register's order; the dialog's place and size kept through the settings.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class IQVDialogSettings;
class QTreeWidget;

class QVShortcutsDlg : public QDialog {
  Q_OBJECT

 public:
  // One listed command: where it lives (a menu's title, or "Tools"), its name and its sequence
  // in the platform's text ("" when it has none).
  struct Row {
    QString group;
    QString name;
    QString sequence;
  };

  // settings is borrowed and may be null (nothing is restored or saved then).
  QVShortcutsDlg(IQVDialogSettings* settings, QWidget* parent = nullptr);
  ~QVShortcutsDlg() override;

  const QList<Row>& rows() const { return fRows; }

  // Saves the geometry, then closes.
  void done(int result) override;

 private:
  void fill();

  IQVDialogSettings* fSettings;
  QTreeWidget* fTree = nullptr;
  QList<Row> fRows;
};
