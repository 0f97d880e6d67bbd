// The preset browser controller.
#include "ZarvoPresetBrowserController.h"

ZarvoPresetBrowserController::ZarvoPresetBrowserController(int columnMode, ZarvoGraphicsView* view,
                                                           ZarvoBrowserModel* model, bool supportsFadeSlider,
                                                           QObject* parent)
    : ZarvoBrowserController(kGraphicsViewMode, columnMode, view, model, parent),
      fColumnMode(columnMode),
      fSupportsFadeSlider(supportsFadeSlider) {}

ZarvoPresetBrowserController::~ZarvoPresetBrowserController() = default;

void ZarvoPresetBrowserController::setViewControllers(QVCoreViewController* preview,
                                                      QVCoreViewController* navigator) {
  fPreview = preview;
  fNavigator = navigator;
}
