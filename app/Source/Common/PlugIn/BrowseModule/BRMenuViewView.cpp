// The browse View menu: thumbnail size or zoom for the view shown, the left panel's browsers, the
// filter (text, rating, label, likes, reset), the sort, subfolders, the masks, the view modes, the
// preview quality and the preview background, each checked from its own state as the menu opens.
#include <QAction>

#include <functional>
#include <tuple>
#include <utility>

#include "BRCompareController.h"
#include "BRController.h"
#include "BRDetailViewController.h"
#include "BRMenuController.h"
#include "BRMenuView.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRUtils.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZPresetBrowser.h"
#include "QVExploreSearchNode.h"
#include "QVExploreSortParams.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVShortcutManager.h"

namespace {
// The sort items and the catalogue's sort type each sets (9 and 10 only set the direction).
struct SortRow {
  int id;
  // A pointer and not a copy: the order in which static objects of different source files are
  // constructed is not fixed, so the text may not exist yet while this table is set up. It is read
  // later, when buildViewMenu runs.
  const QString* text;
  int type;
};
// The table serves twice: buildViewMenu makes an item from each row, and validateViewSortSubMenu
// checks the row whose type equals the current sort type. Ascending and Descending stay out of it
// because their checks come from ascending() and not from the type.
const SortRow kSortRows[] = {
    {BRMenuView::kViewSortColor, &QVMenuText::kSortMenuColor, QVExploreSortParams::kSortLabel},
    {BRMenuView::kViewSortDateCaptured, &QVMenuText::kSortMenuDateCaptured, QVExploreSortParams::kSortCapture},
    {BRMenuView::kViewSortDateModified, &QVMenuText::kSortMenuDateModified, QVExploreSortParams::kSortModified},
    {BRMenuView::kViewSortFileName, &QVMenuText::kSortMenuFileName, QVExploreSortParams::kSortName},
    {BRMenuView::kViewSortFileType, &QVMenuText::kSortMenuFileType, QVExploreSortParams::kSortFileType},
    {BRMenuView::kViewSortFileSize, &QVMenuText::kSortMenuFileSize, QVExploreSortParams::kSortFileSize},
    {BRMenuView::kViewSortRating, &QVMenuText::kSortMenuRating, QVExploreSortParams::kSortRating},
    {BRMenuView::kViewSortCustom, &QVMenuText::kSortMenuCustom, QVExploreSortParams::kSortCustom},
};

// The rating operators: is, at least, at most (the catalogue's search operators).
struct OperatorRow {
  int id;
  const QString* text;
  // Sent to setFilterRatingOperator on a click and compared with the filter's ratingOperator()
  // when the menu is validated, so the same number has to serve in both directions.
  int op;
};
const OperatorRow kOperatorRows[] = {
    {BRMenuView::kViewFilterRatingEqual, &QVMenuText::kFilterByRatingMenuEqual, 1},
    {BRMenuView::kViewFilterRatingAtLeast, &QVMenuText::kFilterByRatingMenuGreaterThanOrEqualTo, 14},
    {BRMenuView::kViewFilterRatingAtMost, &QVMenuText::kFilterByRatingMenuLessThanOrEqualTo, 16},
};

// The likes items, the user flag each filters on and their remappable keys.
struct LikeRow {
  int id;
  const QString* text;
  // Stored as the item's data and looked up in the filter's list of flags. The value 0 is a real
  // entry, "not set", and differs from having no likes filter at all, which is an empty list.
  int flag;
  int shortcutKey;
};
const LikeRow kLikeRows[] = {
    {BRMenuView::kViewFilterLiked, &QVMenuText::kFilterByLikesMenuLiked, 4, 147},
    {BRMenuView::kViewFilterDisliked, &QVMenuText::kFilterByLikesMenuDisliked, 2, 148},
    {BRMenuView::kViewFilterLikeNotSet, &QVMenuText::kFilterByLikesMenuNotSet, 0, 149},
};

// The preview backgrounds: the colour the main window paints for each, and its setter.
struct BackgroundRow {
  int id;
  const QString* text;
  // Used just for the check mark: it is compared with the stored background colour for exact
  // equality. It must therefore match what the setter in the same row stores, or choosing that
  // background would leave its item unchecked.
  QColor color;
  void (KTZHost::*apply)();
};
const BackgroundRow kBackgroundRows[] = {
    {BRMenuView::kViewBackgroundBlack, &QVMenuText::kPreviewBackgroundColorMenuBlack, QColor(Qt::black),
     &KTZHost::previewBackgroundColorBlack},
    {BRMenuView::kViewBackgroundDarkGray, &QVMenuText::kPreviewBackgroundColorMenuDarkGray, QColor(20, 20, 20),
     &KTZHost::previewBackgroundColorDarkGray},
    {BRMenuView::kViewBackgroundLightGray, &QVMenuText::kPreviewBackgroundColorMenuLightGray, QColor(128, 128, 128),
     &KTZHost::previewBackgroundColorLightGray},
    {BRMenuView::kViewBackgroundWhite, &QVMenuText::kPreviewBackgroundColorMenuWhite, QColor(Qt::white),
     &KTZHost::previewBackgroundColorWhite},
};

// The filter's criteria as the filter bar holds them.
QVExploreSearchParams currentFilter(BRController* controller) {
  // Without a node the result is a default-constructed set of criteria, so the validators can ask
  // ratingEmpty(), userFlagsEmpty() or labelsEmpty() without a null test. The filter is built
  // afresh on each call, and QVRef holds the node while its criteria are read.
  QVRef<QVExploreSearchNode> node(controller->createFilterParams());
  return node ? node->leftParams() : QVExploreSearchParams();
}
}  // namespace

// Creates items and handlers once; what is enabled, checked or shown is settled later by
// validateViewMenu. Plain commands give addItem a handler without arguments. Items that need the
// new check state pass nullptr, are enabled by hand and connect to triggered(bool) themselves.
// Some submenus depend on the host configuration, so their ids may have no menu behind them.
int BRMenuView::buildViewMenu() {
  QMenu* menu = makeMenu(kView, QVMenuText::kViewMenu, &BRMenuView::validateViewMenu);
  BRController* controller = fController;
  BRPlugin* plugin = fPlugin;
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  // The grid's own "+" and "-" keys resize its cells; the items show them without binding them again.
  QAction* bigger =
      addItem(menu, kViewBiggerThumbnails, QVMenuText::kViewMenuBiggerThumbnails,
              QVKeySequence::kThumbnailsBiggerPlus(), [controller] { controller->onBiggerGridViewThumbnails(); });
  QAction* smaller =
      addItem(menu, kViewSmallerThumbnails, QVMenuText::kViewMenuThumbnailsSmaller, QVKeySequence::kThumbnailsSmaller(),
              [controller] { controller->onSmallerGridViewThumbnails(); });
  // With WidgetShortcut a key fires only while the widget that holds the action has the focus, so
  // the grid keeps its own binding. A window-wide context would bind the same key twice, and Qt
  // would treat the press as ambiguous and trigger neither.
  for (QAction* item : {bigger, smaller}) item->setShortcutContext(Qt::WidgetShortcut);
  // This separator stays in the menu and marks the place where the swapIn methods insert the
  // thumbnail or zoom items, just above it. Were the pointer null, insertAction would append them
  // at the bottom of the menu.
  fViewAnchor = menu->addSeparator();
  // Zoom acts on the single-photo view or the compare view, whichever shows.
  auto zoom = [controller](void (BRDetailViewController::*detail)(), void (BRCompareController::*compare)(bool)) {
    // The inner lambda copies the controller and both member pointers, since it outlives this call
    // and the parameters would be gone by the time of a click. The view is tested at the click, so
    // one item serves both views and does nothing when neither shows.
    return [controller, detail, compare] {
      if (controller->isDetailView() && controller->detailViewController())
        (controller->detailViewController()->*detail)();
      else if (controller->isCompareView() && controller->compareController())
        (controller->compareController()->*compare)(true);
    };
  };
  QAction* zoomIn = addItem(menu, kViewZoomIn, QVMenuText::kViewMenuZoomIn, QVKeySequence::kZoomInEqual(),
                            zoom(&BRDetailViewController::zoomInAtCenter, &BRCompareController::zoomInAtCenter));
  // setShortcuts replaces the key that addItem was given, so that key has to be repeated in the
  // list. It stands first because the first key is the one the menu displays.
  zoomIn->setShortcuts({QVKeySequence::kZoomInEqual(), QVKeySequence::kZoomInPlus()});
  QAction* zoomOut = addItem(menu, kViewZoomOut, QVMenuText::kViewMenuZoomOut, QVKeySequence::kZoomOut(),
                             zoom(&BRDetailViewController::zoomOutAtCenter, &BRCompareController::zoomOutAtCenter));
  // The photo views keep their own Ctrl+0 and Ctrl+1; the items show them.
  QAction* fit = addItem(menu, kViewZoomFit, QVMenuText::kViewMenuZoomFitToScreen, QVKeySequence::kZoomFitToScreen(),
                         zoom(&BRDetailViewController::zoomFit, &BRCompareController::zoomFit));
  QAction* actual =
      addItem(menu, kViewZoomActualPixels, QVMenuText::kViewMenuZoomActualPixels, QVKeySequence::kZoomActualPixels(),
              zoom(&BRDetailViewController::zoomActualPixels, &BRCompareController::zoomActualPixels));
  for (QAction* item : {fit, actual}) item->setShortcutContext(Qt::WidgetShortcut);
  // They start disabled since no photo view has been seen yet; validateViewMenu enables them once
  // the detail or compare view shows.
  for (QAction* item : {zoomIn, zoomOut, fit, actual}) item->setEnabled(false);
  // Without a configuration the submenu is left out, and validateViewMenu therefore tests for it
  // before setting its checks. The preview quality submenu further down takes the opposite default
  // and is built when there is no configuration.
  if (config && config->supportsPresetBrowserMenu()) {
    // How the left panel's browsers show their presets and filters: both browsers, remembered.
    menu->addSeparator();
    QMenu* browsers = menu->addMenu(QVMenuText::kPresetBrowserMenu);
    fSubMenus[kViewPresetBrowserMenu] = browsers;
    // The host and its two browsers are looked up at each click, so browsers made after this menu
    // are reached too, and one that is null is skipped.
    const auto eachBrowser = [controller](const std::function<void(KTZPresetBrowser*)>& apply) {
      if (KTZHost* host = controller->host())
        for (KTZPresetBrowser* browser : {host->presetBrowser(), host->filterBrowser()})
          if (browser) apply(browser);
    };
    for (const auto& [id, text, mode] :
         {std::tuple{kViewPresetBrowserThumbnail, &QVMenuText::kPresetBrowserMenuThumbnail, 0},
          std::tuple{kViewPresetBrowserList, &QVMenuText::kPresetBrowserMenuList, 1}}) {
      // A plain copy is needed because a structured binding cannot be captured by a lambda before
      // C++20. The column loop and the preview quality loop below do the same.
      const int value = mode;
      addItem(browsers, id, *text, QKeySequence(), [eachBrowser, value] {
        eachBrowser([value](KTZPresetBrowser* browser) { browser->setViewMode(value); });
        // Written whether or not a browser was there to change, so the choice is remembered even
        // when it has no visible effect yet.
        HMSettings::sharedInstance()->setPresetBrowserViewMode(value);
      })->setCheckable(true);
    }
    browsers->addSeparator();
    for (const auto& [id, text, columns] :
         {std::tuple{kViewPresetBrowserOneColumn, &QVMenuText::kPresetBrowserMenuOneColumnView, 1},
          std::tuple{kViewPresetBrowserTwoColumns, &QVMenuText::kPresetBrowserMenuTwoColumnView, 2},
          std::tuple{kViewPresetBrowserThreeColumns, &QVMenuText::kPresetBrowserMenuThreeColumnView, 3}}) {
      const int value = columns;
      addItem(browsers, id, *text, QKeySequence(), [eachBrowser, value] {
        eachBrowser([value](KTZPresetBrowser* browser) { browser->setColumnCount(value); });
        HMSettings::sharedInstance()->setLastBrowserColumnMode(value);
      })->setCheckable(true);
    }
  }
  menu->addSeparator();
  // On macOS Qt moves items whose text looks like options or preferences into the application
  // menu. NoRole switches that guess off and keeps the item in the View menu.
  addItem(menu, kViewThumbnailViewOptions, QVMenuText::kViewMenuThumbnailViewOptions, QKeySequence(), [controller] {
    controller->thumbViewOptionsDlg();
  })->setMenuRole(QAction::NoRole);
  menu->addSeparator();

  addItem(menu, kViewFilterText, QVMenuText::kViewMenuFilterText, QVKeySequence::kFilterText(),
          [controller] { controller->onFilterTextSlot(); });
  QMenu* rating = menu->addMenu(QVMenuText::kFilterByRatingMenu);
  fSubMenus[kViewFilterByRatingMenu] = rating;
  // The leading "1" is what Qt's SLOT() macro puts before a slot's signature, so this text equals
  // SLOT(onFilterRatingSlot()). Without the digit the connection would fail at run time. The
  // receiver is the menu controller here, not the browse controller that the Photo menu uses.
  BRUtils::populateRatingMenu(rating, fMenuController, "1onFilterRatingSlot()", nullptr, false, false);
  rating->addSeparator();
  // The operators share the submenu with the star items, so validateViewFilterRatingSubMenu meets
  // both kinds when it walks the menu's actions and has to tell them apart.
  for (const OperatorRow& row : kOperatorRows) {
    const int op = row.op;
    addItem(rating, row.id, *row.text, QKeySequence(), [controller, op] {
      controller->setFilterRatingOperator(op);
    })->setCheckable(true);
  }
  QMenu* label = menu->addMenu(QVMenuText::kFilterByLabelMenu);
  fSubMenus[kViewFilterByLabelMenu] = label;
  BRUtils::populateColorMenu(label, fMenuController, "1onFilterLabelSlot()", nullptr, false, false);
  QMenu* likes = menu->addMenu(QVMenuText::kFilterByLikesMenu);
  fSubMenus[kViewFilterByLikesMenu] = likes;
  for (const LikeRow& row : kLikeRows) {
    QAction* item = addItem(likes, row.id, *row.text, QKeySequence(), nullptr);
    item->setCheckable(true);
    item->setEnabled(true);
    item->setData(row.flag);
    const int flag = row.flag;
    // triggered is sent when the user picks the item or presses its key, but not by setChecked.
    // That lets the validator set the checks without changing the filter; with toggled instead,
    // opening the menu could set off filter changes.
    connect(item, &QAction::triggered, this,
            [controller, flag](bool checked) { controller->setFilterUserFlag(checked, flag); });
    QVShortcutManager::instance()->attachShortcutKey(item, row.shortcutKey);
  }
  addItem(menu, kViewResetFilter, QVMenuText::kViewMenuResetFilter, QVKeySequence::kFilterReset(),
          [controller] { controller->onResetFilter(); });
  menu->addSeparator();

  QMenu* sort = menu->addMenu(QVMenuText::kSortMenu);
  fSubMenus[kViewSortMenu] = sort;
  for (const SortRow& row : kSortRows) {
    const int type = row.type;
    addItem(sort, row.id, *row.text, QKeySequence(), [controller, type] {
      controller->setSortType(type);
    })->setCheckable(true);
  }
  sort->addSeparator();
  // The direction goes through the same setSortType call as the sort types, so the two direction
  // constants must stay distinct from the types in kSortRows.
  addItem(sort, kViewSortAscending, QVMenuText::kSortMenuAscending, QKeySequence(), [controller] {
    controller->setSortType(QVExploreSortParams::kSortAscending);
  })->setCheckable(true);
  addItem(sort, kViewSortDescending, QVMenuText::kSortMenuDescending, QKeySequence(), [controller] {
    controller->setSortType(QVExploreSortParams::kSortDescending);
  })->setCheckable(true);
  // Both handlers take the new check state, which addItem's callback does not carry, so the member
  // function is called from a direct connection. A further on/off option of the controller with
  // the same signature needs just another tuple here.
  for (const auto& [id, text, apply] :
       {std::tuple{kViewSortSubfoldersAtTop, &QVMenuText::kViewMenuSortSubfoldersAtTheTop,
                   &BRController::setSortSubfoldersAtTheTop},
        std::tuple{kViewShowSubfolderContents, &QVMenuText::kViewMenuShowSubfolderContents,
                   &BRController::setShowSubFolder}}) {
    QAction* item = addItem(menu, id, *text, QKeySequence(), nullptr);
    item->setCheckable(true);
    item->setEnabled(true);
    auto handler = apply;
    connect(item, &QAction::triggered, this, [controller, handler](bool checked) { (controller->*handler)(checked); });
  }
  menu->addSeparator();

  // The masks are held on J and Shift+J in the photo views; the items switch them on and off.
  const struct {
    int id;
    const QString* text;
    QKeySequence key;
    void (KTZHost::*apply)(bool);
  } kMasks[] = {{kViewShowClipping, &QVMenuText::kViewMenuShowClipping, QVKeySequence::kMaskShowClipping(),
                 &KTZHost::setShowClippingEnabled},
                {kViewShowFocusMask, &QVMenuText::kViewMenuShowFocusMask, QVKeySequence::kMaskShowFocusMask(),
                 &KTZHost::setShowFocusPeakingEnabled}};
  for (const auto& row : kMasks) {
    QAction* item = addItem(menu, row.id, *row.text, row.key, nullptr);
    item->setShortcutContext(Qt::WidgetShortcut);
    item->setCheckable(true);
    item->setEnabled(true);
    auto apply = row.apply;
    // The host is fetched at the click and tested for null, so the items can be built before there
    // is a main window. The checks are read back from the host in validateViewMenu.
    connect(item, &QAction::triggered, this, [apply](bool checked) {
      if (KTZHost* main = HMUtils::mainHost()) (main->*apply)(checked);
    });
  }
  menu->addSeparator();

  QMenu* modes = menu->addMenu(QVMenuText::kViewModeMenu);
  fSubMenus[kViewModeMenu] = modes;
  const struct {
    int id;
    const QString* text;
    QKeySequence key;
    int shortcutKey;
    void (BRPlugin::*open)();
  } kModes[] = {
      {kViewModeThumbnail, &QVMenuText::kViewModeMenuThumbnailView, QVKeySequence::kViewModeThumbnail(), 160,
       &BRPlugin::onViewModeGridView},
      {kViewModePhoto, &QVMenuText::kViewModeMenuPhotoView, QVKeySequence::kViewModePhoto(), 161,
       &BRPlugin::onViewModeDetailView},
      {kViewModeFilmstrip, &QVMenuText::kViewModeMenuFilmstripView, QVKeySequence::kViewModeFilmstrip(), 162,
       &BRPlugin::onViewModeFilmstripView},
      {kViewModeCompare, &QVMenuText::kViewModeMenuCompareView, QVKeySequence::kViewModeCompare(), 163,
       &BRPlugin::onViewModeCompareView},
      {kViewModeMap, &QVMenuText::kViewModeMenuMapView, QVKeySequence::kViewModeMap(), 164,
       &BRPlugin::onViewModeMapView},
  };
  for (const auto& row : kModes) {
    auto open = row.open;
    // The modes act on the plugin and not on the controller. A null plugin leaves the items in
    // place but without effect.
    QAction* item = addItem(modes, row.id, *row.text, row.key, [plugin, open] {
      if (plugin) (plugin->*open)();
    });
    item->setCheckable(true);
    QVShortcutManager::instance()->attachShortcutKey(item, row.shortcutKey);
  }
  // Thumbnail View alone among the five modes gets the widget context: its key is displayed, but
  // this item does not claim it for the whole window. The pointer needs no test, as the loop above
  // has just made the item.
  action(kViewModeThumbnail)->setShortcutContext(Qt::WidgetShortcut);
  if (!config || !config->effectsStandalone()) {
    QMenu* quality = menu->addMenu(QVMenuText::kPreviewQualityMenu);
    fSubMenus[kViewPreviewQualityMenu] = quality;
    for (const auto& [id, text, mode] : {std::tuple{kViewPreviewFast, &QVMenuText::kPreviewQualityFast, 1},
                                         std::tuple{kViewPreviewAccurate, &QVMenuText::kPreviewQualityAccurate, 2}}) {
      const int value = mode;
      addItem(quality, id, *text, QKeySequence(), [controller, value] {
        controller->setPreviewQuality(value);
      })->setCheckable(true);
    }
  }
  menu->addSeparator();
  QMenu* background = menu->addMenu(QVMenuText::kPreviewBackgroundColorMenu);
  fSubMenus[kViewBackgroundMenu] = background;
  for (const BackgroundRow& row : kBackgroundRows) {
    auto apply = row.apply;
    addItem(background, row.id, *row.text, QKeySequence(), [apply] {
      if (KTZHost* main = HMUtils::mainHost()) (main->*apply)();
    })->setCheckable(true);
  }
  return 0;
}

// Works in a fixed order: the view's state and the selection are read first, then the matching
// thumbnail or zoom items are swapped in, and last the items are enabled and checked. The helpers
// called at the end use fController without testing it and rely on the return at the top.
void BRMenuView::validateViewMenu() {
  if (!fController) return;
  BRController* controller = fController;
  const bool detail = controller->isDetailView();
  const bool compare = controller->isCompareView();
  const bool map = controller->mapViewActive();
  // One count of the selection serves every item.
  BRController::MenuSelectionContext context;
  controller->createMenuContext(context, {});
  if (detail)
    swapInDetailViewMenuItems();
  else if (compare)
    swapInCompareViewMenuItems();
  else
    swapInThumbViewMenuItems();
  const bool photoView = detail || compare;
  // The map has no items of its own and goes through the thumbnail branch above, so the two size
  // items must be disabled for it here. On the map photoView and grid are both false, which also
  // turns the zoom items off.
  const bool grid = !photoView && !map;
  auto set = [this](int id, bool enabled) {
    if (QAction* item = action(id)) item->setEnabled(enabled);
  };
  set(kViewBiggerThumbnails, grid && controller->biggerGridViewThumbnailsPossible());
  set(kViewSmallerThumbnails, grid && controller->smallerGridViewThumbnailsPossible());
  set(kViewZoomIn, photoView && context.photoCount > 0);
  set(kViewZoomOut, photoView && context.photoCount > 0);
  set(kViewZoomFit, photoView);
  set(kViewZoomActualPixels, photoView);
  KTZHost* main = HMUtils::mainHost();
  // The mask items are hidden, not merely disabled, when there is no photo view or no photo. Their
  // checks are set all the same, so they are right as soon as the items show again.
  const bool masks = photoView && context.photoCount > 0;
  if (QAction* clipping = action(kViewShowClipping)) {
    clipping->setVisible(masks);
    clipping->setChecked(main && main->isShowClippingEnabled());
  }
  if (QAction* focus = action(kViewShowFocusMask)) {
    focus->setVisible(masks);
    focus->setChecked(main && main->isShowFocusPeakingEnabled());
  }
  KTZFilmstrip* strip = main ? main->filmstrip() : nullptr;
  // Photo View and Filmstrip View are both the detail view and differ just in whether the strip is
  // expanded. With detail true and the strip expanded, Filmstrip is checked and Photo is not;
  // without a host or a strip this is false and Photo is checked.
  const bool stripOpen = strip && strip->isExpanded();
  const struct {
    int id;
    bool enabled;
    bool checked;
  } kModes[] = {{kViewModeThumbnail, true, !photoView && !map},
                {kViewModePhoto, context.supportedCount > 0, detail && !stripOpen},
                {kViewModeFilmstrip, context.supportedCount > 0, detail && stripOpen},
                {kViewModeCompare, context.supportedCount > 0, compare},
                {kViewModeMap, true, map}};
  for (const auto& row : kModes)
    if (QAction* item = action(row.id)) {
      item->setEnabled(row.enabled);
      item->setChecked(row.checked);
    }
  // The submenu's presence stands for its two items, which are built together with it, so their
  // actions are used without a test. A stored mode other than 1 or 2 leaves both unchecked.
  if (QMenu* quality = subMenu(kViewPreviewQualityMenu)) {
    HMSettings* settings = HMSettings::sharedInstance();
    quality->setEnabled(settings->browsePreviewModeVisible());
    action(kViewPreviewFast)->setChecked(settings->browsePreviewMode() == 1);
    action(kViewPreviewAccurate)->setChecked(settings->browsePreviewMode() == 2);
  }
  if (subMenu(kViewPresetBrowserMenu)) {
    // The preset browser's form and columns checked (any count but 2 and 3 reads One Column).
    KTZPresetBrowser* presets = controller->host() ? controller->host()->presetBrowser() : nullptr;
    // The value -1 matches neither form, so without a preset browser neither Thumbnail nor List is
    // checked. The preset browser alone is read, although a click changes the filter browser as
    // well.
    const int mode = presets ? presets->viewMode() : -1;
    const int columns = presets ? presets->columnCount() : 0;
    const std::pair<int, bool> checks[] = {{kViewPresetBrowserThumbnail, mode == 0},
                                           {kViewPresetBrowserList, mode == 1},
                                           {kViewPresetBrowserOneColumn, columns != 2 && columns != 3},
                                           {kViewPresetBrowserTwoColumns, columns == 2},
                                           {kViewPresetBrowserThreeColumns, columns == 3}};
    for (const auto& [id, on] : checks)
      if (QAction* item = action(id)) item->setChecked(on);
  }
  // The two states come from different questions: whether subfolders can be switched for the
  // present location, and what choice is stored. The item can thus be disabled and still show the
  // stored choice.
  if (QAction* subfolders = action(kViewShowSubfolderContents)) {
    subfolders->setEnabled(controller->subFolderControlApplicable());
    subfolders->setChecked(controller->showSubFoldersStored());
  }
  validateViewFilterRatingSubMenu();
  validateViewFilterLikedSubMenu();
  validateViewColorLabeSubMenu();
  validateViewSortSubMenu();
  validateViewBackgroundColorMenuEntries();
}

void BRMenuView::validateViewFilterRatingSubMenu() {
  QMenu* menu = subMenu(kViewFilterByRatingMenu);
  if (!menu) return;
  // Clearing comes first because the method returns early when no rating is filtered on; stars and
  // operators alike must then be left without a check.
  for (QAction* item : menu->actions()) item->setChecked(false);
  const QVExploreSearchParams filter = currentFilter(fController);
  if (filter.ratingEmpty()) return;
  const QVariant stars = filter.rating().first;
  for (QAction* item : menu->actions()) {
    // Operator items and separators do not carry the star property, so they give an invalid
    // QVariant and are skipped. For a filter of 3 stars with operator 14, the loop checks the item
    // whose property is 3, and the operator loop below checks "at least".
    const QVariant value = item->property(BRUtils::kStarsPropertyName);
    if (value.isValid() && value == stars) item->setChecked(true);
  }
  const int op = filter.ratingOperator();
  for (const OperatorRow& row : kOperatorRows) action(row.id)->setChecked(row.op == op);
}

void BRMenuView::validateViewFilterLikedSubMenu() {
  const QVExploreSearchParams filter = currentFilter(fController);
  // The flags can hold several values at once: 4 and 0 together check Liked and Not Set. Without a
  // likes filter the list is empty and no item is checked, not even Not Set with its flag of 0.
  const QList<int32_t> flags = filter.userFlagsEmpty() ? QList<int32_t>() : filter.userFlags();
  for (const LikeRow& row : kLikeRows)
    if (QAction* item = action(row.id)) item->setChecked(flags.contains(item->data().toInt()));
}

void BRMenuView::validateViewColorLabeSubMenu() {
  QMenu* menu = subMenu(kViewFilterByLabelMenu);
  if (!menu) return;
  const QVExploreSearchParams filter = currentFilter(fController);
  const QStringList labels = filter.labelsEmpty() ? QStringList() : filter.labels();
  // The item's text is itself the key: it is compared, case included, with the label names in the
  // filter. Text that differs from the stored label, be it by translation, an added "&" or a
  // capital letter, would never be checked.
  for (QAction* item : menu->actions()) item->setChecked(labels.contains(item->text(), Qt::CaseSensitive));
}

// Without a model or sort parameters it returns early, and the items keep the checks and enabling
// they had before. Otherwise the row matching the current type is checked and the direction is set
// on its own.
void BRMenuView::validateViewSortSubMenu() {
  BRController* controller = fController;
  if (!controller->browseModel()) return;
  QVRef<QVExploreSortParams> params(controller->sortParams());
  if (!params) return;
  for (const SortRow& row : kSortRows) action(row.id)->setChecked(params->sortType() == row.type);
  // A custom order needs a folder of its own: not an album, nor several folders' contents.
  BRViewLocation* location = controller->location();
  // The location is tested first. After it come a valid view key, contents without subfolders and
  // a view that is not an album; a single failing condition disables the item, though it may still
  // be checked from the loop above.
  action(kViewSortCustom)
      ->setEnabled(location && controller->currentViewKey().isValid() && !controller->showSubFolders() &&
                   controller->currentViewStrategyType() != kBRViewStrategyAlbum);
  action(kViewSortAscending)->setChecked(params->ascending());
  action(kViewSortDescending)->setChecked(!params->ascending());
  // The stored value has the opposite sense, folders after the photos, so it is negated:
  // foldersAfter() false means the folders come first and the item is checked.
  if (QAction* atTop = action(kViewSortSubfoldersAtTop)) atTop->setChecked(!params->foldersAfter());
}

void BRMenuView::validateViewBackgroundColorMenuEntries() {
  // A stored colour outside the four rows leaves them all unchecked. QColor(64, 64, 64), for
  // instance, equals neither gray, since the nearest row is not looked for.
  const QColor stored = HMSettings::sharedInstance()->previewBackgroundColor();
  for (const BackgroundRow& row : kBackgroundRows)
    if (QAction* item = action(row.id)) item->setChecked(row.color == stored);
}

void BRMenuView::swapInThumbViewMenuItems() {
  QMenu* menu = this->menu(kView);
  QAction* bigger = action(kViewBiggerThumbnails);
  // The Bigger item stands for the whole thumbnail set: if the menu already holds it, nothing is
  // moved, so repeated openings in the same view leave the menu alone.
  if (!menu || !bigger || menu->actions().contains(bigger)) return;
  // Each insertion lands directly above the anchor and so below the one before it, which gives
  // Bigger and then Smaller. Swapping the two lines would reverse them in the menu.
  menu->insertAction(fViewAnchor, bigger);
  menu->insertAction(fViewAnchor, action(kViewSmallerThumbnails));
  // removeAction takes an item out of the menu without deleting it, so action(id) still finds it
  // and swapInDetailViewMenuItems can put it back with its handler and state.
  for (int id : {kViewZoomIn, kViewZoomOut, kViewZoomFit, kViewZoomActualPixels}) menu->removeAction(action(id));
}

// The mirror of swapInThumbViewMenuItems, with Actual Pixels as the item that stands for the zoom
// set. Whoever adds a zoom item has to name it in the id lists of both methods, or it would be
// left behind in a swap.
void BRMenuView::swapInDetailViewMenuItems() {
  QMenu* menu = this->menu(kView);
  QAction* actual = action(kViewZoomActualPixels);
  if (!menu || !actual || menu->actions().contains(actual)) return;
  for (int id : {kViewZoomIn, kViewZoomOut, kViewZoomFit, kViewZoomActualPixels})
    menu->insertAction(fViewAnchor, action(id));
  for (int id : {kViewBiggerThumbnails, kViewSmallerThumbnails}) menu->removeAction(action(id));
}
