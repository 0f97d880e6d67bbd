// The effects column's "LUT" pane: a colour table of the LUTs extras chosen by category and name
// (a table that cannot be read is refused with a line on the pane), its contrast and saturation.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneColorTable;
}

class QVCoreStackPaneColorTable : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: contrast, saturation and the style row; the pane binds its combos itself.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneColorTable(QWidget* parent = nullptr);
  ~QVCoreStackPaneColorTable() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;

  // The line under the combos: why the last choice was refused, or why the stored table is not
  // drawn; empty while all is well.
  QString message() const;

 private slots:
  void colorTableAssetsChanged();
  void colorTableAssetsDlgClosed();

 private:
  void onCategoryActivated(int index);
  void onTableActivated(int index);
  void onImportClicked();
  // The LUT combo filled with the tables of a category and side (each entry's text and data the
  // table's name).
  void fillTables(const QString& category, bool user);
  // Makes category, name and side the bundle's table, one undo step named by history and the
  // table; a table that cannot be read is refused (no step, the bundle's table kept, the reason
  // on the pane). True when taken.
  bool choose(const QString& category, const QString& name, bool user, const QString& history);
  void showMessage(const QString& text);
  QVCoreStackItem* filter() const;

  Ui::QVCoreStackPaneColorTable* mUi = nullptr;
  bool mRegistered = false;
};
