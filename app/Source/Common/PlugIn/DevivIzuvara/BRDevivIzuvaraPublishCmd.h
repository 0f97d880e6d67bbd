// Publishing one catalogue folder or album to the sync account, or taking it back, on a worker
// thread under a progress window, with the check that an album's name is not published twice.
#pragma once

#include <QString>

class QVDevivIzuvara;
class QVExploreService;
class QWidget;

class BRDevivIzuvaraPublishCmd {
 public:
  // Over the process's catalogue and sync service unless given others; policy 1 syncs
  // previews, 2 the original files.
  explicit BRDevivIzuvaraPublishCmd(const QString& guid, int policy = 1, QVExploreService* explore = nullptr,
                                    QVDevivIzuvara* engine = nullptr);
  // Before publishing, on the user-interface thread: 0 for a folder or an album whose name no
  // published album has (letter case counts); 1057 after the "Duplicate Album Name" warning over
  // parent; a catalogue or service error as it came.
  int preflight(QWidget* parent);
  // Publishes (true) or unpublishes (false) under "Publish to %1" / "Unpublish" over parent:
  // the service's result; 0 without a call for an item that is no folder or album, or is gone.
  int execute(bool publish, QWidget* parent);
  // The worker's body, on the calling thread.
  int publishSync(bool publish);

 private:
  QString fGuid;
  int fPolicy;
  QVExploreService* fExplore;
  QVDevivIzuvara* fEngine;
};
