// One catalogue search run on a thread of its own while the application's progress window
// ("Searching", no Cancel) runs its modal loop; the result handed back as if the call had been
// synchronous. Whoever calls it from inside that loop must not start another (BRGridController).
#pragma once

#include <QThread>

#include <functional>
#include <mutex>

class QVExploreResultView;
class QVExploreSearchNode;
class QVExploreSortParams;

class BRSearchAdvancedCmd : public QThread {
  Q_OBJECT

 public:
  // Stopped between the search's steps when it answers true (asked on the command's thread).
  using Stop = std::function<bool()>;

  BRSearchAdvancedCmd();
  ~BRSearchAdvancedCmd() override;

  // On the user-interface thread: the search of node in sort's order under the progress window,
  // waited for. view: the result with one reference for the caller, or null. session: the
  // catalogue's session to search in (may be null). 0; 1007 once stop answered true; 1063
  // without a catalogue; the catalogue's code. A command runs one search.
  int searchAdvanced(QVExploreSearchNode* node, const QVExploreSortParams& sort, QVExploreResultView*& view,
                     void* session, const Stop& stop = {});
  // The search itself, on any thread: the stages "Loading from %1" (when the node names the
  // places it searches) and "Searching..." on the progress window's current run.
  static int searchAdvancedSelf(QVExploreSearchNode* node, const QVExploreSortParams& sort,
                                QVExploreResultView*& view, void* session, const Stop& stop);

  // Test tooling: run on the command's thread just before each search (null: nothing).
  static void setBeforeSearchForTesting(std::function<void()> hook);

 protected:
  void run() override;

 private:
  std::mutex fLock;  // orders the thread's writes before searchAdvanced's return for every reader
  QVExploreSearchNode* fNode = nullptr;
  QVExploreSortParams* fSort = nullptr;  // a copy of the caller's, one reference
  QVExploreResultView* fView = nullptr;  // guarded by fLock
  void* fSession = nullptr;
  Stop fStop;
  int fResult = 0;  // guarded by fLock
  int fProgressHandle = 0;
};
