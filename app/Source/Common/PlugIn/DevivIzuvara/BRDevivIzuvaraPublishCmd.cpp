// Publishing a folder or album to the sync account: the duplicate-name check, then the call on a worker.
#include "BRDevivIzuvaraPublishCmd.h"

#include <QCoreApplication>
#include <QStringList>

#include "HMThreadedProgressCmd.h"
#include "QVCoreTypes.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"

namespace {
QString PublishCmdText(const char* text) { return QCoreApplication::translate("BRDevivIzuvaraPublishCmd", text); }

// Hands the code back unchanged, so a return can wrap it. The caller passes its own __LINE__,
// which makes the log entry point at the failing step and not at this helper. A cancelled call
// goes back to the caller without a log entry.
int PublishCmdLogged(int rc, int line) {
  if (rc != 0 && rc != kQVResultCancelled) QVLogEvent(rc, __FILE__, line);
  return rc;
}
}  // namespace

// A null service or engine falls back to the process's shared instance. That instance may be null
// as well, which is why preflight and publishSync both test the two pointers first and return
// 1063.
BRDevivIzuvaraPublishCmd::BRDevivIzuvaraPublishCmd(const QString& guid, int policy, QVExploreService* explore,
                                                   QVDevivIzuvara* engine)
    : fGuid(guid),
      fPolicy(policy),
      fExplore(explore ? explore : QVExploreService::sharedInstance()),
      fEngine(engine ? engine : QVDevivIzuvara::sharedInstance()) {}

int BRDevivIzuvaraPublishCmd::preflight(QWidget* parent) {
  if (!fExplore || !fEngine) return 1063;
  QVExploreBaseItem* raw = nullptr;
  int rc = fExplore->readCopy(fGuid, 0, &raw);
  QVRef<QVExploreBaseItem> item(raw);
  if (rc != 0) return PublishCmdLogged(rc, __LINE__);
  // Names are compared for albums alone. A folder passes, and so does an item that is gone, for
  // which publishSync then makes no call.
  if (!item || item->type() != kExploreItemAlbum) return 0;
  QStringList published;
  if ((rc = fEngine->getPublishedAlbums(published)) != 0) return PublishCmdLogged(rc, __LINE__);
  for (const QString& guid : published) {
    // An album that is published already stands in this list itself. Without the skip it would
    // match its own name, and publishing it again would end in 1057.
    if (guid == fGuid) continue;
    QVExploreBaseItem* other = nullptr;
    rc = fExplore->readCopy(guid, 0, &other);
    QVRef<QVExploreBaseItem> held(other);
    // One published album that cannot be read ends the check with its code, while a read that
    // succeeds without an item is passed over below.
    if (rc != 0) return PublishCmdLogged(rc, __LINE__);
    if (held && held->name() == item->name()) {
      ZarvoMessageBox::warning(parent, PublishCmdText("Duplicate Album Name"),
                               PublishCmdText("This album cannot be published because there is already an album "
                                              "with that name."));
      return 1057;
    }
  }
  return 0;
}

// Does not run preflight, so a caller that wants the duplicate-name check has to call it first.
// The worker's function holds this object by pointer, so the object has to outlive the run.
int BRDevivIzuvaraPublishCmd::execute(bool publish, QWidget* parent) {
  const QString title = publish ? PublishCmdText("Publish to %1").arg(QString::fromUtf8(QVDevivIzuvara::kMarketingName))
                                : PublishCmdText("Unpublish");
  HMThreadedProgressCmd command;
  return command.execute(title, true, [this, publish](__QVProgress*) { return publishSync(publish); }, parent);
}

int BRDevivIzuvaraPublishCmd::publishSync(bool publish) {
  if (!fExplore || !fEngine) return 1063;
  QVExploreBaseItem* raw = nullptr;
  int rc = fExplore->readCopy(fGuid, 0, &raw);
  QVRef<QVExploreBaseItem> item(raw);
  if (rc != 0) return PublishCmdLogged(rc, __LINE__);
  if (!item || (item->type() != kExploreItemFolder && item->type() != kExploreItemAlbum)) return 0;
  // The policy matters only when publishing; taking an item back needs just its GUID.
  rc = publish ? fEngine->publish(fGuid, fPolicy) : fEngine->unpublish(fGuid);
  return PublishCmdLogged(rc, __LINE__);
}
