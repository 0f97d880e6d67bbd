// The browse View menu over the real catalogue and grid: its items' enabled, visible and checked
// states per view and selection as a table, the view-specific items swapped in front of the
// view separator, the filter, sort, preview and background items checked from the browser's
// state after they act, and the menus built once and handed out again on every activation.
#include <gtest/gtest.h>

#include "BrowseEditSupport.h"
#include "BRUtils.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZPresetBrowser.h"
#include "QVExploreSearchNode.h"
#include "QVExploreSortParams.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVShortcutManager.h"

namespace {

// Checks the View menu by putting the browser in a given view and selection, opening the menu by
// signal, and reading states back by action id. Items are also triggered, and their effect is read
// from the controller's filter and sort objects or from the settings before the check marks are
// compared. The marks are refreshed as the menu opens, so validate() belongs between a change and
// the reading of a state. TearDown returns the forced view flags to the plain grid.
class ViewMenu : public browsetest::BrowseEditsTest {
 protected:
  void TearDown() override {
    // Done before the base class takes the controller down, so that this runs in an ordinary grid
    // view.
    controller().setViewFlagsForTesting(false, false, false);
    BrowseEditsTest::TearDown();
  }
  void validate() { emit menus()->menu(BRMenuView::kView)->aboutToShow(); }
  QAction* item(int id) { return menus()->action(id); }
  // Returns texts in menu order, so an expected list has to name them in that order, for example
  // the sort type before the direction.
  QStringList checkedIn(int submenu) {
    QStringList texts;
    for (QAction* action : menus()->subMenu(submenu)->actions())
      if (action->isChecked()) texts << action->text();
    return texts;
  }
  QVExploreSearchParams filter() {
    // The reference wrapper lets go of the node when the function returns; the parameters are
    // returned by value and so stay valid for the caller.
    QVRef<QVExploreSearchNode> node(controller().createFilterParams());
    return node->leftParams();
  }
};

TEST_F(ViewMenu, ItsItemsCarryTheirTextsAndKeys) {
  const struct {
    int id;
    QString text;
    QList<QKeySequence> keys;
    // Compared just for items with keys, since the context of an item without a shortcut has no
    // effect.
    Qt::ShortcutContext context;
  } rows[] = {
      {BRMenuView::kViewBiggerThumbnails, QVMenuText::kViewMenuBiggerThumbnails, {QVKeySequence::kThumbnailsBiggerPlus()}, Qt::WidgetShortcut},
      {BRMenuView::kViewSmallerThumbnails, QVMenuText::kViewMenuThumbnailsSmaller, {QVKeySequence::kThumbnailsSmaller()}, Qt::WidgetShortcut},
      {BRMenuView::kViewZoomIn, QVMenuText::kViewMenuZoomIn, {QVKeySequence::kZoomInEqual(), QVKeySequence::kZoomInPlus()}, Qt::WindowShortcut},
      {BRMenuView::kViewZoomOut, QVMenuText::kViewMenuZoomOut, {QVKeySequence::kZoomOut()}, Qt::WindowShortcut},
      {BRMenuView::kViewZoomFit, QVMenuText::kViewMenuZoomFitToScreen, {QKeySequence(Qt::CTRL | Qt::Key_0)}, Qt::WidgetShortcut},
      {BRMenuView::kViewZoomActualPixels, QVMenuText::kViewMenuZoomActualPixels, {QKeySequence(Qt::CTRL | Qt::Key_1)}, Qt::WidgetShortcut},
      {BRMenuView::kViewThumbnailViewOptions, QVMenuText::kViewMenuThumbnailViewOptions, {}, Qt::WindowShortcut},
      {BRMenuView::kViewFilterText, QVMenuText::kViewMenuFilterText, {QKeySequence(Qt::CTRL | Qt::Key_F)}, Qt::WindowShortcut},
      {BRMenuView::kViewResetFilter, QVMenuText::kViewMenuResetFilter, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)}, Qt::WindowShortcut},
      {BRMenuView::kViewShowClipping, QVMenuText::kViewMenuShowClipping, {QKeySequence(Qt::Key_J)}, Qt::WidgetShortcut},
      {BRMenuView::kViewShowFocusMask, QVMenuText::kViewMenuShowFocusMask, {QKeySequence(Qt::SHIFT | Qt::Key_J)}, Qt::WidgetShortcut},
      {BRMenuView::kViewModeThumbnail, QVMenuText::kViewModeMenuThumbnailView, {QKeySequence(Qt::Key_G)}, Qt::WidgetShortcut},
      {BRMenuView::kViewModePhoto, QVMenuText::kViewModeMenuPhotoView, {QKeySequence(Qt::Key_D)}, Qt::WindowShortcut},
      {BRMenuView::kViewModeFilmstrip, QVMenuText::kViewModeMenuFilmstripView, {QKeySequence(Qt::Key_F)}, Qt::WindowShortcut},
      {BRMenuView::kViewModeCompare, QVMenuText::kViewModeMenuCompareView, {QKeySequence(Qt::Key_C)}, Qt::WindowShortcut},
      {BRMenuView::kViewModeMap, QVMenuText::kViewModeMenuMapView, {QKeySequence(Qt::Key_M)}, Qt::WindowShortcut},
      {BRMenuView::kViewSortDateCaptured, QVMenuText::kSortMenuDateCaptured, {}, Qt::WindowShortcut},
      {BRMenuView::kViewBackgroundDarkGray, QVMenuText::kPreviewBackgroundColorMenuDarkGray, {}, Qt::WindowShortcut},
  };
  for (const auto& row : rows) {
    ASSERT_NE(item(row.id), nullptr) << row.id;
    EXPECT_EQ(item(row.id)->text(), row.text) << row.id;
    // The whole list is compared, in order: Zoom In has two keys, and Qt treats the first as the
    // primary one, which the menu shows.
    EXPECT_EQ(item(row.id)->shortcuts(), row.keys) << row.id;
    // WidgetShortcut limits a key to the focused widget the action belongs to, while
    // WindowShortcut works in the whole window; a mix-up would not show in the keys themselves.
    if (!row.keys.isEmpty()) EXPECT_EQ(item(row.id)->shortcutContext(), row.context) << row.id;
  }
  // The likes and view-mode items are remappable under their own ids.
  for (const auto& [id, key] : {std::pair{BRMenuView::kViewFilterLiked, 147}, std::pair{BRMenuView::kViewFilterLikeNotSet, 149},
                                std::pair{BRMenuView::kViewModeThumbnail, 160}, std::pair{BRMenuView::kViewModeMap, 164}})
    EXPECT_EQ(item(id)->property(kShortcutManagerShortcutKeyProperty).toInt(), key) << id;
}

// Enabled (E), visible (V) and checked (C) per view and selection; -1: not asked.
TEST_F(ViewMenu, ItsStatesFollowTheViewAndTheSelection) {
  // 5 lies between the ends of the grid's size range, so both size items can be enabled in the
  // first context.
  HMSettings::sharedInstance()->setLastBrowseGridSetting(5);
  struct Expect {
    int id;
    // These three take 1 for true, 0 for false and -1 to leave the state unchecked in that
    // context.
    int enabled;
    int visible;
    int checked;
  };
  const struct {
    const char* what;
    QList<int> selection;
    // With all three false the view is the grid.
    bool detail, compare, map;
    std::vector<Expect> items;
  } contexts[] = {
      {"grid, one photo", {2}, false, false, false,
       {{BRMenuView::kViewBiggerThumbnails, 1, 1, -1}, {BRMenuView::kViewSmallerThumbnails, 1, 1, -1},
        {BRMenuView::kViewZoomIn, 0, -1, -1}, {BRMenuView::kViewZoomOut, 0, -1, -1},
        {BRMenuView::kViewShowClipping, -1, 0, -1}, {BRMenuView::kViewShowFocusMask, -1, 0, -1},
        {BRMenuView::kViewModeThumbnail, 1, -1, 1}, {BRMenuView::kViewModePhoto, 1, -1, 0},
        {BRMenuView::kViewModeCompare, 1, -1, 0}, {BRMenuView::kViewModeMap, 1, -1, 0}}},
      {"detail, nothing selected", {}, true, false, false,
       {{BRMenuView::kViewZoomFit, 1, -1, -1}, {BRMenuView::kViewZoomActualPixels, 1, -1, -1},
        {BRMenuView::kViewZoomIn, 0, -1, -1}, {BRMenuView::kViewZoomOut, 0, -1, -1},
        {BRMenuView::kViewShowClipping, -1, 0, -1}, {BRMenuView::kViewModeThumbnail, 1, -1, 0},
        {BRMenuView::kViewModePhoto, 0, -1, 1}, {BRMenuView::kViewModeFilmstrip, 0, -1, 0}}},
      {"detail, one photo", {3}, true, false, false,
       {{BRMenuView::kViewZoomIn, 1, -1, -1}, {BRMenuView::kViewZoomOut, 1, -1, -1},
        {BRMenuView::kViewShowClipping, -1, 1, 0}, {BRMenuView::kViewShowFocusMask, -1, 1, 0},
        {BRMenuView::kViewBiggerThumbnails, 0, -1, -1}}},
      {"compare, two photos", {2, 3}, false, true, false,
       {{BRMenuView::kViewZoomIn, 1, -1, -1}, {BRMenuView::kViewModeCompare, 1, -1, 1},
        {BRMenuView::kViewModeThumbnail, 1, -1, 0}}},
      {"map, one photo", {2}, false, false, true,
       {{BRMenuView::kViewBiggerThumbnails, 0, -1, -1}, {BRMenuView::kViewSmallerThumbnails, 0, -1, -1},
        {BRMenuView::kViewModeMap, 1, -1, 1}, {BRMenuView::kViewModeThumbnail, 1, -1, 0}}},
      {"grid, nothing selected", {}, false, false, false,
       {{BRMenuView::kViewModePhoto, 0, -1, -1}, {BRMenuView::kViewModeFilmstrip, 0, -1, -1},
        {BRMenuView::kViewModeCompare, 0, -1, -1}, {BRMenuView::kViewModeThumbnail, 1, -1, 1},
        {BRMenuView::kViewModeMap, 1, -1, 0}, {BRMenuView::kViewFilterText, 1, -1, -1},
        {BRMenuView::kViewResetFilter, 1, -1, -1}, {BRMenuView::kViewThumbnailViewOptions, 1, -1, -1}}},
  };
  for (const auto& context : contexts) {
    select(context.selection);
    // Sets the flags the menu looks at without really switching views, so the states can be tried
    // quickly and in any order.
    controller().setViewFlagsForTesting(context.detail, context.compare, context.map);
    // Last of the three steps, because it computes the states from the selection and the flags
    // just set.
    validate();
    for (const Expect& e : context.items) {
      QAction* a = item(e.id);
      ASSERT_NE(a, nullptr) << e.id;
      // The negative value has to be skipped explicitly, as comparing it with 1 would otherwise
      // demand a disabled item.
      if (e.enabled >= 0) EXPECT_EQ(a->isEnabled(), e.enabled == 1) << context.what << ": enabled " << e.id;
      if (e.visible >= 0) EXPECT_EQ(a->isVisible(), e.visible == 1) << context.what << ": visible " << e.id;
      if (e.checked >= 0) EXPECT_EQ(a->isChecked(), e.checked == 1) << context.what << ": checked " << e.id;
    }
  }
  // At the grid's widest or narrowest setting one of the two size items has nowhere to go.
  controller().setViewFlagsForTesting(false, false, false);
  // Smaller numbers mean bigger thumbnails: at 2 there is no bigger size left, whereas smaller is
  // still possible.
  HMSettings::sharedInstance()->setLastBrowseGridSetting(2);
  validate();
  EXPECT_FALSE(item(BRMenuView::kViewBiggerThumbnails)->isEnabled());
  EXPECT_TRUE(item(BRMenuView::kViewSmallerThumbnails)->isEnabled());
}

// As built both groups stand in the menu and no view changes the list; once the grid's size
// items were taken out, each view puts its own group in front of the view separator, in order.
TEST_F(ViewMenu, TheViewsGroupStandsBeforeTheViewSeparator) {
  QMenu* menu = menus()->menu(BRMenuView::kView);
  // Collects the item texts of both groups, passing over separators, up to the section that
  // follows them.
  auto texts = [&] {
    QStringList list;
    for (QAction* a : menu->actions()) {
      // The groups end where the next section follows them: the browsers' submenu, else the
      // options item.
      if (a->menu() || a->text() == QVMenuText::kViewMenuThumbnailViewOptions) break;
      if (!a->isSeparator()) list << a->text();
    }
    return list;
  };
  // Stops at the first separator, so unlike texts() it shows which group stands directly before
  // it.
  auto beforeAnchor = [&] {
    QStringList list;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) break;
      list << a->text();
    }
    return list;
  };
  const QStringList zoom{QVMenuText::kViewMenuZoomIn, QVMenuText::kViewMenuZoomOut, QVMenuText::kViewMenuZoomFitToScreen,
                         QVMenuText::kViewMenuZoomActualPixels};
  const QStringList sizes{QVMenuText::kViewMenuBiggerThumbnails, QVMenuText::kViewMenuThumbnailsSmaller};
  const QStringList built = texts();
  EXPECT_EQ(built, sizes + zoom);
  // The plain grid comes last, so the steps after the loop start from the grid view.
  for (const auto& [detail, compare, map] : {std::tuple{true, false, false}, std::tuple{false, true, false},
                                             std::tuple{false, false, true}, std::tuple{false, false, false}}) {
    controller().setViewFlagsForTesting(detail, compare, map);
    validate();
    EXPECT_EQ(texts(), built) << detail << compare << map;
  }
  // Taking out one size item is enough to set off the swap. The next opening in the grid has to
  // bring both size items back in order and remove the zoom items.
  menu->removeAction(item(BRMenuView::kViewBiggerThumbnails));
  validate();
  EXPECT_EQ(beforeAnchor(), sizes);
  EXPECT_EQ(texts(), sizes) << "the zoom items are out";
  // In the detail view the exchange runs the other way: the zoom group comes in and the size items
  // go.
  controller().setViewFlagsForTesting(true, false, false);
  validate();
  EXPECT_EQ(beforeAnchor(), zoom);
  EXPECT_EQ(texts(), zoom);
  // Compare uses the zoom group as well, so passing from detail to compare must neither change nor
  // double it.
  controller().setViewFlagsForTesting(false, true, false);
  validate();
  EXPECT_EQ(texts(), zoom);
  // Leaving browse puts the grid's items back; the removed ones kept their connections.
  ASSERT_EQ(controller().deactivate(), 0);
  // The menu was last showing the zoom group for compare, so this change comes from deactivate()
  // itself.
  EXPECT_EQ(texts(), sizes);
  ASSERT_EQ(controller().activate(), 0);
  controller().setViewFlagsForTesting(false, false, false);
  // Away from both ends again, so that the smaller-thumbnails item is enabled and its trigger
  // counts.
  HMSettings::sharedInstance()->setLastBrowseGridSetting(5);
  validate();
  item(BRMenuView::kViewSmallerThumbnails)->trigger();
  // One step smaller turns 5 into 6, which happens just when the action still has its connection
  // after being removed and put back.
  EXPECT_EQ(HMSettings::sharedInstance()->lastBrowseGridSetting(), 6);
}

TEST_F(ViewMenu, FilterItemsActAndAreCheckedFromTheFilter) {
  select({2});
  QAction* threeStars = nullptr;
  // Searched by the stars property and not by text, so the wording of the items can change.
  for (QAction* a : menus()->subMenu(BRMenuView::kViewFilterByRatingMenu)->actions())
    if (a->property(BRUtils::kStarsPropertyName).toInt() == 3) threeStars = a;
  ASSERT_NE(threeStars, nullptr);
  threeStars->trigger();
  // The number of stars and the comparison are two separate choices, and this one must not reset
  // the three stars chosen before.
  item(BRMenuView::kViewFilterRatingAtLeast)->trigger();
  validate();
  EXPECT_EQ(filter().rating().first.toInt(), 3);
  // The number stored in the filter for the at-least comparison.
  EXPECT_EQ(filter().ratingOperator(), 14);
  EXPECT_TRUE(threeStars->isChecked());
  EXPECT_TRUE(item(BRMenuView::kViewFilterRatingAtLeast)->isChecked());
  EXPECT_FALSE(item(BRMenuView::kViewFilterRatingEqual)->isChecked());
  EXPECT_FALSE(item(BRMenuView::kViewFilterRatingAtMost)->isChecked());
  item(BRMenuView::kViewFilterRatingEqual)->trigger();
  validate();
  // Changing the comparison keeps the stars, and the old comparison loses its mark: two entries
  // are checked, not three.
  EXPECT_EQ(checkedIn(BRMenuView::kViewFilterByRatingMenu),
            (QStringList{threeStars->text(), QVMenuText::kFilterByRatingMenuEqual}));

  // Liked toggles the liked flag in and out of the filter.
  QAction* liked = item(BRMenuView::kViewFilterLiked);
  liked->trigger();
  // The filter holds the liked state as flag 4.
  EXPECT_TRUE(filter().userFlags().contains(4));
  validate();
  EXPECT_EQ(checkedIn(BRMenuView::kViewFilterByLikesMenu), QStringList{QVMenuText::kFilterByLikesMenuLiked});
  liked->trigger();
  // Either outcome counts as off: no flags at all, or flags without 4.
  EXPECT_TRUE(filter().userFlagsEmpty() || !filter().userFlags().contains(4));
  validate();
  EXPECT_TRUE(checkedIn(BRMenuView::kViewFilterByLikesMenu).isEmpty());

  QAction* red = nullptr;
  // The property carries the plain label name, while the visible text is taken from the action
  // itself further down.
  for (QAction* a : menus()->subMenu(BRMenuView::kViewFilterByLabelMenu)->actions())
    if (a->property(BRUtils::kLabelPropertyName).toString() == QStringLiteral("Red")) red = a;
  ASSERT_NE(red, nullptr);
  red->trigger();
  validate();
  EXPECT_EQ(checkedIn(BRMenuView::kViewFilterByLabelMenu), QStringList{red->text()});

  // Reset Filter clears every criterion the bar holds.
  item(BRMenuView::kViewResetFilter)->trigger();
  validate();
  EXPECT_TRUE(filter().ratingEmpty());
  EXPECT_TRUE(filter().labelsEmpty());
  // The check marks are compared too, because they must follow the cleared filter and not the last
  // click.
  EXPECT_FALSE(threeStars->isChecked());
  EXPECT_TRUE(checkedIn(BRMenuView::kViewFilterByLabelMenu).isEmpty());
}

TEST_F(ViewMenu, SortPreviewAndBackgroundItemsFollowTheirState) {
  item(BRMenuView::kViewSortDateCaptured)->trigger();
  // Type and direction are independent choices, so the menu ends up with one mark for each.
  item(BRMenuView::kViewSortDescending)->trigger();
  validate();
  EXPECT_EQ(checkedIn(BRMenuView::kViewSortMenu),
            (QStringList{QVMenuText::kSortMenuDateCaptured, QVMenuText::kSortMenuDescending}));
  {
    // Read from the controller, so that the test sees the real sort order besides the menu's
    // marks.
    QVRef<QVExploreSortParams> params(controller().sortParams());
    EXPECT_EQ(params->sortType(), QVExploreSortParams::kSortCapture);
    EXPECT_FALSE(params->ascending());
  }
  // The opposite pair, to show that the earlier marks are taken away and do not pile up.
  item(BRMenuView::kViewSortFileName)->trigger();
  item(BRMenuView::kViewSortAscending)->trigger();
  validate();
  EXPECT_EQ(checkedIn(BRMenuView::kViewSortMenu), (QStringList{QVMenuText::kSortMenuFileName, QVMenuText::kSortMenuAscending}));
  EXPECT_TRUE(item(BRMenuView::kViewSortCustom)->isEnabled()) << "a folder of its own";

  HMSettings* settings = HMSettings::sharedInstance();
  item(BRMenuView::kViewPreviewFast)->trigger();
  // The setting is checked before the menu opens again, so it is known to come from the trigger.
  EXPECT_EQ(settings->browsePreviewMode(), 1);
  validate();
  EXPECT_EQ(checkedIn(BRMenuView::kViewPreviewQualityMenu), QStringList{QVMenuText::kPreviewQualityFast});
  // When the preview mode is not on offer the whole submenu is disabled, whatever mode is stored.
  settings->setBrowsePreviewModeVisible(false);
  validate();
  EXPECT_FALSE(menus()->subMenu(BRMenuView::kViewPreviewQualityMenu)->isEnabled());
  // The settings are shared with other tests, so the option is switched back on.
  settings->setBrowsePreviewModeVisible(true);

  const struct {
    QColor stored;
    // The last row's colour, (1, 2, 3), matches none of the offered backgrounds, so no entry may
    // be checked.
    QStringList checked;
  } backgrounds[] = {{QColor(20, 20, 20), {QVMenuText::kPreviewBackgroundColorMenuDarkGray}},
                     {QColor(Qt::white), {QVMenuText::kPreviewBackgroundColorMenuWhite}},
                     {QColor(1, 2, 3), {}}};
  for (const auto& row : backgrounds) {
    settings->setPreviewBackgroundColor(row.stored);
    validate();
    EXPECT_EQ(checkedIn(BRMenuView::kViewBackgroundMenu), row.checked) << row.stored.name().toStdString();
  }
}

// The menus are built once: every activation hands the same objects to the host, in the bar's order.
// The Preset Browser submenu: thumbnails or a list and the columns, for both browsers of the
// window, remembered, and checked from the preset browser as the menu opens.
TEST_F(ViewMenu, ThePresetBrowserItemsSetBothBrowsersAndAreCheckedFromThem) {
  // Checked first because the rest of the test uses the submenu, which would be null without this
  // capability.
  ASSERT_TRUE(HMHostConfig::sharedInstance()->supportsPresetBrowserMenu()) << "the test edition has the submenu";
  ASSERT_NE(menus()->subMenu(BRMenuView::kViewPresetBrowserMenu), nullptr);
  // The rows build on each other. The browsers start with two columns, so List keeps that mark;
  // Three Columns keeps the list; Thumbnail keeps the three columns; One Column keeps the
  // thumbnails.
  const struct {
    int id;
    QStringList checked;
    // Mode 0 is thumbnails and 1 is the list. A columns value of -1 means that the number is not
    // compared in that row.
    int mode, columns;
  } rows[] = {
      {BRMenuView::kViewPresetBrowserList, {QVMenuText::kPresetBrowserMenuList, QVMenuText::kPresetBrowserMenuTwoColumnView}, 1, -1},
      {BRMenuView::kViewPresetBrowserThreeColumns, {QVMenuText::kPresetBrowserMenuList, QVMenuText::kPresetBrowserMenuThreeColumnView}, 1, 3},
      {BRMenuView::kViewPresetBrowserThumbnail, {QVMenuText::kPresetBrowserMenuThumbnail, QVMenuText::kPresetBrowserMenuThreeColumnView}, 0, 3},
      {BRMenuView::kViewPresetBrowserOneColumn, {QVMenuText::kPresetBrowserMenuThumbnail, QVMenuText::kPresetBrowserMenuOneColumnView}, 0, 1},
  };
  // Two browsers that keep what they are asked.
  struct Browser : KTZPresetBrowser {
    // The members up to currentCategory() are there because the interface asks for them; the test
    // uses just the mode and the columns.
    void setColorProfileName(const QString&) override {}
    QString colorProfileName() const override { return QString(); }
    bool enterPresetCategory(int, const QVExploreKey&) override { return false; }
    QVExploreKey currentCategory() const override { return QVExploreKey(); }
    void setViewMode(int m) override { mode = m; }
    int viewMode() const override { return mode; }
    void setColumnCount(int n) override { columns = n; }
    int columnCount() const override { return columns; }
    int mode = 0, columns = 2;
  } presets, filters;
  // The host gets pointers to locals, so they have to be taken back at the end of the test.
  fBrowse->host.presets = &presets;
  fBrowse->host.filters = &filters;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    item(row.id)->trigger();
    // Both browsers of the window must follow a single click, not just one of them.
    for (const Browser* browser : {&presets, &filters}) {
      EXPECT_EQ(browser->mode, row.mode);
      if (row.columns > 0) EXPECT_EQ(browser->columns, row.columns);
    }
    // The choice also goes to the settings, from which it can be restored later.
    EXPECT_EQ(HMSettings::sharedInstance()->getPresetBrowserViewMode(), row.mode) << "remembered";
    if (row.columns > 0) EXPECT_EQ(HMSettings::sharedInstance()->lastBrowserColumnMode(), row.columns);
    validate();
    EXPECT_EQ(checkedIn(BRMenuView::kViewPresetBrowserMenu), row.checked);
  }
  // Cleared before the two browsers go out of scope, as the fixture's host lives on until
  // TearDown.
  fBrowse->host.presets = fBrowse->host.filters = nullptr;
}

TEST_F(ViewMenu, ActivationsHandOutTheSameMenus) {
  // A copy of the pointers, since the host's own list is emptied by deactivate() below.
  const QList<QMenu*> first = fBrowse->host.shown;
  QStringList titles;
  for (QMenu* menu : first) titles << menu->title();
  EXPECT_EQ(titles, (QStringList{QVMenuText::kFileMenu, QVMenuText::kEditMenu, QVMenuText::kAlbumMenu, QVMenuText::kPhotoMenu,
                                 QVMenuText::kSettingsMenu, QVMenuText::kViewMenu, QVMenuText::kWindowMenu,
                                 QStringLiteral("Help")}))
      << "no sync menu while the service cannot be used";
  // One action is remembered besides the menus, to show that their contents are not built again
  // either.
  QAction* zoom = item(BRMenuView::kViewZoomIn);
  // Two rounds, so that a second activation is tested as well as the first.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(controller().deactivate(), 0);
    EXPECT_TRUE(fBrowse->host.shown.isEmpty());
    ASSERT_EQ(controller().activate(), 0);
    // Compares pointers, not titles: menus that merely look the same would fail here.
    EXPECT_EQ(fBrowse->host.shown, first);
    EXPECT_EQ(item(BRMenuView::kViewZoomIn), zoom);
  }
}

}  // namespace
