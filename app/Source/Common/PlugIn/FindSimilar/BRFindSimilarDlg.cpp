// The find-similar window: its form, the group grid, the compare view and the searches it runs.
#include "BRFindSimilarDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include "BRFindSimilarCmd.h"
#include "BRFindSimilarMoveCmd.h"
#include "BRFindSimilarRecycleUndoCmd.h"
#include "BRFindSimilarRejectUndoCmd.h"
#include "BRFindSimilarSkipGroupUndoCmd.h"
#include "BRFindSimilarOptionsPane.h"
#include "BRFindSimilarPictureLoader.h"
#include "BRFindSimilarWizardDlg.h"
#include "BRFindSimiliarMetadataPane.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "IBRGridSearches.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "QVKeySequence.h"
#include "ZarvoInfoNavigator.h"
#include "ZarvoMessageBox.h"

namespace {

// Shows the groups a search found, as a grid of all of them or one group side by side, and turns
// the user's choices into undoable steps. search runs the command and passes its results to
// setResults, which rebuilds the grid; its cells and headers then stay until the next results.
// Resolved photos and skipped groups are only remembered in two sets, and layOut brings grid,
// buttons and compare view into line after a change to them. shownPhotos is the one rule for what
// is still open. Pictures are decoded elsewhere and reach their labels later through
// onPictureDecoded.
void FindSimilarTrace(const QString& text) { BRFindSimilarDlg::trace(text); }

// Screen coordinates, then size: an 80 by 24 button whose corner is at 300, 200 gives "300 200 80
// 24", whatever widget it sits in.
QString FindSimilarRect(const QWidget* widget) {
  const QPoint at = widget->mapToGlobal(QPoint(0, 0));
  return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
}

// "<what> deletemarked|deleteall|newsubfolder|skip X Y W H enabled|disabled" for the resolving
// buttons of a group's header or of the compare view.
void TraceResolveButtons(const QWidget* box, const QString& what) {
  static const char* const kinds[] = {"deletemarked", "deleteall", "newsubfolder", "skip"};
  for (const QPushButton* button : box->findChildren<QPushButton*>()) {
    // The action numbers are those makeResolveButtons sets, and kinds must stay in their order.
    // The clamp keeps the index inside the table; a button without the property reads as 0.
    const int action = std::clamp(button->property("action").toInt(), 0, 3);
    FindSimilarTrace(QStringLiteral("%1 %2 %3 %4")
                         .arg(what, QLatin1String(kinds[action]), FindSimilarRect(button))
                         .arg(button->isEnabled() ? "enabled" : "disabled"));
  }
}

// The side is part of the key pictures are cached under, so one photo is held separately for the
// grid, the compare view and the filmstrip.
constexpr int kFindSimilarCellSide = 150;
constexpr int kFindSimilarCompareSide = 360;
constexpr int kFindSimilarStripSide = 96;

}  // namespace

// Opens the window after a first search when the wizard is wanted, or else empty. A cancelled
// first search still opens it, so that the user can change the options and search again, and the
// caller then gets 0 instead of 1007.
int BRFindSimilarDlg::execute(IBRController* controller, bool showWizard) {
  QWidget* parent = controller ? controller->hostWindow() : nullptr;
  BRFindSimilarParams params;
  params.threadCount = std::max(1, QThread::idealThreadCount());
  // The window opens as the last one closed; the start dialog chooses source and method anew.
  restoreLastParams(params);
  // Left before the window exists, so backing out of the wizard pauses nothing.
  if (showWizard && !BRFindSimilarWizardDlg::execute(params, parent)) return 0;
  BRFindSimilarDlg window(controller, params, parent);
  int rc = 0;
  if (showWizard) {
    rc = window.search();
    // The window is a local, so its destructor runs on this return too and lets go of what the
    // constructor paused.
    if (rc != 0 && rc != 1007) return rc;
  } else {
    window.setResults(nullptr);
  }
  window.exec();
  window.saveCurrentParams();
  return rc == 1007 ? 0 : rc;
}

// Builds the widgets first and connects them afterwards. setRejectMode and setResults come last
// because they reach into widgets from all parts of the window, among them the footer button and
// the compare view's button row.
BRFindSimilarDlg::BRFindSimilarDlg(IBRController* controller, const BRFindSimilarParams& params, QWidget* parent)
    : QDialog(parent), mController(controller), mParams(params) {
  setObjectName(QStringLiteral("BRFindSimilarDlg"));
  mLoader = new BRFindSimilarPictureLoader(this);
  connect(mLoader, &BRFindSimilarPictureLoader::decoded, this, &BRFindSimilarDlg::onPictureDecoded);
  setWindowTitle(tr("Vized Uzodeziv"));
  resize(1100, 760);
  // The catalogue is not changed under the groups while they are reviewed; what was paused here
  // is resumed however the window ends (the destructor).
  if (QVExploreService* service = QVExploreService::sharedInstance()) {
    service->pauseCataloger();
    mCataloguerPaused = true;
  }
  // Sync too, unless someone else holds it already: only what this window paused is let go.
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  if (!sync->isPaused()) {
    sync->setPaused(true);
    mSyncPaused = true;
  }
  FindSimilarTrace(QStringLiteral("paused sync=%1 cataloguer=%2 fileops=0").arg(sync->isPaused() ? 1 : 0).arg(mCataloguerPaused ? 1 : 0));

  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  mSummary = new QLabel(this);
  mSummary->setObjectName(QStringLiteral("mSummary"));
  bar->addWidget(mSummary, 1);
  mAutoMark = new QCheckBox(tr("Auto Mark"), this);
  mAutoMark->setObjectName(QStringLiteral("mAutoMark"));
  // Set before the toggled signal is connected further down, so restoring the stored choice does
  // not run onAutoMark.
  mAutoMark->setChecked(mParams.automark);
  bar->addWidget(mAutoMark);
  mSettings = new QPushButton(tr("Rules..."), this);
  mSettings->setObjectName(QStringLiteral("mSettings"));
  mSettings->setToolTip(tr("The rules Auto Mark chooses the photo to keep by, in the preferences"));
  bar->addWidget(mSettings);
  bar->addWidget(new QLabel(tr("Reject Mode"), this));
  mRejectMode = new QComboBox(this);
  mRejectMode->setObjectName(QStringLiteral("mRejectMode"));
  mRejectMode->addItem(tr("Reject"), int(BRFindSimilarParams::kReject));
  mRejectMode->addItem(tr("Delete"), int(BRFindSimilarParams::kDelete));
  mRejectMode->setToolTip(tr("What the resolving buttons do with the photos: mark them rejected in the catalogue, or move "
                             "them to the Trash"));
  bar->addWidget(mRejectMode);
  mSearch = new QPushButton(tr("Search"), this);
  mSearch->setObjectName(QStringLiteral("mSearch"));
  bar->addWidget(mSearch);
  mGridButton = new QPushButton(tr("Grid"), this);
  mGridButton->setObjectName(QStringLiteral("mGridButton"));
  mCompareButton = new QPushButton(tr("Compare"), this);
  mCompareButton->setObjectName(QStringLiteral("mCompareButton"));
  bar->addWidget(mGridButton);
  bar->addWidget(mCompareButton);
  layout->addLayout(bar);

  mPages = new QStackedWidget(this);
  mGridArea = new QScrollArea(mPages);
  mGridArea->setWidgetResizable(true);
  // Space and the arrows belong to the window (marks and walking), not to the scrolling.
  mGridArea->setFocusPolicy(Qt::NoFocus);
  mPages->addWidget(mGridArea);
  auto* compare = new QWidget(mPages);
  auto* compareLayout = new QVBoxLayout(compare);
  auto* walk = new QHBoxLayout();
  mPrevious = new QPushButton(QStringLiteral("\u25C0"), compare);
  mPrevious->setObjectName(QStringLiteral("mPrevious"));
  mNext = new QPushButton(QStringLiteral("\u25B6"), compare);
  mNext->setObjectName(QStringLiteral("mNext"));
  mCompareCaption = new QLabel(compare);
  mCompareCaption->setObjectName(QStringLiteral("mCompareCaption"));
  mCompareCaption->setAlignment(Qt::AlignCenter);
  walk->addWidget(mPrevious);
  walk->addWidget(mCompareCaption, 1);
  walk->addWidget(mNext);
  compareLayout->addLayout(walk);
  mCompareButtons = new QWidget(compare);
  // A layout made with a widget as its parent installs itself there, so no pointer is kept;
  // makeResolveButtons' box is later put into it by way of layout().
  new QHBoxLayout(mCompareButtons);
  mCompareButtons->layout()->setContentsMargins(0, 0, 0, 0);
  compareLayout->addWidget(mCompareButtons);
  mCompareRow = new QWidget(compare);
  new QHBoxLayout(mCompareRow);
  compareLayout->addWidget(mCompareRow, 1);
  mFilmstrip = new QListWidget(compare);
  mFilmstrip->setObjectName(QStringLiteral("mFilmstrip"));
  mFilmstrip->setViewMode(QListView::IconMode);
  mFilmstrip->setFlow(QListView::LeftToRight);
  mFilmstrip->setWrapping(false);
  mFilmstrip->setIconSize(QSize(96, 96));
  mFilmstrip->setFixedHeight(140);
  mFilmstrip->setFocusPolicy(Qt::NoFocus);
  compareLayout->addWidget(mFilmstrip);
  mPages->addWidget(compare);
  auto* body = new QHBoxLayout();
  body->addWidget(mPages, 1);
  mOptions = new BRFindSimilarOptionsPane(this);
  mOptions->setFixedWidth(300);
  mOptions->setParams(mParams, true);
  // The pane column: the search options over the current photo's file information.
  auto* column = new QVBoxLayout();
  column->addWidget(mOptions);
  column->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(tr("File Info")), this));
  mInfo = new BRFindSimiliarMetadataPane(this);
  mInfo->setFixedWidth(300);
  column->addWidget(mInfo, 1);
  body->addLayout(column);
  layout->addLayout(body, 1);

  auto* footer = new QHBoxLayout();
  mDeleteAllButton = new QPushButton(tr("Delete All Marked"), this);
  mDeleteAllButton->setObjectName(QStringLiteral("mDeleteAllButton"));
  mDeleteAllButton->setAutoDefault(false);
  mDeleteAllButton->setFocusPolicy(Qt::NoFocus);
  footer->addWidget(mDeleteAllButton);
  footer->addStretch();
  mDoneButton = new QPushButton(tr("Done"), this);
  mDoneButton->setObjectName(QStringLiteral("mDoneButton"));
  mDoneButton->setAutoDefault(false);
  footer->addWidget(mDoneButton);
  layout->addLayout(footer);
  // Push buttons in a dialog are auto-default, so without this the Enter key would press one of
  // them. Taking their focus away keeps the keyboard with the window's own shortcuts.
  for (QPushButton* button : {mSearch, mSettings, mGridButton, mCompareButton, mPrevious, mNext}) {
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
  }
  mAutoMark->setFocusPolicy(Qt::NoFocus);

  // Space marks or unmarks the selected photo; the arrows walk the photos, or the groups in the
  // compare view. Shortcuts, so that no child's own use of the keys comes first.
  const auto shortcut = [this](Qt::Key key, std::function<void()> action) {
    auto* entry = new QShortcut(QKeySequence(key), this);
    entry->setContext(Qt::WindowShortcut);
    connect(entry, &QShortcut::activated, this, std::move(action));
  };
  shortcut(Qt::Key_Space, [this] { toggleSelected(); });
  shortcut(Qt::Key_Right, [this] {
    // View mode 3 is the compare view and 0 the grid. At either end of the grid nextShownCell
    // gives -1 and the selection stays where it is.
    if (mViewMode == 3) walkGroups(1);
    else if (const int next = nextShownCell(mSelected, 1); next >= 0) selectCell(next);
  });
  shortcut(Qt::Key_Left, [this] {
    if (mViewMode == 3) walkGroups(-1);
    else if (const int previous = nextShownCell(mSelected, -1); previous >= 0) selectCell(previous);
  });
  // Stars, colour labels and rotation act on the selected photo through the browse, as there.
  const QList<std::pair<QKeySequence, int>> stars{{QVKeySequence::kClearStars(), 0}, {QVKeySequence::kStars1(), 1},
                                                  {QVKeySequence::kStars2(), 2},     {QVKeySequence::kStars3(), 3},
                                                  {QVKeySequence::kStars4(), 4},     {QVKeySequence::kStars5(), 5}};
  for (const auto& [sequence, rating] : stars) {
    auto* entry = new QShortcut(sequence, this);
    // The rating is captured by a copy of its own name because a structured binding cannot be
    // captured directly in every language standard. The same is done for labels and turns below.
    connect(entry, &QShortcut::activated, this, [this, rating = rating] {
      const QVExploreKey key = selectedKey();
      // A valid key also proves that mSelected is inside mCells, which the trace line relies on
      // when it indexes the cell.
      if (!mController || !key.isValid()) return;
      mController->saveRating({key}, rating);
      FindSimilarTrace(QStringLiteral("rating %1 %2").arg(rating).arg(mCells[size_t(mSelected)].path));
    });
  }
  const QList<std::pair<QKeySequence, const char*>> labels{
      {QVKeySequence::kRed(), "Red"}, {QVKeySequence::kYellow(), "Yellow"}, {QVKeySequence::kGreen(), "Green"}, {QVKeySequence::kBlue(), "Blue"}};
  for (const auto& [sequence, label] : labels) {
    auto* entry = new QShortcut(sequence, this);
    connect(entry, &QShortcut::activated, this, [this, label = QString::fromLatin1(label)] {
      const QVExploreKey key = selectedKey();
      if (!mController || !key.isValid()) return;
      mController->saveLabel({key}, label);
      FindSimilarTrace(QStringLiteral("label %1 %2").arg(label, mCells[size_t(mSelected)].path));
    });
  }
  // The numbers are cast to QVCoreRotateDirection in the handler, so they must stay in step with
  // that enum.
  const QList<std::pair<QKeySequence, int>> turns{{QVKeySequence::kRotate90DegreesCW(), 2}, {QVKeySequence::kRotate90DegreesCCW(), 3}};
  for (const auto& [sequence, direction] : turns) {
    auto* entry = new QShortcut(sequence, this);
    connect(entry, &QShortcut::activated, this, [this, direction = direction] {
      const QVExploreKey key = selectedKey();
      if (!mController || !key.isValid()) return;
      const int rc = mController->rotate({key}, QVCoreRotateDirection(direction));
      FindSimilarTrace(QStringLiteral("rotate %1 %2 %3").arg(direction).arg(rc).arg(mCells[size_t(mSelected)].path));
    });
  }
  // Ctrl+Z and Ctrl+Shift+Z undo and redo the window's steps on the browse's history.
  auto* undoKey = new QShortcut(QKeySequence::Undo, this);
  // The stack is looked up at each key press and not captured, since undoStack may answer with the
  // browse's stack or with the window's own.
  connect(undoKey, &QShortcut::activated, this, [this] {
    if (undoStack()->canUndo()) undoStack()->undo();
  });
  auto* redoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this);
  connect(redoKey, &QShortcut::activated, this, [this] {
    if (undoStack()->canRedo()) undoStack()->redo();
  });
  setRejectMode(mParams.reject_mode);
  // The activated signal comes only from the user's choice, not from setCurrentIndex, so
  // setRejectMode can set the row without being called again.
  connect(mRejectMode, &QComboBox::activated, this, [this](int row) { setRejectMode(mRejectMode->itemData(row).toInt()); });
  // A null group stands for all groups: the marked photos of each one still shown.
  connect(mDeleteAllButton, &QPushButton::clicked, this, [this] { resolvePhotos(nullptr, true); });
  connect(mDoneButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(mAutoMark, &QCheckBox::toggled, this, [this](bool on) { onAutoMark(on); });
  connect(mSettings, &QPushButton::clicked, this, [this] { onSettings(); });
  connect(mSearch, &QPushButton::clicked, this, [this] {
    const int rc = search();
    // A cancel is the user's own wish and gets no message; other failures do.
    if (rc != 0 && rc != 1007)
      ZarvoMessageBox::warning(this, tr("Vized Uzodeziv"), tr("The search could not be finished (%1).").arg(rc));
  });
  // The options pane's Search: its source, method and thresholds, searched again.
  connect(mOptions, &BRFindSimilarOptionsPane::paramsChanged, this, [this] {
    // The pane's values are taken over into mParams before the search reads them. The Search
    // button in the bar goes straight to search with mParams as they stand.
    mOptions->getParams(mParams);
    const int rc = search();
    if (rc != 0 && rc != 1007)
      ZarvoMessageBox::warning(this, tr("Vized Uzodeziv"), tr("The search could not be finished (%1).").arg(rc));
  });
  connect(mGridButton, &QPushButton::clicked, this, [this] { setViewMode(0); });
  connect(mCompareButton, &QPushButton::clicked, this, [this] { setViewMode(3); });
  connect(mPrevious, &QPushButton::clicked, this, [this] { walkGroups(-1); });
  connect(mNext, &QPushButton::clicked, this, [this] { walkGroups(1); });
  // Builds the empty grid with its hint text, so that later calls find mGrid and mEmptyGrid in
  // place.
  setResults(nullptr);
}

BRFindSimilarDlg::~BRFindSimilarDlg() {
  // The service needs no null check here, because the flag is set only after the constructor found
  // one.
  if (mCataloguerPaused) QVExploreService::sharedInstance()->resumeCataloger();
  if (mSyncPaused) QVDevivIzuvara::sharedInstance()->setPaused(false);
  FindSimilarTrace(QStringLiteral("restored sync=%1 cataloguer=0 fileops=0").arg(QVDevivIzuvara::sharedInstance()->isPaused() ? 1 : 0));
}

// Searches with the current parameters and shows what was found. On a cancel or a failure the
// results already on screen stay, with their marks and hidden groups, because setResults runs only
// for code 0.
int BRFindSimilarDlg::search() {
  // A copy, so that the photo list gathered for this search is not kept in mParams.
  BRFindSimilarParams params = mParams;
  // The current photos: every photo the browse lists, not only the selected ones.
  if (params.source_type == BRFindSimilarParams::kSourcePhotos && mController && mController->gridSearches())
    params.photos = mController->gridSearches()->getKeysInCachedResults();
  params.threadCount = std::max(1, QThread::idealThreadCount());
  // The defaults are loaded first and then handed to the settings, so there are rules to work with
  // even without a settings object.
  std::vector<HMAutoMarkRule> rules = HMAutoMarkRule::defaultRules();
  if (HMSettings* settings = HMSettings::sharedInstance()) settings->getAutoMarkRules(rules);
  BRFindSimilarCmd command(params, rules);
  // The first search started by execute runs before the window is on screen, so the progress
  // window is then put over the parent instead.
  const int rc = command.execute(isVisible() ? this : parentWidget());
  if (rc == 0) {
    setResults(command.results());
    // The introduction follows the window's first search, once the window is on screen.
    mSearched = true;
    if (isVisible()) QTimer::singleShot(0, this, [this] { showFirstRunDialog(); });
  }
  return rc;
}

QString BRFindSimilarDlg::summary() const {
  const int photos = mResults ? mResults->photoCount() : 0, groups = mResults ? mResults->groupCount() : 0;
  return tr("%1 similar photos in %2 groups").arg(photos).arg(groups);
}

void BRFindSimilarDlg::trace(const QString& text) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("findsimilar: ") + text);
}

// Replaces everything on screen with the given results; null means none and leaves an empty grid.
// The two sets are emptied before buildGrid, because the grid asks shownPhotos what to show.
void BRFindSimilarDlg::setResults(BRFindSimilarResults* results) {
  // The command that made the results is a local of search and goes away with it, so the window
  // needs a reference of its own.
  mResults = QVRef<BRFindSimilarResults>::Retain(results);
  // A new search starts with every group shown; older steps still undo on disk and in the catalogue.
  mResolved.clear();
  mSkipped.clear();
  mSummary->setText(summary());
  FindSimilarTrace(QStringLiteral("summary ") + summary());
  mCompareGroup = 0;
  buildGrid();
  const bool any = mResults && mResults->groupCount() > 0;
  mCompareButton->setEnabled(any);
  // The compare view cannot stand without a group, so an empty outcome falls back to the grid;
  // otherwise an open compare view is rebuilt from the first group.
  if (!any) setViewMode(0);
  else if (mViewMode == 3) buildCompare();
  // The new widgets get their final geometry only when the event loop runs, so the trace waits for
  // one turn. With this as the context, the call is dropped if the window is destroyed first.
  QTimer::singleShot(0, this, [this] { traceLayout(); });
}

// Gives the cached picture, or asks the loader for it and returns an empty pixmap meanwhile. The
// key joins path and side, as in "/photos/a.jpg@150".
QPixmap BRFindSimilarDlg::picture(const QString& path, int side) {
  const QString cacheKey = path + QLatin1Char('@') + QString::number(side);
  const auto found = mPictures.constFind(cacheKey);
  if (found != mPictures.constEnd()) return found.value();
  // Decoded off this thread; the label or filmstrip entry gets it when it is ready.
  mLoader->request(path, side);
  return QPixmap();
}

void BRFindSimilarDlg::setPicture(QLabel* label, const QString& path, int side) {
  const QPixmap pixmap = picture(path, side);
  if (!pixmap.isNull()) {
    label->setPixmap(pixmap);
    return;
  }
  label->setText(tr("Loading…"));
  // Several labels may wait under one key, for instance when a photo is in two groups;
  // onPictureDecoded serves them all at once.
  mWaiting[path + QLatin1Char('@') + QString::number(side)].append(label);
}

void BRFindSimilarDlg::onPictureDecoded(const QString& path, int side, const QImage& image) {
  const QString cacheKey = path + QLatin1Char('@') + QString::number(side);
  // The loader hands over a QImage because a QPixmap belongs to the user-interface thread, where
  // this slot turns one into the other.
  const QPixmap pixmap = QPixmap::fromImage(image);
  mPictures.insert(cacheKey, pixmap);
  // take removes the list, so no label is served twice. The pointers turn null when a rebuilt grid
  // or compare view has deleted its labels in the meantime.
  for (const QPointer<QLabel>& label : mWaiting.take(cacheKey))
    if (label) {
      if (pixmap.isNull()) label->setText(tr("No picture"));
      else label->setPixmap(pixmap);
    }
  // Filmstrip entries are list items, not labels, and cannot wait in mWaiting; they are found by
  // the path buildCompare stored in them.
  if (side == kFindSimilarStripSide)
    for (int row = 0; row < mFilmstrip->count(); ++row)
      if (mFilmstrip->item(row)->data(Qt::UserRole).toString() == path) mFilmstrip->item(row)->setIcon(QIcon(pixmap));
  if (mLoader->pending() == 0) trace(QStringLiteral("pictures ready"));
}

// Makes a header and cells for every group, then leaves placing and hiding to refreshGrid. Cells
// are never removed singly, so an index into mCells stays good until the next call, and the
// handlers rely on that.
void BRFindSimilarDlg::buildGrid() {
  mCells.clear();
  mHeaders.clear();
  // The old index must be forgotten along with the old cells, or the next selectCell would restyle
  // a new frame as if it had been the selected one.
  mSelected = -1;
  mGrid = new QWidget();
  auto* rows = new QVBoxLayout(mGrid);
  QVExploreService* service = QVExploreService::sharedInstance();
  // The clamp also protects refreshGrid's division from a stored column count of 0.
  const int columns = std::clamp(mParams.grid_columns, 1, 5);
  int groupIndex = 0;
  if (mResults)
    for (const auto& group : mResults->groups()) {
      // Every photo gets its cell; what is resolved or skipped is hidden (refreshGrid).
      const QList<QVExploreKey> shown = group->photos();
      auto* header = new QWidget(mGrid);
      auto* headerLayout = new QHBoxLayout(header);
      headerLayout->setContentsMargins(0, 6, 0, 0);
      auto* title = new QLabel(QStringLiteral("<b>%1</b>").arg(group->name().toHtmlEscaped()), header);
      headerLayout->addWidget(title);
      headerLayout->addStretch();
      headerLayout->addWidget(makeResolveButtons(group.get(), header, QString(), groupIndex + 1));
      header->setProperty("photos", int(shown.size()));
      header->setProperty("name", group->name());
      rows->addWidget(header);
      auto* cells = new QGridLayout();
      // The header number starts at 1, which leaves 0 for a button without a group. The group
      // pointer is borrowed from mResults, which holds the groups.
      mHeaders.push_back(Header{groupIndex + 1, group.get(), header, cells, {}});
      for (const QVExploreKey& key : shown) {
        QVQtPath path;
        if (service) service->pathFromKey(key, &path);
        auto* frame = new QFrame(mGrid);
        frame->setFrameShape(QFrame::Box);
        frame->setFixedSize(kFindSimilarCellSide + 20, kFindSimilarCellSide + 50);
        auto* cellLayout = new QVBoxLayout(frame);
        auto* image = new QLabel(frame);
        image->setAlignment(Qt::AlignCenter);
        setPicture(image, path.path(), kFindSimilarCellSide);
        cellLayout->addWidget(image, 1);
        auto* check = new QCheckBox(path.filename(), frame);
        check->setFocusPolicy(Qt::NoFocus);
        // Set before the handler is connected, so filling the grid does not write the marks back
        // or trace each one.
        check->setChecked(group->isChecked(key));
        cellLayout->addWidget(check);
        // Handlers capture this index and not a reference to the cell, because mCells may move its
        // elements as it grows.
        const int index = int(mCells.size());
        mCells.push_back(Cell{groupIndex, key, path.path(), frame, check});
        mHeaders.back().members.push_back(index);
        BRFindSimilarResultsGroup* held = group.get();
        // The cell's key now (a photo put back from the Trash has a new one).
        connect(check, &QCheckBox::toggled, this, [this, held, index](bool on) {
          // The mark is written to the group, which is where shownPhotos and the undo steps' marks
          // are kept; the check box only mirrors it.
          held->setChecked(mCells[size_t(index)].key, on);
          updateResolveControls();
          FindSimilarTrace(QStringLiteral("cell %1 %2 %3 %4")
                               .arg(index)
                               .arg(mCells[size_t(index)].path)
                               .arg(on ? "checked" : "unchecked")
                               .arg(FindSimilarRect(mCells[size_t(index)].frame)));
        });
        frame->setProperty("cell", index);
      }
      // The column after the last one takes the spare width, so the cells stay packed to the left:
      // with 4 columns they use 0 to 3 and column 4 stretches.
      cells->setColumnStretch(columns, 1);
      rows->addLayout(cells);
      ++groupIndex;
    }
  const bool searched = mResults && mResults->groupCount() > 0;
  mEmptyGrid = new QLabel(searched ? tr("Every group is resolved or skipped. Undo brings a step back; Search looks again.")
                                   : tr("No similar photos to show. Choose what to look for under Search Options and press "
                                        "Search."),
                          mGrid);
  mEmptyGrid->setObjectName(QStringLiteral("mAllResolved"));
  mEmptyGrid->setAlignment(Qt::AlignCenter);
  rows->addWidget(mEmptyGrid);
  rows->addStretch();
  // The scroll area takes ownership and deletes the grid it held before, with all the old frames
  // and labels.
  mGridArea->setWidget(mGrid);
  // A click on a cell selects it (the check box still toggles on its own).
  for (size_t index = 0; index < mCells.size(); ++index) {
    QFrame* frame = mCells[index].frame;
    // A see-through button laid over the picture part of the frame catches the click. Its height
    // is 150 of the frame's 200, which leaves the check box row underneath free.
    auto* button = new QPushButton(frame);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(0, 0, frame->width(), kFindSimilarCellSide);
    button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    connect(button, &QPushButton::clicked, this, [this, index] { selectCell(int(index)); });
  }
  // The frames enter their grid layouts here, and the shown flags are set that nextShownCell needs
  // on the next line.
  refreshGrid();
  if (!mCells.empty()) selectCell(nextShownCell(-1, 1));
  updateResolveControls();
}

// Brings headers and cells into line with the resolved photos, the skipped groups and the marks.
// It keeps every widget, so a step that is undone gets its old cell back in its old order.
void BRFindSimilarDlg::refreshGrid() {
  const int columns = std::clamp(mParams.grid_columns, 1, 5);
  bool any = false;
  // Only the cells are placed again; no widget is made or destroyed.
  for (Header& header : mHeaders) {
    const QList<QVExploreKey> shown = shownPhotos(header.group, false);
    header.row->setVisible(!shown.isEmpty());
    header.row->setProperty("photos", int(shown.size()));
    any = any || !shown.isEmpty();
    int place = 0;
    for (int index : header.members) {
      Cell& cell = mCells[size_t(index)];
      cell.shown = shown.contains(cell.key);
      // The marks as the group holds them (the rules may have set them).
      if (cell.check->isChecked() != header.group->isChecked(cell.key)) {
        // Without the blocker the toggled handler would write the mark back, update all buttons
        // and trace a line for every box changed here.
        const QSignalBlocker blocker(cell.check);
        cell.check->setChecked(header.group->isChecked(cell.key));
      }
      // Takes the frame out of the layout only; it stays a child of the grid. All frames are taken
      // out in turn and the shown ones put back, so that the rest close up without gaps.
      header.cells->removeWidget(cell.frame);
      cell.frame->setVisible(cell.shown);
      if (!cell.shown) continue;
      // Row and column follow from the place among shown cells: with 3 columns, place 4 lands in
      // row 1, column 1.
      header.cells->addWidget(cell.frame, place / columns, place % columns);
      ++place;
    }
  }
  mEmptyGrid->setVisible(!any);
  // A selected photo that left the grid hands the selection on.
  if (mSelected >= 0 && mSelected < int(mCells.size()) && !mCells[size_t(mSelected)].shown) {
    const int next = nextShownCell(mSelected, 1);
    // Later photos are tried first, then earlier ones. If both give -1, selectCell clears the
    // selection and the file information.
    selectCell(next >= 0 ? next : nextShownCell(mSelected, -1));
  } else if (mSelected < 0 && any) {
    // Photos back in an emptied grid: the first of them selected again.
    selectCell(nextShownCell(-1, 1));
  }
}

// Finds the nearest shown cell after from in the direction of step, which must not be 0. From -1
// with step 1 the search starts at cell 0; -1 comes back when it runs off either end.
int BRFindSimilarDlg::nextShownCell(int from, int step) const {
  for (int index = from + step; index >= 0 && index < int(mCells.size()); index += step)
    if (mCells[size_t(index)].shown) return index;
  return -1;
}

// Makes the four buttons for one group, used in the grid's headers and in the compare view. The
// group number and action are stored as properties, by which updateResolveControls and
// TraceResolveButtons recognise the buttons again.
QWidget* BRFindSimilarDlg::makeResolveButtons(BRFindSimilarResultsGroup* group, QWidget* parent, const QString& prefix,
                                              int number) {
  auto* box = new QWidget(parent);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  const struct {
    const char* name;
    const char* text;
    int action;
  } buttons[] = {{"mDeleteMarked", QT_TR_NOOP("Delete Marked"), 0},
                 {"mDeleteAll", QT_TR_NOOP("Delete All"), 1},
                 {"mNewSubFolder", QT_TR_NOOP("New Subfolder"), 2},
                 {"mSkipGroup", QT_TR_NOOP("Skip Group"), 3}};
  for (const auto& entry : buttons) {
    auto* button = new QPushButton(tr(entry.text), box);
    // With a prefix, the leading letter of the name is dropped: "mDeleteMarked" with "mCompare"
    // becomes "mCompareDeleteMarked", so the two sets of buttons can be told apart.
    button->setObjectName(prefix.isEmpty() ? QString::fromLatin1(entry.name) : prefix + QString::fromLatin1(entry.name + 1));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("group", number);
    button->setProperty("action", entry.action);
    layout->addWidget(button);
    const int action = entry.action;
    connect(button, &QPushButton::clicked, this, [this, group, action] {
      // Held by the results, which a step's own redo may not replace: look it up again.
      if (!mResults) return;
      switch (action) {
        case 0: resolvePhotos(group, true); break;
        case 1: resolvePhotos(group, false); break;
        case 2: moveToSubfolder(group); break;
        default: skipGroup(group); break;
      }
    });
  }
  return box;
}

std::vector<BRFindSimilarResultsGroup*> BRFindSimilarDlg::shownGroups() const {
  std::vector<BRFindSimilarResultsGroup*> shown;
  if (mResults)
    for (const auto& group : mResults->groups())
      if (!shownPhotos(group.get(), false).isEmpty()) shown.push_back(group.get());
  return shown;
}

// Decides which photos of a group are still open; grid, compare view, buttons and commands all ask
// here. A skipped group gives none. Of three photos with two resolved, one would remain, and the
// group then counts as finished and gives none either.
QList<QVExploreKey> BRFindSimilarDlg::shownPhotos(const BRFindSimilarResultsGroup* group, bool markedOnly) const {
  QList<QVExploreKey> keys;
  if (!group || mSkipped.contains(group)) return keys;
  for (const QVExploreKey& key : group->photos())
    if (!mResolved.contains(key)) keys.append(key);
  // A group left with one photo is resolved: there is nothing left to compare it with.
  if (keys.size() < 2) return {};
  // Filtered after the check for two photos, so a single marked photo in a group of three is still
  // returned.
  if (markedOnly) keys.removeIf([group](const QVExploreKey& key) { return !group->isChecked(key); });
  return keys;
}

QList<QVExploreKey> BRFindSimilarDlg::markedPhotos() const {
  QList<QVExploreKey> keys;
  if (mResults)
    for (const auto& group : mResults->groups()) keys += shownPhotos(group.get(), true);
  return keys;
}

bool BRFindSimilarDlg::markedInOneFolder(const BRFindSimilarResultsGroup* group) const {
  QString folder;
  for (const Cell& cell : mCells) {
    if (!cell.shown || !cell.check->isChecked() || !group->contains(cell.key)) continue;
    const QString at = QFileInfo(cell.path).absolutePath();
    if (folder.isEmpty()) folder = at;
    else if (folder != at) return false;
  }
  return !folder.isEmpty();
}

// Enables and names all resolving buttons from the present marks and reject mode. It has to run
// after every change to marks, mode, resolved photos or skipped groups, since the buttons do not
// follow by themselves.
void BRFindSimilarDlg::updateResolveControls() {
  const auto update = [this](QWidget* box) {
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
      const int action = button->property("action").toInt();
      BRFindSimilarResultsGroup* group = nullptr;
      for (const Header& header : mHeaders)
        if (header.number == button->property("group").toInt()) group = header.group;
      // A number not found among the headers is looked up in the results, where group 1 is at
      // index 0. A button without a number ends with no group and is disabled.
      if (!group && mResults && button->property("group").toInt() > 0) {
        const auto groups = mResults->groups();
        const int index = button->property("group").toInt() - 1;
        if (index < int(groups.size())) group = groups[size_t(index)].get();
      }
      bool enabled = group != nullptr;
      // Deleting the marked needs at least one mark, and a new subfolder also needs the marked
      // photos in one folder. Delete All and Skip Group need only the group.
      if (enabled && action == 0) enabled = !shownPhotos(group, true).isEmpty();
      if (enabled && action == 2) enabled = !shownPhotos(group, true).isEmpty() && markedInOneFolder(group);
      button->setEnabled(enabled);
      // Reject mode names what the buttons do there.
      if (action == 0) button->setText(mParams.reject_mode == BRFindSimilarParams::kReject ? tr("Reject Marked") : tr("Delete Marked"));
      if (action == 1) button->setText(mParams.reject_mode == BRFindSimilarParams::kReject ? tr("Reject All") : tr("Delete All"));
    }
  };
  for (const Header& header : mHeaders) update(header.row);
  update(mCompareButtons);
  mDeleteAllButton->setText(mParams.reject_mode == BRFindSimilarParams::kReject ? tr("Reject All Marked") : tr("Delete All Marked"));
  mDeleteAllButton->setEnabled(!markedPhotos().isEmpty());
}

// Anything other than kDelete becomes kReject, so an unexpected stored value leads to the mode
// that marks photos in the catalogue and not to the one that moves them to the Trash. The mode is
// stored before the buttons are updated, because their texts depend on it.
void BRFindSimilarDlg::setRejectMode(int mode) {
  mParams.reject_mode = mode == BRFindSimilarParams::kDelete ? BRFindSimilarParams::kDelete : BRFindSimilarParams::kReject;
  const int row = mRejectMode->findData(int(mParams.reject_mode));
  const QSignalBlocker blocker(mRejectMode);
  mRejectMode->setCurrentIndex(row);
  trace(QStringLiteral("reject mode %1").arg(int(mParams.reject_mode)));
  updateResolveControls();
  QTimer::singleShot(0, this, [this] { traceLayout(); });
}

// Prefers the browse's history, so the steps can be undone there as well. Only without one does
// the window make a stack, on first use, and that stack is its child and goes away with it.
QUndoStack* BRFindSimilarDlg::undoStack() {
  if (IBRBrowseModule* module = IBRBrowseModule::existing())
    if (QUndoStack* stack = module->undoStack()) return stack;
  if (!mOwnStack) mOwnStack = new QUndoStack(this);
  return mOwnStack;
}

// QUndoStack takes ownership and calls the command's redo at once, so pushing a command is also
// what carries it out.
void BRFindSimilarDlg::push(QUndoCommand* command) { undoStack()->push(command); }

// Rejects or deletes the photos of one group, or the marked photos of all groups when group is
// null; markedOnly then makes no difference. Only photos still shown are taken.
void BRFindSimilarDlg::resolvePhotos(BRFindSimilarResultsGroup* group, bool markedOnly) {
  const QList<QVExploreKey> keys = group ? shownPhotos(group, markedOnly) : markedPhotos();
  if (keys.isEmpty()) return;
  if (mParams.reject_mode == BRFindSimilarParams::kReject) {
    push(new BRFindSimilarRejectUndoCmd(this, keys));
    return;
  }
  // The command belongs to this function until preflight agrees. If it refuses, the command is
  // destroyed and the history stays as it was; otherwise release hands it to the stack.
  auto command = std::make_unique<BRFindSimilarRecycleUndoCmd>(this, keys);
  // The Shift key is read as it is held at this moment, not as it was at the last event handled,
  // and passed to preflight.
  if (command->preflight(QApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier)))
    push(command.release());
}

void BRFindSimilarDlg::moveToSubfolder(BRFindSimilarResultsGroup* group) {
  // Only the marked photos move; updateResolveControls keeps the button off unless they share a
  // folder.
  const QList<QVExploreKey> keys = shownPhotos(group, true);
  if (keys.isEmpty()) return;
  auto command = std::make_unique<BRFindSimilarMoveCmd>(this, keys);
  if (command->preflight(QApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier)))
    push(command.release());
}

void BRFindSimilarDlg::skipGroup(BRFindSimilarResultsGroup* group) {
  // A group already skipped gets no second step, which would otherwise leave an undo that changes
  // nothing the user can tell apart.
  if (group && !mSkipped.contains(group)) push(new BRFindSimilarSkipGroupUndoCmd(this, group));
}

// Hides or brings back photos by key without touching any widget itself; layOut does the visible
// part once for the whole list.
void BRFindSimilarDlg::setPhotosResolved(const QList<QVExploreKey>& keys, bool resolved) {
  for (const QVExploreKey& key : keys) {
    if (resolved) mResolved.insert(key);
    else mResolved.remove(key);
  }
  layOut();
}

void BRFindSimilarDlg::setGroupSkipped(BRFindSimilarResultsGroup* group, bool skipped) {
  if (skipped) mSkipped.insert(group);
  else mSkipped.remove(group);
  // The layout comes first because a group brought back must have its header visible again before
  // the grid can scroll to it or the compare view can open on it.
  layOut();
  if (!skipped) {
    for (const Header& header : mHeaders)
      if (header.group == group) mGridArea->ensureWidgetVisible(header.row);
    if (mViewMode == 3 && mResults) {
      const auto groups = mResults->groups();
      for (size_t index = 0; index < groups.size(); ++index)
        if (groups[index].get() == group) showGroup(int(index));
    }
  }
}

// Sets the marks in every group that holds one of the keys and mirrors them in the check boxes.
// Signals are blocked there, so the buttons are updated once at the end and not for each photo.
void BRFindSimilarDlg::setMarks(const QList<QVExploreKey>& keys, bool marked) {
  if (!mResults) return;
  for (const auto& group : mResults->groups())
    for (const QVExploreKey& key : keys)
      if (group->contains(key)) group->setChecked(key, marked);
  for (const Cell& cell : mCells)
    if (keys.contains(cell.key)) {
      const QSignalBlocker blocker(cell.check);
      cell.check->setChecked(marked);
    }
  updateResolveControls();
}

// Follows photos whose catalogue key has changed, so that their marks, scores, resolved state and
// cells stay with them. An entry whose new key is invalid or equal to the old one is left alone in
// the groups.
void BRFindSimilarDlg::replaceKeys(const QHash<QVExploreKey, QVExploreKey>& renamed) {
  if (!mResults || renamed.isEmpty()) return;
  for (const auto& group : mResults->groups()) {
    // This copy keeps the places while photos are added and removed. With B renamed to D, the
    // group A, B, C must end as A, D, C, which setPhotoOrder restores below.
    QList<QVExploreKey> order = group->photos();
    bool changed = false;
    for (QVExploreKey& key : order) {
      const auto found = renamed.constFind(key);
      if (found == renamed.constEnd() || !found.value().isValid() || found.value() == key) continue;
      const QVExploreKey old = key;
      group->addPhoto(found.value());
      // Mark and score are copied before removePhoto, while the group still knows the old key.
      group->setChecked(found.value(), group->isChecked(old));
      group->setScore(found.value(), group->score(old));
      group->removePhoto(old);
      // remove tells whether the old key was in the set, so a photo becomes resolved under its new
      // key only if it was before.
      if (mResolved.remove(old)) mResolved.insert(found.value());
      key = found.value();
      changed = true;
    }
    if (changed) group->setPhotoOrder(order);
  }
  // The cells keep their indexes and get new keys, so the check box handlers reach the right photo
  // without being connected again.
  for (Cell& cell : mCells)
    if (const auto found = renamed.constFind(cell.key); found != renamed.constEnd() && found.value().isValid())
      cell.key = found.value();
}

// The common end of every step that resolves, skips or brings back. refreshGrid must go first,
// because the folder check for the buttons and the compare view both read the cells' shown flags.
void BRFindSimilarDlg::layOut() {
  refreshGrid();
  updateResolveControls();
  const bool any = !shownGroups().empty();
  mCompareButton->setEnabled(any);
  if (!any && mViewMode == 3) setViewMode(0);
  else if (mViewMode == 3) showGroup(mCompareGroup);
  int photos = 0;
  for (const BRFindSimilarResultsGroup* group : shownGroups()) photos += int(shownPhotos(group, false).size());
  trace(QStringLiteral("shown %1 photos in %2 groups").arg(photos).arg(shownGroups().size()));
  QTimer::singleShot(0, this, [this] { traceLayout(); });
}

// Moves the selection frame and the file information to another cell. An index outside the grid,
// such as -1, leaves nothing selected and clears the information.
void BRFindSimilarDlg::selectCell(int index) {
  if (mSelected >= 0 && mSelected < int(mCells.size())) mCells[size_t(mSelected)].frame->setStyleSheet(QString());
  mSelected = index;
  if (index >= 0 && index < int(mCells.size())) {
    mCells[size_t(index)].frame->setStyleSheet(QStringLiteral("QFrame { border: 3px solid #3d8ee0; }"));
    mInfo->setPhoto(mCells[size_t(index)].key);
  } else {
    mInfo->clear();
  }
  trace(QStringLiteral("info %1").arg(mInfo->navigator()->line(QStringLiteral("FileName"))));
}

QVExploreKey BRFindSimilarDlg::selectedKey() const {
  return mSelected >= 0 && mSelected < int(mCells.size()) ? mCells[size_t(mSelected)].key : QVExploreKey();
}

void BRFindSimilarDlg::toggleSelected() {
  if (mSelected < 0 || mSelected >= int(mCells.size())) return;
  QCheckBox* check = mCells[size_t(mSelected)].check;
  // Goes through the check box on purpose: its toggled handler stores the mark in the group,
  // updates the buttons and traces the change.
  check->setChecked(!check->isChecked());
}

// Accepts 3 only while some group is still open; every other case ends in the grid.
void BRFindSimilarDlg::setViewMode(int mode) {
  mViewMode = mode == 3 && !shownGroups().empty() ? 3 : 0;
  mPages->setCurrentIndex(mViewMode == 3 ? 1 : 0);
  if (mViewMode == 3) {
    // Coming from the grid, the comparison opens on the selected photo's group. layOut calls
    // showGroup directly and so stays with the group already compared.
    if (mSelected >= 0) mCompareGroup = mCells[size_t(mSelected)].group;
    showGroup(mCompareGroup);
  }
  FindSimilarTrace(QStringLiteral("view %1").arg(mViewMode));
  QTimer::singleShot(0, this, [this] { traceLayout(); });
}

// Shows the group at index or the nearest one still open, looking forward first. With only groups
// 1 and 4 open, index 2 shows 4; with only 0 and 1 open it shows 1.
void BRFindSimilarDlg::showGroup(int index) {
  if (!mResults || mResults->groupCount() == 0) return;
  const auto groups = mResults->groups();
  const int count = int(groups.size());
  index = std::clamp(index, 0, count - 1);
  // A group resolved or skipped is passed over: the next one shown, else the one before.
  const auto shown = [&](int at) { return !shownPhotos(groups[size_t(at)].get(), false).isEmpty(); };
  int chosen = -1;
  for (int at = index; at < count && chosen < 0; ++at)
    if (shown(at)) chosen = at;
  for (int at = index - 1; at >= 0 && chosen < 0; --at)
    if (shown(at)) chosen = at;
  if (chosen < 0) {
    // This cannot come back here, since setViewMode calls showGroup for mode 3 alone.
    setViewMode(0);
    return;
  }
  mCompareGroup = chosen;
  buildCompare();
  QTimer::singleShot(0, this, [this] { traceLayout(); });
}

// Steps over finished groups and does not wrap round: past the first or last open group nothing
// changes.
void BRFindSimilarDlg::walkGroups(int step) {
  if (!mResults) return;
  const auto groups = mResults->groups();
  for (int at = mCompareGroup + step; at >= 0 && at < int(groups.size()); at += step)
    if (!shownPhotos(groups[size_t(at)].get(), false).isEmpty()) {
      showGroup(at);
      return;
    }
}

// Fills the compare view afresh for mCompareGroup. Unlike the grid, its tiles, buttons and
// filmstrip entries are destroyed and made again each time.
void BRFindSimilarDlg::buildCompare() {
  QLayout* row = mCompareRow->layout();
  // takeAt hands the layout item to the caller, so both it and its widget are deleted here. The
  // stretch in the button row has no widget, and deleting null does nothing.
  while (QLayoutItem* item = row->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  mFilmstrip->clear();
  QLayout* buttons = mCompareButtons->layout();
  while (QLayoutItem* item = buttons->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (!mResults) return;
  const auto groups = mResults->groups();
  if (groups.empty()) return;
  mCompareGroup = std::clamp(mCompareGroup, 0, int(groups.size()) - 1);
  const auto& group = groups[size_t(mCompareGroup)];
  const QList<QVExploreKey> keys = shownPhotos(group.get(), false);
  buttons->addWidget(makeResolveButtons(group.get(), mCompareButtons, QStringLiteral("mCompare"), mCompareGroup + 1));
  static_cast<QHBoxLayout*>(buttons)->addStretch();
  int marked = 0;
  // The cells supply path, mark and shown state together, in the same order as in the grid.
  for (const Cell& cell : mCells) {
    if (cell.group != mCompareGroup || !cell.shown) continue;
    if (cell.check->isChecked()) ++marked;
    auto* tile = new QWidget(mCompareRow);
    auto* tileLayout = new QVBoxLayout(tile);
    auto* image = new QLabel(tile);
    image->setAlignment(Qt::AlignCenter);
    // The tiles share about 1000 pixels but stay within 360: two photos get 360 each, four get
    // 250. The max keeps the division away from 0.
    setPicture(image, cell.path, std::min(kFindSimilarCompareSide, 1000 / std::max(1, int(keys.size()))));
    tileLayout->addWidget(image, 1);
    auto* name = new QLabel(QFileInfo(cell.path).fileName() + (cell.check->isChecked() ? tr(" (marked)") : QString()), tile);
    name->setAlignment(Qt::AlignCenter);
    tileLayout->addWidget(name);
    row->addWidget(tile);
    // The icon may still be empty here. The path stored in the entry lets onPictureDecoded find it
    // when the picture is ready.
    auto* item = new QListWidgetItem(QIcon(picture(cell.path, kFindSimilarStripSide)), QFileInfo(cell.path).fileName(), mFilmstrip);
    item->setData(Qt::UserRole, cell.path);
  }
  // Its place among the groups still shown.
  const std::vector<BRFindSimilarResultsGroup*> shown = shownGroups();
  // Counted among open groups only, unlike mCompareGroup: with groups 0, 2 and 5 open and 2
  // compared, place is 1 and the caption reads 2 of 3.
  const int place = int(std::find(shown.begin(), shown.end(), group.get()) - shown.begin());
  mCompareCaption->setText(tr("%1 of %2 groups, %3 of %4 photos marked")
                               .arg(place + 1)
                               .arg(shown.size())
                               .arg(marked)
                               .arg(keys.size()));
  // The arrows follow the place among open groups, matching where walkGroups can still go.
  mPrevious->setEnabled(place > 0);
  mNext->setEnabled(place + 1 < int(shown.size()));
  updateResolveControls();
}

void BRFindSimilarDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown BRFindSimilarDlg"));
  // When execute searched before the window was visible, search could not show the introduction,
  // so it is caught up on here.
  if (mSearched) QTimer::singleShot(0, this, [this] { showFirstRunDialog(); });
  QTimer::singleShot(0, this, [this] { traceLayout(); });
}

void BRFindSimilarDlg::traceLayout() const {
  // Positions mean nothing while the window is hidden, and building the lines is spared when
  // tracing is off.
  if (!HMUtils::startupTraceEnabled() || !isVisible()) return;
  for (QWidget* control : std::initializer_list<QWidget*>{mAutoMark, mSearch, mGridButton, mCompareButton, mDoneButton, mPrevious,
                                                          mNext, mOptions->findChild<QWidget*>("mOptionsSearch"),
                                                          mOptions->findChild<QWidget*>("mFindMethod"),
                                                          mOptions->findChild<QWidget*>("mSource")})
    FindSimilarTrace(QStringLiteral("control %1 %2 %3")
                         .arg(control->objectName())
                         .arg(FindSimilarRect(control))
                         .arg(control->isEnabled() && control->isVisible() ? "enabled" : "disabled"));
  for (QWidget* control : std::initializer_list<QWidget*>{mRejectMode, mDeleteAllButton, mSettings})
    FindSimilarTrace(QStringLiteral("control %1 %2 %3")
                         .arg(control->objectName())
                         .arg(FindSimilarRect(control))
                         .arg(control->isEnabled() && control->isVisible() ? "enabled" : "disabled"));
  if (mViewMode == 3) {
    TraceResolveButtons(mCompareButtons, QStringLiteral("compareheader %1").arg(mCompareGroup + 1));
    FindSimilarTrace(QStringLiteral("compare %1 %2").arg(mCompareGroup + 1).arg(mCompareCaption->text()));
    // In the compare view the grid's page is hidden, so its headers and cells are not reported.
    return;
  }
  for (const Header& header : mHeaders) {
    // Groups hidden by refreshGrid are left out, while the numbers of the others stay the same, so
    // a gap in the numbers marks a finished group.
    if (header.row->isHidden()) continue;
    FindSimilarTrace(QStringLiteral("group %1 %2 %3 %4")
                         .arg(header.number)
                         .arg(header.row->property("name").toString())
                         .arg(header.row->property("photos").toInt())
                         .arg(FindSimilarRect(header.row)));
    TraceResolveButtons(header.row, QStringLiteral("header %1").arg(header.number));
  }
  for (size_t index = 0; index < mCells.size(); ++index)
    if (mCells[index].shown)
      FindSimilarTrace(QStringLiteral("cell %1 %2 %3 %4")
                         .arg(index)
                         .arg(mCells[index].path)
                         .arg(mCells[index].check->isChecked() ? "checked" : "unchecked")
                         .arg(FindSimilarRect(mCells[index].frame)));
}
