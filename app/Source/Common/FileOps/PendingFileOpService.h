// Stand-in: the file-operation service until it is built, and the two delegates the main window
// gives it. It keeps its delegates, does folder operations on disk and records the photo commands.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "HMFileOpMsg.h"
#include "QVExploreKey.h"

class HMFileOpServiceDelegate {
 public:
  virtual ~HMFileOpServiceDelegate() = default;
  // Its place among the service's delegates (lower first).
  virtual int order() const { return 0; }
  // An operation about to begin, its completion (status and what was done) and its end: each 0
  // or the delegate's failure (logged by the service; the operation goes on).
  virtual int fileOperationBegin(HMFileOpMsg&) { return 0; }
  virtual int fileOperationEnd(HMFileOpMsg&) { return 0; }
  virtual int fileOperationComplete(HMFileOpMsg&) { return 0; }
};
class HMServicesBridgeFileOpServiceDelegate : public HMFileOpServiceDelegate {
 public:
  HMServicesBridgeFileOpServiceDelegate();
};
class HMFileOpServiceDelegateShared : public HMFileOpServiceDelegate {
 public:
  HMFileOpServiceDelegateShared();
};
class HMFileOpService {
 public:
  static HMFileOpService* sharedInstance();
  // Keeps the delegate (not owned); the same one twice is kept once.
  void addDelegate(HMFileOpServiceDelegate* delegate);
  void removeDelegate(HMFileOpServiceDelegate* delegate);
  int delegateCount() const;
  // The delegates in their order (the same order twice: as added).
  QList<HMFileOpServiceDelegate*> delegates() const;

  // Folder operations on disk (PendingFileOpFolders.cpp), main thread. Nothing is ever
  // overwritten: a name taken in the destination refuses the operation. Each answers 0 or a code
  // with the reason in *outReason (for the user): 1006 a name refused, 1016 the folder is gone,
  // 1026 refused (the name is taken, a folder into itself or below itself), 1003 the system's
  // failure. The catalogue follows a rename or move of what it holds.
  // The delegates hear of a new folder and of a rename as of any other operation (begin, complete,
  // end), with context 1 when the sources pane started it; a name or folder refused before the
  // work starts tells them nothing.
  // A new folder in parent: name, or when empty the first free "untitled folder", "untitled
  // folder 2" ...; its path in *outPath.
  int createDir(const QString& parent, const QString& name, QString* outPath, QString* outReason, int context = 0);
  // Renames the folder: newName, or when empty the name the rename dialog asks for (cancelled:
  // 1007); the new path in *outPath.
  int rename(const QString& path, const QString& newName, QString* outPath, QString* outReason, int context = 0);
  // Moves or copies each folder or file into destination, in order; stops at the first failure
  // (what was done before it stays done). A move across file systems copies then removes the
  // source only after the whole copy succeeded.
  int moveSelection(const QStringList& paths, const QString& destination, QString* outReason);
  int copySelection(const QStringList& paths, const QString& destination, QString* outReason);
  // Pastes the clipboard's local files and folders into the folder target (copies; anything
  // not a local file is ignored): 0, 1007 with nothing to paste, else the copy's code.
  int pasteToTarget(const QString& target, QString* outReason = nullptr);
  // The service's own history of operations: nothing kept yet, so nothing to act on (counted).
  bool canUndo() const { return false; }
  bool canRedo() const { return false; }
  int undo() {
    ++undoCount;
    return 1007;
  }
  int redo() {
    ++redoCount;
    return 1007;
  }
  int undoCount = 0;
  int redoCount = 0;
  // Why a name cannot be a folder's (empty when it can).
  static QString nameProblem(const QString& name);

  // The photo commands of the browse context menu, until the service does them: each call is
  // recorded (what was asked, in order) and answers success; nothing on disk changes.
  // The rename entry's text and whether renaming the keys is possible.
  bool getMenuRenameStatus(const QList<QVExploreKey>& keys, QString& text);
  int renameItems(const QStringList& paths, const QString& newName);
  int recycleSelection(const QStringList& paths);
  int duplicateSelection(const QStringList& paths);
  // "<call> <argument>|<argument>..." per recorded call.
  QStringList recordedCalls;
  // The rename dialog's answer, for tests (null: the dialog): given the current name, the new
  // one (empty: cancelled).
  using NameAsker = std::function<QString(const QString&)>;
  static void setNameAskerForTesting(NameAsker asker);
};
