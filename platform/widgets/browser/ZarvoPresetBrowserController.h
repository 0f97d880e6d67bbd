// The controller of a preset or filters browser: the grid controller over the browser's view and
// its preset model, with the column mode, the fade-slider switch, the module it serves and the
// preview's two view controllers that applying a preset reaches.
#pragma once

#include <QString>

#include "ZarvoBrowserController.h"

class QVCoreViewController;

class ZarvoPresetBrowserController : public ZarvoBrowserController {
  Q_OBJECT

 public:
  // columnMode is the remembered column mode of the browsers; view and model are borrowed.
  ZarvoPresetBrowserController(int columnMode, ZarvoGraphicsView* view, ZarvoBrowserModel* model,
                               bool supportsFadeSlider, QObject* parent = nullptr);
  ~ZarvoPresetBrowserController() override;

  int columnMode() const { return fColumnMode; }
  bool supportsFadeSlider() const { return fSupportsFadeSlider; }

  // The view controllers of the preview and of the navigator (borrowed; either may be null).
  void setViewControllers(QVCoreViewController* preview, QVCoreViewController* navigator);
  QVCoreViewController* previewViewController() const { return fPreview; }
  QVCoreViewController* navigatorViewController() const { return fNavigator; }

  // The identifier of the product module the browser's presets are for.
  QString productPluginID;

 private:
  int fColumnMode;
  bool fSupportsFadeSlider;
  QVCoreViewController* fPreview = nullptr;
  QVCoreViewController* fNavigator = nullptr;
};
