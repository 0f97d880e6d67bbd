// The launch's set-up of the filmstrip, the preset browser and the filters browser: each gets its
// controller, model, theme and remembered state, and the objects modules reach are kept.
#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QTreeView>
#include <QUndoCommand>
#include <QWidget>

#include <memory>

#include "BLCtrlr.h"
#include "BRUtils.h"
#include "HMConstants.h"
#include "HMEmitter.h"
#include "HMFilmstrip.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPhotoBuilder.h"
#include "HMPlaceTrace.h"
#include "HMPresetCategoryTree.h"
#include "HMSettings.h"
#include "HMSettingsWrapper.h"
#include "HMUtils.h"
#include "IBRBrowseModule.h"
#include "KTZPluginInterface.h"
#include "QVAssetModel.h"
#include "QVCoreTypes.h"
#include "QVCoreViewController.h"
#include "QVExploreKey.h"
#include "QVLog.h"
#include "QVNDModelAdapter.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDStylesModelAdapter.h"
#include "QVSelection.h"
#include "TWStylePreviewCtrlr.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoFilmstrip.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoFilterBrowser.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoPresetBrowser.h"
#include "ZarvoPresetBrowserController.h"
#include "ZarvoPresetBrowserFacade.h"
#include "ZarvoQuickViewBrowser.h"

namespace {

// The category kinds of the two browsers.
constexpr int kPresetCategoryKind = 8;
constexpr int kFilterCategoryKind = 128;

// The stored view mode: 0 thumbnails, 1 list, anything else leaves the browser as it is.
void ApplyViewMode(ZarvoPresetBrowser* browser, int mode) {
  if (mode == ZarvoPresetBrowser::kThumbnailView)
    browser->setThumbnailView();
  else if (mode == ZarvoPresetBrowser::kListView)
    browser->setListView();
}

// The preset grid's cells for the start-up trace: "NAME:X:Y:W:H" each, in the grid's viewport.
QString PresetCellsText(ZarvoPresetBrowserController* grid, QVNDModelAdapter* model) {
  QStringList cells;
  for (int index = 0; index < grid->count(); ++index) {
    const QRect cell = grid->cellRect(index);
    cells << QStringLiteral("%1:%2:%3:%4:%5")
                 .arg(model->labelForItem(grid->keyAt(index), 0))
                 .arg(cell.x())
                 .arg(cell.y())
                 .arg(cell.width())
                 .arg(cell.height());
  }
  return QStringLiteral("cells ") + cells.join(QLatin1Char('|'));
}

// The trace's "browser: preset menu item TEXT|X Y W H enabled|disabled" of each entry of a shown
// context menu of the preset browser, once it is placed.
void TracePresetMenu(QMenu* shown) { HMUtils::traceMenuEntries(shown, QStringLiteral("browser: preset menu item")); }

}  // namespace

int HMMainWindow::initializePresetBrowser() {
  if (!mPresetBrowser) return LogFailure(kQVResultInvalidRequest, __LINE__, "HMMainWindow::initializePresetBrowser() ");
  HMSettings* settings = HMSettings::sharedInstance();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  mPresetBrowserModel = new QVNDModelAdapter(mPresetBrowser);
  // The develop presets alone: the metadata, search, export and import presets and the styles
  // the service keeps beside them are their own panes' and dialogs'.
  mPresetBrowserModel->setListedPluginID(HMConstants::currentNDESettingsKey());
  mPresetBrowserController =
      new ZarvoPresetBrowserController(settings->lastBrowserColumnMode(), mPresetBrowser->view(), mPresetBrowserModel,
                                       config->supportsPresetFadeSlider(), mPresetBrowser);
  mPresetBrowserController->productPluginID = config->productPluginID();
  mPresetBrowserController->setViewControllers(mPreviewCtrlr, mNavCtrlr);
  mPresetBrowserController->setObjectName(QStringLiteral("PresetBrowser"));
  mPresetBrowser->setController(mPresetBrowserController);
  mPresetBrowser->addModel(mPresetBrowserModel, 0, false, false, QString(), QVExploreKey());
  mPresetBrowserController->setTheme(ZarvoBrowserTheme::createPresetBrowserDefaultTheme());
  auto* selection = new QVSelection();
  mPresetBrowserController->setSelection(selection);
  selection->Release();
  // The start-up trace's "browser: preset grid X Y W H cells NAME:X:Y:W:H|...", at each new place
  // or listing.
  HMPlaceTrace::watch(mPresetBrowser->view()->viewport(), QStringLiteral("browser: preset grid"),
                      [this] { return PresetCellsText(mPresetBrowserController, mPresetBrowserModel); });
  if (HMUtils::startupTraceEnabled()) {
    connect(mPresetBrowser, &ZarvoPresetBrowser::contextMenuShown, this, [](QMenu* menu) { TracePresetMenu(menu); });
    // The quick view's "browser: quick view grid X Y W H cells ..." as the preset grid's, and its end.
    connect(mPresetBrowser, &ZarvoPresetBrowser::quickViewShown, this, [this](ZarvoQuickViewBrowser* quickView) {
      ZarvoPresetBrowserController* grid = quickView->grid();
      QVNDModelAdapter* model = mPresetBrowserModel;
      HMPlaceTrace::watch(quickView->browser()->view()->viewport(), QStringLiteral("browser: quick view grid"),
                          [grid, model] { return PresetCellsText(grid, model); });
    });
    connect(mPresetBrowser, &ZarvoPresetBrowser::quickViewFinished, this, [](int result) {
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("browser: quick view finished %1").arg(result));
    });
  }
  // The stored presets, listed whenever the browser shows or a module starts listening to it.
  mPresetBrowser->setListsPresets(true);
  mPresetBrowser->setLastQVBGridSetting(settings->lastQVBGridSetting());
  ApplyViewMode(mPresetBrowser, settings->getPresetBrowserViewMode());
  mPresetBrowser->setColumnCount(settings->lastBrowserColumnMode());
  const QVExploreKey last = settings->lastPresetBrowserCategory();
  if (last.isValid()) mPresetBrowser->enterPresetCategory(kPresetCategoryKind, last);
  connect(
      mPresetBrowser, &ZarvoPresetBrowser::categoryChanged, this,
      [](const QVExploreKey& key) { HMSettings::sharedInstance()->setLastPresetBrowserCategory(key); },
      Qt::DirectConnection);
  // A preset deleted from the browser goes from the preset service (with its files).
  connect(mPresetBrowser, &ZarvoPresetBrowser::deletePresetRequested, this, [](const QString& presetID) {
    QVNDService* service = QVNDService::sharedInstance();
    const int err = service ? service->deletePreset(presetID, true, QString()) : 1063;
    if (err != 0 && err != 1007) QVLogEvent(err, __FILE__, __LINE__);
  });
  // A rename asks for the new name over the window, the old one proposed; an empty answer or a
  // cancel keeps the name.
  connect(mPresetBrowser, &ZarvoPresetBrowser::renamePresetRequested, this, [this](const QString& presetID) {
    QVNDService* service = QVNDService::sharedInstance();
    if (!service) return;
    QVNDPresetWrapper* stored = nullptr;
    if (service->getPresetCopy(presetID, stored) != 0 || !stored) return;
    QVRef<QVNDPresetWrapper> held(stored);
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, tr("Rename Preset"), tr("Preset Name:"), QLineEdit::Normal, held->name(), &ok);
    if (!ok || name.trimmed().isEmpty() || name.trimmed() == held->name()) return;
    const int err = service->renamePreset(presetID, name);
    if (err != 0 && err != 1007) QVLogEvent(err, __FILE__, __LINE__);
    if (err == 0 && mPresetBrowser) mPresetBrowser->reloadPresets();
  });
  // The category tree, read now the preset service is there; the trace's "presets: tree X Y W H
  // rows DEPTH:NAME:X:Y:W:H|..." at each new place or listing, and its buttons' places.
  if (mPresetCategoryTree) {
    mPresetCategoryTree->load();
    // The grid lists the chosen category's presets, every preset while none is chosen; the last
    // category the grid stood in is chosen again when it is a preset category still kept.
    HMPresetCategoryTree* tree = mPresetCategoryTree;
    ZarvoPresetBrowser* grid = mPresetBrowser;
    connect(tree, &HMPresetCategoryTree::categoryChosen, grid, [grid](const QString& uuid) {
      if (uuid.isEmpty())
        grid->leaveCategory();
      else
        grid->enterPresetCategory(kPresetCategoryKind, QVExploreKey(QVExploreKey::kOriginSync, uuid));
    });
    const QVExploreKey standing = grid->currentCategory();
    if (standing.isValid() && standing.origin() == QVExploreKey::kOriginSync)
      tree->selectCategory(standing.remoteIdentifier());
    // A preset dragged from the grid onto a category moves there.
    grid->setDragData([](const QString& presetID) { return QVAssetModel::presetsMimeData({presetID}); });
    // A category's delete is a step of the browse module's history (the other modules' histories
    // hold their photo's edits).
    tree->setUndoPush([this](QUndoCommand* step) {
      if (auto* browse = dynamic_cast<IBRBrowseModule*>(activeModule()))
        browse->pushUndoAction(step);
      else
        delete step;
    });
    HMPlaceTrace::watch(mPresetCategoryTree->view()->viewport(), QStringLiteral("presets: tree"),
                        [tree = mPresetCategoryTree] { return tree->rowsText(); });
    for (QToolButton* button :
         {mPresetCategoryTree->newButton(), mPresetCategoryTree->renameButton(), mPresetCategoryTree->deleteButton()})
      HMPlaceTrace::watch(button, QStringLiteral("presets: button ") + button->objectName(), [button] {
        return button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
      });
  }
  mPresetBrowserFacade = new ZarvoPresetBrowserFacade(mPresetBrowser, mSharedPreferences);
  QString profile;
  HMUtils::GetWidgetColorProfileName(this, profile);
  mPresetBrowserFacade->setColorProfileName(profile);
  return 0;
}

int HMMainWindow::initializeFiltersBrowser() {
  if (!mFilterBrowser)
    return LogFailure(kQVResultInvalidRequest, __LINE__, "HMMainWindow::initializeFiltersBrowser() ");
  HMSettings* settings = HMSettings::sharedInstance();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  mStylesModel = new QVNDStylesModelAdapter(mFilterBrowser);
  mStylesModel->setHostConfig(config);
  mStylesModel->setPluginID(HMConstants::kQVKTZPluginIDDovraEffects);
  mFilterBrowserController =
      new ZarvoPresetBrowserController(settings->lastBrowserColumnMode(), mFilterBrowser->view(), mStylesModel,
                                       config->supportsPresetFadeSlider(), mFilterBrowser);
  mFilterBrowserController->productPluginID = config->productPluginID();
  mFilterBrowserController->setViewControllers(mPreviewCtrlr, mNavCtrlr);
  mFilterBrowser->setController(mFilterBrowserController);
  mFilterBrowser->addModel(mStylesModel, kFilterCategoryKind, false, false, QString(), QVExploreKey());
  mFilterBrowser->setLastQVBGridSetting(settings->lastQVBGridSetting());
  mStylePreviewCtrlr = new TWStylePreviewCtrlr(mFilterBrowser, menuBar()->minimumHeight());
  mStylePreviewCtrlr->initializePreviewData();
  mStylePreviewCtrlr->attachStyles(mStylesModel, mFilterBrowserController);
  mFilterBrowserController->setTheme(ZarvoBrowserTheme::createPresetBrowserDefaultTheme());
  ApplyViewMode(mFilterBrowser, settings->getPresetBrowserViewMode());
  mFilterBrowser->setColumnCount(settings->lastBrowserColumnMode());
  mFilterBrowserFacade = new ZarvoPresetBrowserFacade(mFilterBrowser, mSharedPreferences);
  QString profile;
  HMUtils::GetWidgetColorProfileName(this, profile);
  mFilterBrowserFacade->setColorProfileName(profile);
  const QVExploreKey last = settings->lastFilterBrowserCategory();
  if (last.isValid()) mFilterBrowser->enterPresetCategory(kFilterCategoryKind, last);
  connect(
      mFilterBrowser, &ZarvoPresetBrowser::categoryChanged, this,
      [](const QVExploreKey& key) { HMSettings::sharedInstance()->setLastFilterBrowserCategory(key); },
      Qt::DirectConnection);
  return 0;
}

int HMMainWindow::initializeFilmstrip() {
  if (!mFilmstrip) return LogFailure(kQVResultInvalidRequest, __LINE__, "HMMainWindow::initializeFilmstrip() ");
  const int made = HMHostConfig::sharedInstance()->supportsStandaloneFilmstrip()
                       ? mFilmstrip->initController(BLCtrlr::createStandaloneFilmstripController())
                       : mFilmstrip->initDefaultController();
  if (made != 0) return LogFailure(made, __LINE__, "HMMainWindow::initializeFilmstrip() ");
  ZarvoFilmstripController* controller = mFilmstrip->controller();
  // The window gives the strip what height its splitter leaves: its pictures are whole at any.
  controller->setCellsFillHeight(true);
  controller->photoBuilderFactory = []() -> std::unique_ptr<QVQtPhotoBuilder> {
    return std::make_unique<HMPhotoBuilder>();
  };
  mHMFilmstrip = new HMFilmstrip(mFilmstrip);
  mHMFilmstrip->setExpansionHandlers([this](bool expanded) { setFilmstripExpanded(expanded); },
                                     [this] { return isFilmstripExpanded(); });
  QString profile;
  HMUtils::GetWidgetColorProfileName(this, profile);
  mHMFilmstrip->setDisplayProfile(profile);
  std::unique_ptr<ZarvoBrowserTheme> theme(BRUtils::getBrowseThemeCopy());
  if (!theme) return LogFailure(kQVResultNotCreated, __LINE__, "HMMainWindow::initializeFilmstrip() ");
  mHMFilmstrip->setCellStyle(theme.get());
  connect(controller, &ZarvoBrowserController::browseItemSelectionChanged, HMEmitter::getSharedInstance(),
          &HMEmitter::browseSelectionChanged);
  return 0;
}
