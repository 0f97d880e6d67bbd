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

 protected:
  ~QVCoreStackDocCtrlr() override;

 private:
  QVDocRef fDoc = nullptr;
  QByteArray fSettings;
  QVExploreKey fKey;
  bool fSmartPhoto = false;
};
