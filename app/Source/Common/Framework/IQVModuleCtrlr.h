// The module controller as panes, tools, personas and sub-views see it: the edit and resize
// modules' controllers implement it; everything else is reached through it.
#pragma once

#include <QString>

#include "KTZModuleCtrlrBase.h"

class KTZAssetMgr;
class KTZDoc;
class KTZHost;
class IQVModulePresetBrowserListener;
class IQVModuleView;
class QMenu;
class QVAIQuickMask;
class QVCoreStackBundle;
class QVCoreStackCtrlr;
class QVCoreStackDocCtrlr;
class QVCoreView;
class QVCoreViewController;
struct __QVImage;

// A selection of the AI quick mask's categories, one bit each.
using QVAIQuickMaskSelection = uint64_t;

class IQVModuleCtrlr : public KTZModuleCtrlrBase {
  Q_OBJECT

 public:
  explicit IQVModuleCtrlr(QObject* parent = nullptr) : KTZModuleCtrlrBase(parent) {}
  ~IQVModuleCtrlr() override;

  virtual bool canPasteMask(QVCoreStackBundle* bundle) const = 0;
  virtual void setTargetBundle(QVCoreStackBundle* bundle) = 0;
  virtual QMenu* getMaskMenu() = 0;
  virtual KTZDoc* doc() const = 0;
  virtual void savePhotoSettingsAsPreset() = 0;
  virtual void reset() = 0;
  virtual void resetAdjustment() = 0;
  virtual KTZAssetMgr* assetMgr() = 0;
  virtual QString personaID() = 0;
  virtual IQVModuleView* view() const = 0;
  virtual QVCoreStackCtrlr* stackCtrlr() = 0;
  virtual QVCoreStackDocCtrlr* docCtrlr() = 0;
  virtual KTZHost* host() const = 0;
  virtual QVCoreView* coreView() = 0;
  virtual QVCoreViewController* coreViewController() = 0;
  virtual bool displayUI() = 0;
  virtual float viewMag() = 0;
  virtual void setRetouching(bool retouching) = 0;
  virtual void docModelChanged(bool final) = 0;
  virtual void setMenusEnabled(bool enabled) = 0;
  virtual bool menusEnabled() = 0;
  virtual void resetText() = 0;
  // Does nothing unless the module keeps a text history.
  virtual void resetTextWithTextForHistory(const QString& text) { (void)text; }
  virtual void updateNavInfo() = 0;
  // Does nothing for a module without background stack jobs.
  virtual void waitBackgroundJobs() {}
  // Does nothing for a module without a pan-and-zoom tool.
  virtual void setCurrentToolPanZoom() {}
  // Dust visualisation: does nothing and answers false unless the module shows dust.
  virtual void setVisualizeDust(bool on) { (void)on; }
  virtual bool visualizeDust() { return false; }
  virtual void rotate90CW() = 0;
  virtual void rotate90CCW() = 0;
  // The AI quick mask: a module without one refuses with 1025.
  virtual int makeTargetQuickMask(QVAIQuickMask*& outMask) {
    (void)outMask;
    return 1025;
  }
  virtual void needsImage() {}
  virtual int createTargetAIQuickMaskPixels(QVAIQuickMaskSelection selection, bool flag, __QVImage*& outImage) {
    (void)selection;
    (void)flag;
    (void)outImage;
    return 1025;
  }
  virtual int beginTargetAIQuickMaskOverlay(QVAIQuickMask*& outMask) {
    (void)outMask;
    return 1025;
  }
  virtual int endTargetAIQuickMaskOverlay() { return 1025; }
  virtual void setTargetAIQuickMaskOverlaySelection(QVAIQuickMaskSelection selected,
                                                    QVAIQuickMaskSelection highlighted) {
    (void)selected;
    (void)highlighted;
  }
  // A bundle's mask made from a selection of the quick mask's categories (painted out: the rest;
  // none: the whole photo, or nothing painted out), one undo step; a module without the quick
  // mask refuses with 1025.
  virtual int installQuickMask(QVCoreStackBundle* bundle, QVAIQuickMaskSelection selection, bool paintOut) {
    (void)bundle;
    (void)selection;
    (void)paintOut;
    return 1025;
  }
  virtual void switchToEffects() {}
  virtual void switchToLocalAdjustments() {}
  virtual void setPresetBrowserListenerOverride(IQVModulePresetBrowserListener* listener) { (void)listener; }
  virtual void setToggleShowMaskEnabled(bool enabled) = 0;
  virtual int getEffectsInsertIndex() { return 0; }
  virtual int rebuildTargetQuickMask(QVAIQuickMask*& outMask) {
    (void)outMask;
    return 1025;
  }

 public slots:
  virtual void invertMask() = 0;
  virtual void resetAllMasks() = 0;
  virtual void copyMask() = 0;
  virtual void pasteMask() = 0;
  virtual void createLuminosityMask() = 0;
  virtual bool isShowMaskEnabled() const = 0;
  virtual void toggleShowMask() = 0;
  virtual void moveBundle(QString groupID, int from, int to) = 0;
  virtual void showRedOverlayMask(bool show = true) = 0;
  virtual void showRedOverlayMaskWhileBrushing(bool show = true) = 0;
};
