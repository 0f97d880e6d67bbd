// The grid's side of file operations: a drop of files on the grid becomes a preset install, a
// preset import or a copy or move into the shown folder, and each operation's end keeps the grid's
// paths, keys and selection right. The browse module's delegate derives from it.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include "HMFileOpMsg.h"
#include "HMFileOpService.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"
#include "ZarvoFileOpMsg.h"

class IBRController;
class ZarvoBrowserController;

class HMGridControllerFileOpDelegate : public QObject, public HMFileOpServiceDelegate {
  Q_OBJECT

 public:
  // controller: the grid (borrowed); browse: the controller whose view is refreshed (may be null).
  explicit HMGridControllerFileOpDelegate(ZarvoBrowserController* controller, IBRController* browse = nullptr);
  ~HMGridControllerFileOpDelegate() override;

  // The virtual operations, in this order (the browse module's delegate overrides them).
  int order() const override { return 3; }
  // For a move: the item to select once the moved ones are gone; 0.
  int fileOperationBegin(HMFileOpMsg& msg) override;
  int fileOperationEnd(HMFileOpMsg& msg) override;
  // Dispatches on the command: 1, 2 copy/move; 3, 5 trash/delete; 4 restore; 6 new folder;
  // 7 rename; any other nothing.
  int fileOperationComplete(HMFileOpMsg& msg) override;
  virtual void onBrowserDropSignal(const ZarvoFileOpMsg& message);
  virtual int fileOperationEndCopyMove(HMFileOpMsg&) { return 0; }
  virtual int fileOperationCompleteRename(HMFileOpMsg& msg) { return fileOperationCompleteRenameImpl(msg, true); }
  virtual int fileOperationCompleteCreateFolder(HMFileOpMsg& msg);
  virtual int fileOperationCompleteCopyMove(HMFileOpMsg& msg);
  virtual int fileOperationCompleteRecycle(HMFileOpMsg& msg);
  virtual int fileOperationCompleteRestoreRecycle(HMFileOpMsg& msg);
  // Without the catalogue 1036; else the grid follows the item to its final path (a refresh in
  // 100 ms when refresh is set); 0.
  virtual int updatePath(const HMFileOpItem& item, bool refresh);

  // Each renamed photo's cell takes its new key; the grid laid out again when reinit is set.
  // The last rename's result (0 when there was none).
  int fileOperationCompleteRenameImpl(HMFileOpMsg& msg, bool reinit);
  // Connects the grid's drops to onBrowserDropSignal; deactivate disconnects them.
  void activate();
  void deactivate();
  // The first final path of the operation becomes the selection (cleared first when clear is set).
  void setSelectionForTransaction(HMFileOpMsg& msg, bool clear);
  // The first grid key after the moved block (display order), or an empty key when the moved
  // items were the last ones; clears the grid's selection.
  QVExploreKey findNextKey(HMFileOpMsg& msg);
  void updateViewImmediate(HMFileOpMsg& msg);

  ZarvoBrowserController* gridController() const { return mController; }
  // Whether the last drop handed a copy or move to the file-operation service (and it took it).
  bool dropStartedOperation() const { return mDropStarted; }
  QVExploreKey nextKey() const { return mNextKey; }
  QList<QVQtPath> pendingPresetFiles() const { return mPendingPresetFiles; }
  // Preset lists handed to the module manager, for tests.
  int presetImports = 0;

 public slots:
  // Hands the preset files of the last drop to the module manager.
  void onImportPresets();

 private:
  ZarvoBrowserController* mController;
  QList<QVQtPath> mPendingPresetFiles;
  QVExploreKey mNextKey;
  IBRController* mBrowse;
  QMetaObject::Connection mDropConnection;
  bool mDropStarted = false;
};
