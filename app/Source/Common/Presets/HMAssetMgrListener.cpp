// The extras' changes handed to the sync service.
#include "HMAssetMgrListener.h"

#include <QDir>
#include <QFileInfo>

#include "KTZAssetPath.h"
#include "QVDevivIzuvara.h"
#include "QVLog.h"

namespace {
// Results 0 and 1007 pass silently; others are logged with the caller's line, which tells a failed
// store from a failed delete.
void Logged(int result, int line) {
  if (result != 0 && result != 1007) QVLogUTF8("HMAssetMgrListener: the sync service answered %d (line %d)", result, line);
}
}  // namespace

// A small type and its full partner share one asset type: 5 and 6 both give 6.
int32_t HMAssetMgrListener::assetTypeForSupportType(int32_t type) {
  switch (type) {
    case 5:
    case 6:
      return 6;
    case 7:
    case 8:
      return 7;
    case 9:
      return 8;
    case 20:
      return 10;
    case 21:
      return 9;
    case 22:
      return 16;
    case 23:
    case 24:
      return 12;
    case 25:
    case 26:
      return 17;
    default:
      return 0;
  }
}

bool HMAssetMgrListener::isSmallSupportType(int32_t type) { return type == 5 || type == 7 || type == 23 || type == 25; }

QString HMAssetMgrListener::categoryOf(const QString& path, int32_t type) {
  const QFileInfo file(path);
  const QFileInfo folder(file.absolutePath());
  // For type 5, "Foo/Small/a.png" gives "Foo": the file's folder is skipped and the one above it
  // named.
  if (isSmallSupportType(type)) return QFileInfo(folder.absolutePath()).fileName();
  const QString kind = KTZAssetPath::kindFolderForType(type);
  // In a kind's own folder an extra has no category; any folder of another kind is one.
  return !kind.isEmpty() && folder.fileName() == kind ? QString() : folder.fileName();
}

void HMAssetMgrListener::message(const std::vector<_KTZAssetMessage>& messages) {
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  // Nothing leaves the machine unless the service runs and the user syncs extras.
  if (!sync || !sync->isSyncActive() || !sync->syncsExtras()) return;
  for (const _KTZAssetMessage& message : messages) {
    _QVDevivIzuvaraExtraParams params;
    params.path = message.path;
    params.supportType = message.supportType;
    params.assetType = assetTypeForSupportType(message.supportType);
    // Location 2 marks the user's extras, 1 the others.
    params.location = message.userExtras ? 2 : 1;
    if (message.kind == _KTZAssetMessage::kExtraAdded) {
      const QString path = message.path.path();
      params.category = categoryOf(path, message.supportType);
      // Type 9 is stored without a search for a small file. For the rest, "Foo/a.png" is paired
      // with "Foo/Small/a.png" if that file exists; otherwise the small fields keep their
      // defaults.
      if (message.supportType != 9) {
        const QFileInfo file(path);
        const QString small = QDir(file.absolutePath()).filePath(QStringLiteral("Small/") + file.fileName());
        if (QFileInfo(small).isFile()) {
          params.smallPath = QVQtPath(small);
          params.smallSupportType = KTZAssetPath::smallTypeForType(message.supportType);
        }
      }
      // A failure is logged and the loop goes on, so one bad extra does not hold up the batch.
      Logged(sync->storeExtra(params), __LINE__);
    } else if (message.kind == _KTZAssetMessage::kExtraRemoved) {
      // A removal sets the small type without looking on disk, as the files may already be gone,
      // and fills in no category.
      params.smallSupportType = KTZAssetPath::smallTypeForType(message.supportType);
      Logged(sync->deleteExtra(params), __LINE__);
    }
    // Categories added or removed are not the service's to keep here.
  }
}
