// The background job of one publish request: each photo rendered with its edits (fitted to the
// size asked, sRGB JPEG, its metadata and location as asked), each video streamed from its file,
// uploaded to the gallery one after the other; one error record per item that failed.
#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <mutex>

#include "BRPublishParams.h"
#include "HMExportParams2.h"
#include "IQVBackgroundTaskMgrImplementation.h"
#include "QVBackgroundTaskProgressError.h"
#include "QVRemotePublish.h"

class BRPublishJob : public IQVBackgroundTaskMgrImplementation {
 public:
  BRPublishJob() = default;

  void setParams(BRPublishParams* params);
  void run() override;
  void cancel() override;
  int estimatedSize() override;

  QList<QVBackgroundTaskProgressError> errors() const;
  int doneCount() const { return fDone.load(); }

  // What a photo is rendered with for the request, into folder: JPEG quality 80 in sRGB at
  // 72 pixels per inch, fitted to the size's long side (never enlarged) or whole at full size;
  // the metadata kept when asked, the GPS position only with location.
  static QVRef<HMExportParams2> renderPreset(const BRPublishParams& params, const QString& folder);

 protected:
  ~BRPublishJob() override = default;

 private:
  // One item: 0, or the code it failed with; name is the item's for the message.
  int publish(const QVExploreKey& key, QVRemotePublish& publisher, const QString& folder, QString& name);

  std::atomic<int> fCancel{0};
  std::atomic<int> fDone{0};
  QVRef<BRPublishParams> fParams;
  mutable std::mutex fErrorLock;
  QList<QVBackgroundTaskProgressError> fErrors;  // guarded by fErrorLock
};
