// The browse sync action: the selected catalogue items made sync roots of this device and
// queued with the sync service on a worker thread, under a progress window.
#pragma once

#include <QString>
#include <QStringList>

class QVDevivIzuvara;
class QVExploreService;
class QWidget;

class BRDevivIzuvaraSyncCmd {
 public:
  // Over the process's catalogue and sync service unless given others.
  explicit BRDevivIzuvaraSyncCmd(QVExploreService* explore = nullptr, QVDevivIzuvara* engine = nullptr);
  // Queues each item of guids in order under "Sync to %1" over parent; the first failure
  // stops the run (the items before it stay queued) and is returned; 0 for none.
  int execute(const QStringList& guids, QWidget* parent);
  // The worker's body, on the calling thread: each item read, marked as this device's synced
  // root and stored (an item gone from the catalogue is passed over), then queued by its type (folders and albums as containers; photos with
  // preview and original, versions with the preview, videos as they are); other types are left.
  int syncAll(const QStringList& guids);

 private:
  QVExploreService* fExplore;
  QVDevivIzuvara* fEngine;
};
