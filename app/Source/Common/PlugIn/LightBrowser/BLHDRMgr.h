// The HDR merge manager of the light browser: the browse module's manager with the steps after
// a successful merge changed, and where and in which format the HDR edition hands its result
// back to the host catalogue application.
#pragma once

#include <QObject>
#include <QString>

#include "BRHDRMgr.h"
#include "QVExploreKey.h"
#include "QVImageFormatDesc.h"
#include "QVQtPath.h"

class BRModelAdaptor;

class BLHDRMgr : public BRHDRMgr {
  Q_OBJECT

 public:
  explicit BLHDRMgr(BRModelAdaptor* browseModel);

  // Emits successSelectKey with the key when it makes a location that resolves to a photo;
  // answers the location factory's code.
  int handleDlgSuccessSelectKey(const QVExploreKey& key) override;
  // After a successful merge: the key step, then, for a non-empty module id, the merged photo
  // opened for a single-photo edit in the effects module.
  int handleDlgSuccess(const QString& pluginID) override;

  // The save path the host catalogue application asked for, in the HDR edition with that host;
  // otherwise empty. The argument is not used.
  static QVQtPath makeHdrStandaloneLrSavePath(const QVQtPath& path);
  // Where and as what the merged photo goes back: 0; 1005 for an empty or folder source; 1003
  // without a save path (the format is then left as it was).
  static int getHdrStandaloneLrSaveInfo(const QVQtPath& sourcePath, QVQtPath& outSavePath,
                                        QVImageFormatType& outFormat);
  // The path of the first photo of the HDR module's run; empty without module or photo.
  static QVQtPath getOriginalHdrStandalonePath();

 signals:
  void successSelectKey(const QVExploreKey& key);
};
