// One mask of a layer: a one-channel grey image with its own mip-mapped data source, an id the
// document and the tools address it by, its kind, and for the brush mask the core layer mask.
#pragma once

#include "CBaseCore.h"
#include "HMMaskType.h"
#include "QVDocumentTypes.h"
#include "QVImage.h"

class QVImageDataSource;

class HMMask : public CBaseCore {
 public:
  HMMask();  // a new id
  ~HMMask() override;

  // The mask image, its kind and a data source over it; the trimask flag is not used.
  int initWithImage(QVImageRef image, HMMaskType type, bool trimask);
  // A new grey image of the rectangle and depth, filled white.
  int initWithRect(const _QVRect& rect, int depth, HMMaskType type, bool flag);
  void setMaskImage(QVImageRef image);
  void setNativeMask(QVMaskRef mask);
  // The new image everywhere: the mask, the core mask (with the rectangle as bounds) and level 0.
  int UpdateWithNewImage(QVImageRef image, const _QVRect& rect);
  // An independent copy with a new id and no core mask; one reference for the caller.
  int createCopy(HMMask*& copy) const;
  // Private pixels of the core mask before they are written.
  int MakeMutable();

  QVImageDataSource* getDataSource() const { return fDataSource; }
  QVImageRef getMaskImage() const { return fMaskImage; }
  QVMaskRef getNativeMask() const { return fNativeMask; }
  int getID() const { return fID; }
  void setID(int identifier) { fID = identifier; }
  HMMaskType getType() const { return fType; }

  void MarkAllMipsForRebuild();
  void RebuildRectInMips(const _QVRect& rect, const QVOrientation& orientation);
  void RebuildRectInMipsFromMip(const _QVRect& rect, int level, const QVOrientation& orientation);

  // The mask keeps no bug-target flag, no model selector and no trimask flag.
  bool isBugTarget() const { return false; }
  int setAsBugTarget(bool) { return 0; }
  void* getBugModelSelectorRef() const { return nullptr; }
  int setBugModelSelectorRef(void*) { return 0; }
  void setTrimask(bool) {}
  bool isTrimask() const { return false; }

 private:
  QVImageDataSource* fDataSource = nullptr;
  QVImageRef fMaskImage = nullptr;
  int fID;
  HMMaskType fType = kHMMaskTypeBrush;
  QVMaskRef fNativeMask = nullptr;
};
