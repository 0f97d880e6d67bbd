// The edit controller's layers from catalogue photos (dropped on the layers panel): their files
// added as layers in one step, after a question when five photos or more come at once.
#include <QCoreApplication>
#include <QMessageBox>

#include "KTZHost.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "QVExploreService.h"
#include "QVQtPath.h"
#include "ZarvoMessageBox.h"

namespace {
// From this many photos on, the insertion is asked for first.
constexpr int kAskFrom = 5;
QString DropsTr(const char* text) { return QCoreApplication::translate("PCController", text); }
}  // namespace

int PCController::insertLayersFromKeys(int index, const QList<QVExploreKey>& keys) {
  if (keys.isEmpty() || !canAddNewLayer()) return 1026;
  if (keys.size() >= kAskFrom) {
    ZarvoMessageBox box(DropsTr("Inserting layers"),
                        DropsTr("You are trying to insert %1 files as layers are you sure?").arg(keys.size()),
                        fHost ? fHost->hostWindow() : nullptr);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    if (box.exec() != QMessageBox::Ok) return 1007;
  }
  QStringList paths;
  for (const QVExploreKey& key : keys) {
    QVQtPath path;
    // A key the catalogue no longer knows is passed over (logged); the others still come in.
    if (int err = QVExploreService::sharedInstance()->pathFromKey(key, &path)) {
      PC_LOG_FAILURE(err);
      continue;
    }
    paths << path.path();
  }
  if (paths.isEmpty()) return 1026;
  return insertLayerFiles(index, paths);
}
