// The file-operation service: folders and photos (with their companions) made, renamed, moved,
// copied, duplicated and trashed on disk with the catalogue following, its one step of history.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "HMFileOpMsg.h"
#include "HMFileOpServiceDelegate.h"
#include "QVExploreKey.h"

class HMFileOpUndoCmd;
class HMFileOpService {
 public:
  static HMFileOpService* sharedInstance();
  // Keeps the delegate (not owned); the same one twice is kept once.
  void addDelegate(HMFileOpServiceDelegate* delegate);
  void removeDelegate(HMFileOpServiceDelegate* delegate);
  int delegateCount() const;
  // The delegates in their order (the same order twice: as added).
  QList<HMFileOpServiceDelegate*> delegates() const;

  // Folder operations on disk (HMFileOpServiceFolders.cpp), main thread. Nothing is ever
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
  // source only after the whole copy succeeded. A file goes with its companions (a raw's JPEG
  // twin, its XMP and settings sidecars). Before anything moves, each group one of whose names is
  // taken there is asked about (Keep Both, Replace where the destination has a Trash: what lies
  // there goes to it first; Don't Replace for folders; Stop: 1007, nothing done; "Apply to all"
  // with two or more names taken); a copy into the folder it lies in keeps both unasked. A copy or
  // move of files only is one step of the history (undo: moved back beside what took their
  // places, or the copies to the Trash unless changed since; what was replaced back at its place).
  int moveSelection(const QStringList& paths, const QString& destination, QString* outReason);
  int copySelection(const QStringList& paths, const QString& destination, QString* outReason);
  // A new folder name (empty: the first free "untitled folder" ...) in parent, and the items of
  // paths moved (transfer 1) or copied (2) into it as a copy or move would (transfer 0: none):
  // one step of the history, whose undo takes the items back and then the folder (removed when
  // still empty, else put in the Trash with what it holds). The folder's path in *outPath; 0 or
  // the first failure with its reason (what was done stays done and undoable).
  int addSubfolder(const QString& parent, const QString& name, const QStringList& paths, int transfer,
                   QString* outPath, QString* outReason);
  // Pastes the clipboard's local files and folders into the folder target (copies; anything
  // not a local file is ignored): 0, 1007 with nothing to paste, else the copy's code.
  int pasteToTarget(const QString& target, QString* outReason = nullptr);
  // The service's one step of history: the last photo operation (Trash, duplicate, rename), undone
  // and done again; any other operation that changes the disk drops it. operation: the number
  // the step had when it was done (0: whatever the last one is), so a browse history step that
  // stands for an older operation does nothing. undo and redo answer 0, 1007 with nothing to do,
  // or the failure, which is told to the user ("Undo Error") and clears the history.
  bool canUndo() const;
  bool canRedo() const;
  int undo(quint64 operation = 0);
  int redo(quint64 operation = 0);
  // The number of the last operation that changed the disk (a new one for each).
  quint64 lastOperation() const { return fOperation; }
  // The last operation's step handed to a caller that keeps a history of its own (the find-similar
  // window's steps, several of them undoable in turn): null when there is none or it is undone.
  // The service's own history is then empty.
  std::unique_ptr<HMFileOpUndoCmd> takeLastStep();
  // A step a caller holds, undone or done again as the service's own one is (what was part of it
  // first or after, the delegates told): 0, or the failure with its reason in *reason. Nothing is
  // shown to the user, and the service's own history stays as it is.
  int undoStep(HMFileOpUndoCmd& step, QString* reason, QStringList* renamed);
  int redoStep(HMFileOpUndoCmd& step, QString* reason, QStringList* notes);
  // Runs work as one operation the delegates hear of, in their order: before it (what is to be
  // done), once it completed (its status and what was done, which work leaves in msg) and at its
  // end. A success drops the history unless the operation keeps a step of its own.
  int announced(HMFileOpMsg& msg, const std::function<int(HMFileOpMsg&)>& work);
  // An operation without a step of its own changed the disk: the history goes (a new number).
  void dropHistory();
  // Calls forwarded to undo and redo (for tests).
  int undoCount = 0;
  int redoCount = 0;
  // Why a name cannot be a folder's (empty when it can).
  static QString nameProblem(const QString& name);

  // The photo commands of the browse menus, on disk, main thread; each photo goes with its
  // companions (HMFileUtils::groupOf) and each call is one step of the history. Kinds that are not
  // files, folders or links (a FIFO, a device) are refused before anything starts (1006), as are
  // names that are not legal ones. Each answers 0 (what could not be done is told), 1007 when the
  // user said no or nothing was asked, or the first failure with its reason told to the user.
  // The rename entry's text for the writable files and folders among keys ("Rename File...",
  // "Rename Folders...", "Rename Files..." for both kinds, "Rename..." for none) and whether it is
  // enabled: one file or folder, or two or more files without a folder ("Rename N Items...", the
  // batch rename dialog).
  bool getMenuRenameStatus(const QList<QVExploreKey>& keys, QString& text);
  // The selected files of a batch rename in the groups that share one number: each file alone,
  // except a raw with its selected JPEG twins (the raw first, wherever the twin stands), in the
  // selection's order.
  QList<QStringList> renameGroups(const QStringList& paths);
  // Renames several photos as one step of the history: each (path, new path) in its folder, the
  // companions not named (sidecars, a twin not selected) after their photo's new name, in two
  // phases so swapped names never collide; refused before anything moves when a name is illegal,
  // taken or given twice, a failure midway puts every file back. A file gone since its name was
  // made is told in lastReport and the others are renamed (1016 when none is left).
  int renameBatch(const QList<QPair<QString, QString>>& renames);
  // Renames one photo (paths: one path) to newName: the typed name with or without its extension;
  // a raw and its JPEG twin take one base name, each keeping its extension, and the sidecars
  // follow. A name taken on disk or in the catalogue is refused (1026).
  int renameItems(const QStringList& paths, const QString& newName);
  // Why renameItems would refuse newName for the one photo or folder at path ("" when it would
  // take it): an empty or illegal name, or one of the new names taken on disk or in the catalogue.
  QString renameProblem(const QString& path, const QString& newName);
  // After one question, the photos with their companions go to the Trash and leave the catalogue
  // (Undo puts them back with their records); where the volume has no Trash the question is the
  // permanent-delete one and nothing can be undone.
  // ask false: the caller has asked its own question already (the permanent-delete one where
  // canTrashAll answers false for the paths); nothing else changes.
  int recycleSelection(const QStringList& paths, bool ask = true);
  // Whether every file that would go with the photos at paths can go to a Trash.
  static bool canTrashAll(const QStringList& paths);
  // A copy of each photo with its companions beside it under a free name, catalogued with the
  // original's record.
  int duplicateSelection(const QStringList& paths);
  // The rename dialog's answer, for tests (null: the dialog): given the current name, the new
  // one (empty: cancelled).
  using NameAsker = std::function<QString(const QString&)>;
  static void setNameAskerForTesting(NameAsker asker);
  // The last step's report for tests: what the end of the operation told ("" when all went).
  QString lastReport;

  HMFileOpService();
  ~HMFileOpService();

 private:
  int transferred(const QStringList& paths, const QString& destination, bool copy, QString* outReason);
  int undoOne(HMFileOpUndoCmd& step, QString* reason, QStringList* renamed);
  int redoOne(HMFileOpUndoCmd& step, QString* reason, QStringList* notes);
  // A finished operation: a new number; its step kept when given, else the history dropped.
  void finished(std::unique_ptr<HMFileOpUndoCmd> step);
  std::unique_ptr<HMFileOpUndoCmd> fStep;
  bool fUndone = false;
  // Set while a photo operation, its undo or redo runs (announced keeps the history).
  bool fKeepHistory = false;
  quint64 fOperation = 0;
};