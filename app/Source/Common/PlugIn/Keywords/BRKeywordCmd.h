// The keyword commands across the library: a keyword renamed, moved, deleted or a list imported,
// each one step of the browse history, run on a thread of its own under the progress window;
// undo gives every changed photo back its exact keywords and the catalogue's list its entries.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUndoCommand>

#include "QVExploreService.h"

class BRKeywordsPane;
class QWidget;
struct __QVProgress;

class BRKeywordCmd : public QUndoCommand {
 public:
  // The pane reloaded after each run (may be null); parent of the progress window.
  BRKeywordCmd(BRKeywordsPane* pane, QWidget* window, const QString& name);
  ~BRKeywordCmd() override;

  // Runs the command now (the first time) and reports its result: 0, 1007 or the catalogue's
  // code. A command that ran is pushed afterwards and its push does not run it again.
  int runFirst();
  void redo() override;
  void undo() override;

  int result() const { return fResult; }
  // The photos the last run changed.
  int changedPhotos() const { return int(fBefore.size()); }
  // Whether the last run changed the catalogue's list of keywords.
  bool listChanged() const { return fListChanged; }
  const QString& name() const { return fName; }

 protected:
  // The work on the command's thread: each catalogue call's lists handed to keep().
  virtual int work(QVExploreService* service, __QVProgress* progress) = 0;
  // What the pane shows after a run (redo) or an undo.
  virtual void showInPane(bool undone);
  // A changed photo's list before the run, the first one seen kept.
  void keep(const QVExploreService::KeywordLists& before);
  BRKeywordsPane* fPane;

 private:
  int run(bool undo);

  QWidget* fWindow;
  QString fName;
  QVExploreService* fService;
  QVExploreService::KeywordLists fBefore;
  QStringList fListBefore;
  QStringList fListAfter;
  bool fListChanged = false;
  bool fSkipRedo = false;
  int fResult = 0;
};

// Renames a keyword (and everything below it) to another path.
class BREditKeywordCmd : public BRKeywordCmd {
 public:
  BREditKeywordCmd(BRKeywordsPane* pane, QWidget* window, const QString& oldKeyword, const QString& newKeyword);

 protected:
  int work(QVExploreService* service, __QVProgress* progress) override;
  void showInPane(bool undone) override;

 private:
  QString fOld;
  QString fNew;
};

// Deletes keywords from every photo and from the catalogue's list.
class BRDeleteAllInstancesOfKeywordCmd : public BRKeywordCmd {
 public:
  BRDeleteAllInstancesOfKeywordCmd(BRKeywordsPane* pane, QWidget* window, const QStringList& keywords);

 protected:
  int work(QVExploreService* service, __QVProgress* progress) override;

 private:
  QStringList fKeywords;
};

// Moves keywords (each with everything below it) under a target keyword, or to the top level.
class BRUndoCmdMoveKeyword : public BRKeywordCmd {
 public:
  BRUndoCmdMoveKeyword(BRKeywordsPane* pane, QWidget* window, const QString& target, const QStringList& keywords);
  // The dragged keywords that move themselves: those below another dragged one move with it.
  static QStringList roots(const QStringList& keywords);

 protected:
  int work(QVExploreService* service, __QVProgress* progress) override;
  void showInPane(bool undone) override;

 private:
  QString fTarget;
  QStringList fKeywords;
  QStringList fMoved;  // the new paths of the last run's roots
};

// Adds a list's keywords to the catalogue; a keyword the catalogue holds in another form (letter
// case, spacing) is renamed to the list's form.
class BRUndoCmdImportKeywords : public BRKeywordCmd {
 public:
  BRUndoCmdImportKeywords(BRKeywordsPane* pane, QWidget* window, const QStringList& keywords);

 protected:
  int work(QVExploreService* service, __QVProgress* progress) override;

 private:
  QStringList fKeywords;
};
