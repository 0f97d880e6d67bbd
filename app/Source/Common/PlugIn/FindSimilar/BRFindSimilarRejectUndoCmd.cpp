// The find-similar reject: the browse's undoable metadata edit of the like/dislike flag, then the
// window's groups told which photos it took.
#include "BRFindSimilarRejectUndoCmd.h"

#include <QCoreApplication>

#include "BREditMetaDataMsg.h"
#include "BRFindSimilarDlg.h"
#include "BRUndoCmdEditMetaData.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"

namespace {

// The catalogue's like/dislike bits of a rejected photo.
constexpr int32_t kRejectedFlag = 2;

QString RejectText(const char* text) { return QCoreApplication::translate("BRFindSimilarRejectUndoCmd", text); }

// The photos among keys the catalogue holds with the rejected flag.
QList<QVExploreKey> RejectedNow(const QList<QVExploreKey>& keys) {
  QList<QVExploreKey> rejected;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return rejected;
  for (const QVExploreKey& key : keys) {
    QVExploreBaseItem* item = nullptr;
    // The flag is read back from the catalogue, so a photo that cannot be read does not count as
    // rejected.
    if (service->readCopy(key, 0, &item) == 0 && item) {
      // The mask 6 covers the bits 2 and 4, and only bit 2 alone matches: values of 4 or 6 under
      // the mask do not count.
      if (auto* media = dynamic_cast<QVExploreMediaItem*>(item); media && (media->userFlags() & 6) == kRejectedFlag)
        rejected.append(key);
    }
    // Released whether or not the item turned out to be a media item.
    if (item) item->Release();
  }
  return rejected;
}

}  // namespace

BRFindSimilarRejectUndoCmd::BRFindSimilarRejectUndoCmd(BRFindSimilarDlg* window, const QList<QVExploreKey>& keys)
    : fWindow(window),
      fKeys(keys),
      fEdit(std::make_unique<BRUndoCmdEditMetaData>(window ? window->controller() : nullptr, nullptr, keys,
                                                    BREditMetaDataMsg(BREditMetaDataTypeUserFlag, kRejectedFlag))) {
  // The edit's progress window takes its title from the edit.
  fEdit->setText(RejectText("Rejecting Photos"));
}

BRFindSimilarRejectUndoCmd::~BRFindSimilarRejectUndoCmd() = default;

void BRFindSimilarRejectUndoCmd::redo() {
  // The edit's own result does not say which photos were changed, so the catalogue is asked
  // afterwards and its answer decides what leaves the groups.
  fEdit->redo();
  fRejected = RejectedNow(fKeys);
  fResult = fEdit->result();
  // An edit that reports 0 while only 2 of 3 photos carry the flag becomes 1016. A failure the
  // edit reported itself is kept.
  if (fResult == 0 && fRejected.size() < fKeys.size()) fResult = 1016;
  if (fResult != 0 && fResult != 1007) QV_LOG_EVENT(fResult);
  // The window is a guarded pointer and may be gone by now; the catalogue edit stands either way.
  if (fWindow) fWindow->setPhotosResolved(fRejected, true);
  BRFindSimilarDlg::trace(QStringLiteral("resolve reject %1 %2").arg(fRejected.size()).arg(fResult));
  if (fResult != 0 && fResult != 1007)
    ZarvoMessageBox::warning(fWindow, RejectText("Cannot Mark Photos Rejected"),
                             RejectText("Sorry, an error occurred marking the photos rejected (%1). %2 of %3 photos were marked.")
                                 .arg(fResult)
                                 .arg(fRejected.size())
                                 .arg(fKeys.size()));
}

void BRFindSimilarRejectUndoCmd::undo() {
  fEdit->undo();
  const int rc = fEdit->result();
  // Only photos the last redo marked are looked at. One that still carries the flag after the undo
  // stays out of the groups, so with 3 rejected and 1 still flagged, 2 go back.
  const QList<QVExploreKey> still = RejectedNow(fRejected);
  QList<QVExploreKey> back;
  for (const QVExploreKey& key : fRejected)
    if (!still.contains(key)) back.append(key);
  if (fWindow) fWindow->setPhotosResolved(back, false);
  BRFindSimilarDlg::trace(QStringLiteral("undo reject %1 %2").arg(back.size()).arg(rc));
  if (rc != 0 && rc != 1007)
    ZarvoMessageBox::warning(fWindow, RejectText("Cannot Mark Photos Rejected"),
                             RejectText("Sorry, an error occurred taking the reject back (%1).").arg(rc));
}
