// The catalogued folders' maintenance commands: missing folders found and handed to their dialog,
// folders held twice listed in the log, and the keys a copy into the catalogue keeps.
#include "BRCatalogMaintenance.h"

#include <QCoreApplication>

#include <map>

#include "CBaseCore.h"
#include "HMMissingFoldersDlg.h"
#include "HMRestore.h"
#include "HMThreadedProgressCmd.h"
#include "QVExploreBaseItem.h"
#include "QVExploreFolder.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"

// Checks catalogued folders for ones gone from disk or held twice, and sorts out which keys may be
// copied into the catalogue. Both user commands do their catalogue work inside
// HMThreadedProgressCmd::execute. The missing-folder search fills a local list captured by
// reference, so the code relies on that work having ended when execute returns. Folders and items
// come back with a reference that is released here after last use. Without a service the
// missing-folder command still logs and returns 0.
int BRCatalogMaintenance::onResolveMissingFolders(QVExploreService* service, QWidget* parent) {
  QList<QVExploreFolder*> missing;
  if (service) {
    HMThreadedProgressCmd command;
    command.execute(QStringLiteral("macOS 10.15 Upgrade"), true,
                    [service, &missing](__QVProgress* progress) { return HMRestore::findMissing(service, progress, missing); },
                    parent);
  }
  QVLogUTF8("User activated Resolve Missing Folders. Found %d missing folders.", int(missing.size()));
  if (!missing.isEmpty()) {
    HMMissingFoldersDlg dialog(parent);
    dialog.run(service, true, missing);
  }
  // Must stay after the dialog, which works on these same pointers. The list itself is not
  // emptied, so the size returned below is still the number found.
  for (QVExploreFolder* folder : missing) folder->Release();
  return int(missing.size());
}

int BRCatalogMaintenance::resolveDuplicateFoldersImpl(QVExploreService* service) {
  if (!service) return 1063;
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  node->leftParams().setTypes({kExploreItemFolder}, 1);
  QVExploreResultView* found = nullptr;
  const int rc = service->searchAdvancedSync(node.get(), nullptr, &found);
  // Takes hold of the result before rc is looked at, so the early return below also releases a
  // view that came with an error.
  QVRef<QVExploreResultView> view(found);
  if (rc != 0) {
    // 1007 goes back to the caller like the other codes, but without a log entry.
    if (rc != 1007) QV_LOG_EVENT(rc);
    return rc;
  }
  std::map<QString, int> byPath;
  const int count = view ? view->count() : 0;
  for (int i = 0; i < count; ++i) {
    QVExploreBaseItem* item = nullptr;
    // An item that cannot be read is skipped, so it does not count towards a duplicate.
    if (service->readCopy(view->keyAt(i), 64, &item) != 0 || !item) continue;
    ++byPath[item->path().path()];
    item->Release();
  }
  // Three items at /A and one at /B give the counts 3 and 1, so one line is logged, for /A.
  for (const auto& [path, items] : byPath)
    if (items >= 2) QVLogUTF8("Detected duplicate object for %s.\n", path.toUtf8().constData());
  return 0;
}

void BRCatalogMaintenance::onResolveDuplicateFolders(QVExploreService* service, QWidget* parent) {
  HMThreadedProgressCmd command;
  command.execute(QStringLiteral("ResolveDuplicateFolders"), true,
                  [service](__QVProgress*) { return resolveDuplicateFoldersImpl(service); }, parent);
}

QList<QVExploreKey> BRCatalogMaintenance::filterKeysForCopyToCatalog(QVExploreService* service,
                                                                     const QList<QVExploreKey>& keys) {
  QList<QVExploreKey> kept;
  if (!service) return kept;
  for (const QVExploreKey& key : keys) {
    if (key.origin() == 2) {
      QVExploreBaseItem* item = nullptr;
      // A key whose item cannot be read is kept: only a successful read can drop it.
      if (service->readCopy(key, 64, &item) == 0 && item) {
        const int type = item->type();
        item->Release();
        if (type == kExploreItemFolder || type == kExploreItemAlbum) continue;
      }
    }
    kept << key;
  }
  return kept;
}
