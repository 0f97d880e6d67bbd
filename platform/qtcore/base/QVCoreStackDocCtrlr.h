// The edit-stack document controller that module runs and switch records pass along: the core
// document of the edit (retained), its settings bytes and the few facts a save reads.
#pragma once

#include <QByteArray>

#include "CBaseCore.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"

class QVCoreStackDocCtrlr : public CBaseCore {
 public:
  QVCoreStackDocCtrlr() = default;
  QVCoreStackDocCtrlr(const QVCoreStackDocCtrlr&) = delete;
  QVCoreStackDocCtrlr& operator=(const QVCoreStackDocCtrlr&) = delete;

  // The controller's document: retains the new one (null clears), then releases the old.
  void setDoc(QVDocRef doc);
  QVDocRef doc() const { return fDoc; }
  // The photo's settings as stored bytes (the edit engine applies none of them).
  void setSettings(const QByteArray& settings) { fSettings = settings; }
  const QByteArray& settings() const { return fSettings; }
  void setKey(const QVExploreKey& key) { fKey = key; }
  const QVExploreKey& key() const { return fKey; }
  // Whether the photo is a smart photo (its settings travel inside a layered file).
  void setSmartPhoto(bool smart) { fSmartPhoto = smart; }
  bool smartPhoto() const { return fSmartPhoto; }
  // The resolution unit of the edit: 1 pixels per inch, 2 pixels per centimetre (the
  // document's own when it has one).
  int resolutionUnit() const;

  // A new controller over the same stack (the copy flag: its state copied too), one reference
  // for the caller in *outCopy (null first); the code a test set in createCopyResult, else 0.
  int createCopy(bool copyState, QVCoreStackDocCtrlr** outCopy) const {
    if (!outCopy) return 1005;
    *outCopy = nullptr;
    if (createCopyResult != 0) return createCopyResult;
    auto* copy = new QVCoreStackDocCtrlr();
    copy->copiedWithState = copyState;
    copy->copiedFrom = this;
    *outCopy = copy;
    return 0;
  }
  // Tests: what createCopy answers, and what a copy records of how it was made.
  int createCopyResult = 0;
  bool copiedWithState = false;
  const QVCoreStackDocCtrlr* copiedFrom = nullptr;

 protected:
  ~QVCoreStackDocCtrlr() override;

 private:
  QVDocRef fDoc = nullptr;
  QByteArray fSettings;
  QVExploreKey fKey;
  bool fSmartPhoto = false;
};
