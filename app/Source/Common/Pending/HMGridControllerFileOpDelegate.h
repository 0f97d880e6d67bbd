// Stand-in of the grid's file-operation delegate until the grid's strips are built: the slots of
// the file-operation service's calls, each with nothing to act on, and the dispatch of a
// completion by command.
#pragma once

#include <QObject>

#include "HMFileOpMsg.h"
#include "PendingStartupStubs.h"

// Routes a file operation's message to a handler chosen by its command number. The handlers do no
// work and answer fixed codes, but they are virtual, so a subclass can replace one and keep the
// dispatch.
class ZarvoBrowserController;

class HMGridControllerFileOpDelegate : public QObject, public HMFileOpServiceDelegate {
 public:
  // Stores the pointer without taking ownership; the delegate never deletes the grid.
  explicit HMGridControllerFileOpDelegate(ZarvoBrowserController* controller) : fGrid(controller) {}
  virtual int order() const { return 3; }
  virtual int fileOperationBegin(HMFileOpMsg&) { return 1007; }
  // Only command 1 has work at this stage; command 2 gets 0 here although both share a completion
  // handler.
  virtual int fileOperationEnd(HMFileOpMsg& msg) { return msg.command == 1 ? fileOperationEndCopyMove(msg) : 0; }
  int fileOperationComplete(HMFileOpMsg& msg) {
    // Commands 1 and 2 share one handler, as do 3 and 5. An unlisted command such as 8 answers 0,
    // whereas the handlers here answer 1007.
    switch (msg.command) {
      case 1:
      case 2:
        return fileOperationCompleteCopyMove(msg);
      case 3:
      case 5:
        return fileOperationCompleteRecycle(msg);
      case 4:
        return fileOperationCompleteRestoreRecycle(msg);
      case 6:
        return fileOperationCompleteCreateFolder(msg);
      case 7:
        return fileOperationCompleteRename(msg);
      default:
        return 0;
    }
  }
  virtual int fileOperationEndCopyMove(HMFileOpMsg&) { return 0; }
  // Passes the message on with the flag fixed to true; a subclass can call the Impl directly to
  // choose false.
  virtual int fileOperationCompleteRename(HMFileOpMsg& msg) { return fileOperationCompleteRenameImpl(msg, true); }
  virtual int fileOperationCompleteCreateFolder(HMFileOpMsg&) { return 1007; }
  virtual int fileOperationCompleteCopyMove(HMFileOpMsg&) { return 1007; }
  virtual int fileOperationCompleteRecycle(HMFileOpMsg&) { return 1007; }
  virtual int fileOperationCompleteRestoreRecycle(HMFileOpMsg&) { return 1007; }
  virtual int updatePath(const HMFileOpItem&, bool) { return 1007; }
  int fileOperationCompleteRenameImpl(HMFileOpMsg&, bool) { return 1007; }
  void activate() {}
  void deactivate() {}
  ZarvoBrowserController* gridController() const { return fGrid; }

 private:
  ZarvoBrowserController* fGrid;
};
