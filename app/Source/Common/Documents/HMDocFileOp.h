// One background task of the document manager: loads photo locations into core documents (one
// message each) or saves one layered document to a path.
#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <vector>

#include "CBaseTask.h"
#include "HMDocMsg.h"
#include "HMSaveInfo.h"
#include "KTZRunInfo.h"
#include "QVColorProfile.h"
#include "QVImageFormatOptions.h"
#include "QVDocumentTypes.h"
#include "QVQtPath.h"

class HMDoc;
class HMPhotoBuilder;
class QVPhotoLocation;

class HMDocFileOp : public CBaseTask {
 public:
  HMDocFileOp();

  // Mode 1: the entries' locations (retained); compositeOnly is kept in the format options.
  void initializeLoad(const QList<_KTZRunInfoPhoto>& photos, bool compositeOnly);
  // Mode 2: the document (retained), its path and how to save.
  void initializeSave(HMDoc* doc, QVQtPath& path, const HMSaveInfo& saveInfo);
  void addPath(QVPhotoLocation* location);
  void addPath(QVQtPath& path);
  void setDoc(HMDoc* doc);

  void Run() override;
  void TaskComplete() override;

  // The orientation and standard profile the catalogue keeps for the photo at url (both 0
  // first, and where the catalogue has none): 1001 while the catalogue is not running, otherwise
  // the catalogue's code.
  static int getPhotoMetadata(CFURLRef url, QVMetaDataOrientation& orientation,
                              QVColorProfileStandardProfile& profile);

  // The progress title for a location at an index of a count.
  QString titleFor(QVPhotoLocation* location, int index, int count) const;

  bool running() const { return fRunning.load(); }
  int result() const { return fResult; }
  const std::vector<HMDocMsg>& results() const { return fResults; }
  // The titles set, in order (read after the run).
  const QStringList& titles() const { return fTitles; }
  // The usage-analytics features of the loads (decoders, cloud previews), in order; the
  // document manager reports them on the main thread after the run.
  const QStringList& features() const { return fFeatures; }

  bool sixteenBit = true;
  bool builderLoadFlag = false;
  bool applySettings = false;
  bool keepComposite = false;
  bool stackBuildFlag = true;
  QString colorProfile;
  // Whether the run ends the shared progress when it completes (false when run in place).
  bool endsProgress = true;

 protected:
  ~HMDocFileOp() override;

 private:
  void load();
  void save();
  int render(HMPhotoBuilder& builder, QVDocRef& outDoc);
  int loadColorProfile(QVDocRef doc, bool& converted);
  void setTitle(QVPhotoLocation* location, int index, int count);
  bool cancelled() const;

  QStringList fFeatures;
  int fMode = 0;
  QList<QVPhotoLocation*> fLocations;
  QVImageFormatOptionsRef fFormatOptions = nullptr;
  HMSaveInfo fSaveInfo;
  HMDoc* fDoc = nullptr;
  QVQtPath fSavePath;
  int fResult = 0;
  std::vector<HMDocMsg> fResults;
  std::atomic<bool> fRunning{false};
  QStringList fTitles;
};
