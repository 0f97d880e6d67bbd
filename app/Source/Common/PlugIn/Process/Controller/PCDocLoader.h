// The image file loader: photo files, or documents a host application hands over, become
// edit-stack controllers on a thread of its own under the "Loading Images" progress window; then
// each photo that cannot be used is explained, a layered file with elements the edit stack
// cannot show may open as its merged composite, and the usable results go to the caller.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QString>
#include <QThread>

#include <list>
#include <memory>
#include <vector>

#include "KTZTypes.h"
#include "PCDocLoadInfo.h"
#include "QVProgress.h"

class QVCoreStackDocBuilder;
class QWidget;

class PCDocLoader : public QThread {
  Q_OBJECT

 public:
  PCDocLoader();
  ~PCDocLoader() override;

  // An entry for the photo at the location. 0.
  int addFile(QVPhotoLocation* location);
  // An entry for the photo at the path (catalogued when it is not yet). 0 or the catalogue's code.
  int addFile(const QString& path);
  // An entry for a document a host hands over, built with the settings (may be null). 0.
  int addDoc(QVDocRef doc, CFDataRef settings, KTZConduitHost host, bool layered, bool lensCorrection,
             bool noiseReductionEdition);
  // Loads every entry under the progress window over parent, explains the failures and hands
  // the usable entries to result. 0 (a cancelled load leaves result empty).
  int load(QWidget* parent, bool applyLensCorrection, std::list<PCDocLoadInfo>& result);

  // The boxes of the failures (over parent); the partial load's answer: true to open the merged
  // composite.
  static bool showError(QWidget* parent, int code, const QString& path);
  static bool showErrorInvalidDepthAndColor(QWidget* parent);
  static bool showPartiallyLoaded(QWidget* parent, const QString& path);

 protected:
  void run() override;

 private:
  void beginStage(const QString& name, int count);
  void updateProgressStage(const QString& name, int value);
  void loadDocs();
  int buildDocs();
  void runPass(QWidget* parent, bool titled);
  static void CancelLoadCB(QVProgressRef progress, void* context, bool cancelled);

  std::list<PCDocLoadInfo> fEntries;
  std::vector<std::unique_ptr<QVCoreStackDocBuilder>> fBuilders;
  int32_t fProgressID = 0;
  QVProgressRef fProgress = nullptr;  // one reference while a pass runs
  bool fFirstPass = true;
  bool fCancelled = false;
  bool fApplyLensCorrection = false;
  int32_t fDocCount = 0;
};
