// What every source browser of the import dialog is: a widget over a grid view in grid mode, its
// grid controller, the dialog it tells of changes and the source manager it reads; started on a
// source, shut down when the source goes.
#pragma once

#include <QWidget>

class BRImportSource;
class IBRImportDialogController;
class IBRImportSourceManager;
class IQVImportController;
class ZarvoBrowserController;
class ZarvoGraphicsView;

class BRImportGridView : public QWidget {
  Q_OBJECT

 public:
  // dialog: not owned; manager: one reference kept.
  BRImportGridView(IBRImportDialogController* dialog, IBRImportSourceManager* manager, QWidget* parent = nullptr);
  ~BRImportGridView() override;

  // Shows the source: 0 or the failing step's code (the dialog is handed it as well).
  virtual int startup(BRImportSource* source) = 0;
  virtual void shutdown() = 0;
  virtual void activate();
  virtual void deactivate();
  // The items offered, checked and imported before (0 without a source).
  virtual int keyCount() const = 0;
  virtual int selectImportCount() const = 0;
  virtual int importedBeforeCount() const = 0;
  // The cells' width is the view's width over this many columns (below 1: the default).
  virtual void setNumColumns(int columns) = 0;
  // Test tooling: each cell as "import: cell NAME X Y W H" and its check box as "import: checkbox
  // NAME X Y W H" (screen coordinates).
  virtual void traceCells() const = 0;

  ZarvoBrowserController* gridController() const { return fGridController; }
  // The grid controller as the dialog drives it (null without one, or when it is not one).
  IQVImportController* importController() const;
  ZarvoGraphicsView* graphicsView() const { return fView; }

 public slots:
  // The grid was filled: the dialog counts again and the first cell is selected.
  void onGridViewItemsInitialized();

 protected:
  ZarvoBrowserController* fGridController = nullptr;  // the subclass's
  IBRImportDialogController* fDialog;
  IBRImportSourceManager* fManager;  // one reference
  ZarvoGraphicsView* fView;
};
