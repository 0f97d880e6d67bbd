// One photo the user asked to print: its catalogue key and record, what has been loaded for it
// (document, pixels and their profile), its place in the selection and on the pages.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

#include "CBaseCore.h"
#include "QVColorProfile.h"
#include "QVExploreKey.h"
#include "QVImage.h"
#include "QVQtPath.h"

class KTZPluginInterface;
class QVCoreStackDocCtrlr;
class QVExploreBaseItem;
class QVExploreMetadataProperties;
class QVExploreService;

class QVPrintViewItem : public CBaseCore {
 public:
  QVPrintViewItem() = default;
  QVPrintViewItem(const QVPrintViewItem&) = delete;
  QVPrintViewItem& operator=(const QVPrintViewItem&) = delete;

  // Fills the item from the catalogue: its record, path, availability and orientation. 0; 1005
  // when the key names no photo; the catalogue's code.
  int load(QVExploreService* service, const QVExploreKey& key);
  // True when a load is due: the pixels went stale and no job is out, or nothing is loaded and no
  // job is out.
  bool needsToLoad() const;
  bool docBoundsEmpty() const { return docWidth == 0 || docHeight == 0; }

  // Retained members: the new value is retained before the old one is released.
  void setDocCtrlr(QVCoreStackDocCtrlr* ctrlr);
  QVCoreStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }
  void setMetaData(QVExploreMetadataProperties* metadata);
  QVExploreMetadataProperties* metaData() const { return fMetaData; }
  void setPhoto(QVExploreBaseItem* photo);
  QVExploreBaseItem* photo() const { return fPhoto; }
  void setPrintPixels(QVImageRef pixels);
  QVImageRef printPixels() const { return fPrintPixels; }
  void setColorProfile(QVColorProfileRef profile);
  QVColorProfileRef colorProfile() const { return fColorProfile; }

  void setPluginInstance(KTZPluginInterface* plugin) { fPlugin = plugin; }
  KTZPluginInterface* pluginInstance() const { return fPlugin; }
  // Marks the pixels stale for a new proofing state.
  void setSoftProof(bool on);
  bool softProof() const { return fSoftProof; }

  QVExploreKey key;
  QString globalID;
  int32_t order = -1;
  bool inUse = false;
  bool mostSelected = false;
  int32_t loadToken = 0;
  int32_t jobID = 0;
  bool reloadNeeded = false;
  int32_t docWidth = 0;  // best known full-size width and height
  int32_t docHeight = 0;
  int32_t proxyQuality = 0;  // 1 small proxy, 2 larger proxy of a raw, 4 larger proxy of another photo
  int32_t sourceKind = 0;    // 0 nothing, 1 a proxy, 2 a cached document, 3 a cached document at actual pixels
  bool available = true;
  bool cachedFullSize = false;
  int32_t orientation = 0;  // EXIF 1 to 8
  int32_t orientedWidth = 0;
  int32_t orientedHeight = 0;
  QString presetUUID;
  QVQtPath path;
  bool displayProfileBurned = true;
  // The picture the screen shows of the print pixels and what it was made for (the screen's
  // profile, proofing, intent): made once, not at every paint; cleared with the pixels.
  QImage shownPicture;
  QString shownTag;
  int32_t pageNumber = -1;
  bool inView = false;

 protected:
  ~QVPrintViewItem() override;

 private:
  QVCoreStackDocCtrlr* fDocCtrlr = nullptr;
  QVExploreMetadataProperties* fMetaData = nullptr;
  QVExploreBaseItem* fPhoto = nullptr;
  QVImageRef fPrintPixels = nullptr;
  QVColorProfileRef fColorProfile = nullptr;
  KTZPluginInterface* fPlugin = nullptr;
  bool fSoftProof = false;
};
