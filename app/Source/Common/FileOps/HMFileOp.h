// The file-operation engine: the groups of one operation handed in order to the step of its kind
// on a worker thread of its own under the application's progress window, Cancel honoured there.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

#include "HMFileOpItemGroup.h"
#include "QVExploreKey.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class HMFileOp : public QThread {
  Q_OBJECT

 public:
  // What is done to one group: 0, or the failure with its reason for the user. A step that fails
  // leaves its group as it found it (what it had done to the group undone).
  using Step = std::function<int(HMFileOpItemGroup& group, QString* reason)>;
  // command: the message's command (the window's title); stopAtFailure: the first failing group
  // ends the run (a copy or move), else the run goes on with the next.
  HMFileOp(int command, QList<HMFileOpItemGroup> groups, Step step, bool stopAtFailure);
  ~HMFileOp() override;

  // Run on the calling thread, without the progress window (a tool, or nothing to show).
  void setQuiet(bool quiet) { fQuiet = quiet; }
  // Runs the groups, on the calling thread (the user-interface thread unless quiet), which meanwhile
  // runs the progress window's modal loop. Cancel is honoured between groups: the groups done stay
  // done, the rest are not touched. 0 when every group went; 1007 cancelled; else the first failure.
  int apply();
  // The groups that went, in order (as the steps left them), and the reasons of those that did not.
  const QList<HMFileOpItemGroup>& processed() const { return fDone; }
  const QStringList& failures() const { return fFailures; }
  // The first failure's code (0 when none failed; a cancel is not a failure).
  int firstFailure() const { return fFirstFailure; }
  int numFilesProcessed() const { return fFiles; }
  // The progress window's title for the command ("" for those without one).
  static QString operationText(int command);
  // Tests: called on the thread that runs the steps after each group that went (its index in
  // the operation), e.g. to press Cancel; null: nothing.
  static void setAfterGroupForTesting(std::function<void(int)> hook);

  // The file operations' messages: text translated in their one context, and a failure's code
  // returned with its text in reason (when given) and logged unless it is 1007.
  static QString text(const char* source);
  static int fail(int rc, const QString& text, QString* reason, const char* file, int line);

  // What the copy and move steps share. The catalogue's key of what lies at path, looked up
  // before it moves (the catalogue finds a path through its volume, which it reads from the
  // disk); invalid when it holds nothing there or does not run.
  static QVExploreKey catalogueKey(const QString& path, bool folder);
  // The same for many paths (QVQtPath carries whether each is a folder) in one look-up, the keys in
  // their order.
  static QList<QVExploreKey> catalogueKeys(const QList<QVQtPath>& paths);
  // The catalogue's rows follow a move or rename of what had key to the new path to.
  static void catalogueFollows(const QVExploreKey& key, const QString& to, bool folder);
  // The rows of every item of groups that went elsewhere (exploreKey to finalPath) follow, in one
  // transaction. partWay: a slice of a run still going, told as "HMFileOp progress" so that the
  // views shown let the items go now (the run's service updates them itself at its end).
  static void catalogueFollowsAll(const QList<HMFileOpItemGroup>& groups, bool partWay = false);
  // Whether the item at from may go into the folder into under its own name or newName (in *to):
  // 0; or, with the reason for the user, 1016 it or the folder is gone, 1026 a folder into itself
  // or the name taken there, 1003 a tree the core cannot copy whole (a pipe, socket or device
  // below it; asked when copies, or for a move to another file system). *to == from: nothing to do.
  static int transferable(const QString& from, const QString& into, const QString& newName, bool copies, QString* to,
                          QString* reason);
  // Keep Both: the group's items (finalPath) given the first free names in into under one stem,
  // none of them taken there nor one of the sources; their names in *names. 0, or 1026 when none
  // is free.
  static int keepBoth(HMFileOpItemGroup& group, const QString& into, QStringList* names, QString* reason);
  // A hidden free name beside path, where a newcomer waits until what lies at path is gone.
  static QString arrivingPath(const QString& path);
  // Replace, once the newcomers wait beside their places (waiting[i] for items[i]): what lies at
  // the items' finalPaths into the Trash with its catalogue records (kept in group.replaced), then
  // the newcomers renamed into place by renames that never replace, each handed to placed once it
  // is there. 0; else the failure with its reason, *placing telling whether it came after what lay there had gone (before it, the
  // destination is as it was and the caller takes its newcomers back; after it, they stay beside
  // under their hidden names).
  static int replaceWithArrivals(HMFileOpItemGroup& group, const QStringList& waiting,
                                 const std::function<void(HMFileOpItem&)>& placed, bool* placing, QString* reason);

 protected:
  void run() override;

 private:
  int steps();

  const int fCommand;
  QList<HMFileOpItemGroup> fGroups;
  const Step fStep;
  const bool fStopAtFailure;
  bool fQuiet = false;
  // Set before the worker starts and read after it ended (the thread's start and its end order
  // them); the worker alone writes them while it runs.
  QVProgressRef fProgress = nullptr;
  int fHandle = 0;
  int fResult = 0;
  int fFirstFailure = 0;
  int fFiles = 0;
  QList<HMFileOpItemGroup> fDone;
  QStringList fFailures;
};
