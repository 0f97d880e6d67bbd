// The module object of a stack-editing module as its controller, personas and commands see it:
// the module's browsers, preview, loading count, host runs and preset thumbnails.
#pragma once

#include <QFlags>
#include <QString>

#include "KTZPluginBase.h"
#include "ZarvoGroupButtonsWidget.h"

class KTZPresetBrowser;
class PCStackDocCtrlr;
class QVCoreView;
class QVCoreViewController;
class QVCoreViewControllerNav;

class IQVPlugin : public KTZPluginBase {
  Q_OBJECT

 public:
  // The group buttons the module shows at the top of the left panel.
  explicit IQVPlugin(QFlags<ZarvoGroupButtonsWidget::GroupButton> buttons) : fGroupButtons(buttons) {}
  ~IQVPlugin() override;
  QFlags<ZarvoGroupButtonsWidget::GroupButton> leftGroupButtons() const { return fGroupButtons; }

  virtual KTZPresetBrowser* presetBrowser() = 0;
  virtual KTZPresetBrowser* filterBrowser() = 0;
  virtual QVCoreView* coreView() const = 0;
  virtual QVCoreViewController* coreViewController() = 0;
  virtual QVCoreViewControllerNav* coreViewControllerNav() = 0;
  // Documents being loaded.
  virtual int docLoadingCount() const = 0;
  virtual bool runningInPellora() const = 0;
  // The run came from a host catalogue application.
  virtual bool runningFromConduit() const = 0;
  virtual void updateCurrentPhotoMetadata() = 0;
  virtual void updatePresetBrowserThumbnail(bool retouch, bool immediate) = 0;
  virtual void updatePresetBrowserThumbnailInsertEffectsChanged(bool insert) { (void)insert; }
  // The filters browser's pictures of the document, made again unless they show it as it is
  // (forced: always). False when the module keeps no record of them: the caller makes them.
  virtual bool resetFilterCache(PCStackDocCtrlr* doc, bool force) {
    (void)doc;
    (void)force;
    return false;
  }
  virtual void quickExport() = 0;
  virtual bool canRotate() = 0;
  virtual void targetLayerChanged() = 0;
  // The catalogue's global id of the photo being edited.
  virtual QString exploreGlobalID() = 0;
  virtual void doShowFirstRunGreetingNow() = 0;

 private:
  QFlags<ZarvoGroupButtonsWidget::GroupButton> fGroupButtons;
};
