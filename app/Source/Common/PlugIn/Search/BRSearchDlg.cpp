// The search window: the definition (source, match operator, rows) and the trees made of it, the
// settled announcement and count, the window's showing and hiding, and "Create Smart Album".
#include "BRSearchDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QPushButton>
#include <QRect>
#include <QRectF>
#include <QResizeEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>
#include <utility>

#include "BRFilterSearchCriteriaEditor.h"
#include "BRSearchPresets.h"
#include "BRSearchVocabulary.h"
#include "HMPlaceTrace.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "QVCoreDeleteStyleDialog.h"
#include "QVCoreSaveStyleDialog.h"
#include "QVExploreBaseItem.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVKeySequence.h"
#include "ZarvoMessageBox.h"
#include "CBaseCore.h"

namespace {

// Hands out the static pointer by reference, so the same function serves to read, set and clear
// the shared window. Editors made by openEditor are not stored in it.
BRSearchDlg*& BRSearchDlgInstance() {
  static BRSearchDlg* dialog = nullptr;
  return dialog;
}

std::mutex& BRSearchDlgMutex() {
  static std::mutex mutex;
  return mutex;
}

// The text is built by the caller even when tracing is off; only the writing is skipped.
void BRSearchTrace(const QString& text) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(text);
}

// The lock's picture: a padlock, its shackle closed when locked and lifted open when not.
QIcon LockIcon() {
  QIcon icon;
  for (const bool closed : {false, true}) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = closed ? QColor(230, 230, 230) : QColor(150, 150, 150);
    painter.setPen(QPen(ink, 1.6));
    // Qt measures arcs in sixteenths of a degree, so 180 * 16 is the upper half circle. The box
    // runs from x 4.5 to 11.5, which is where the shackle's two legs start. The open shackle sits
    // 1.5 higher and gets the left leg alone.
    painter.drawArc(QRectF(4.5, closed ? 1.5 : 0.0, 7, 9), 0, 180 * 16);
    painter.drawLine(QPointF(4.5, closed ? 6.0 : 4.5), QPointF(4.5, 8.0));
    if (closed) painter.drawLine(QPointF(11.5, 6.0), QPointF(11.5, 8.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
    painter.end();
    // The button is checkable, so Qt picks the On picture while it is ticked and the Off picture
    // otherwise. No code has to swap the icon.
    icon.addPixmap(picture, QIcon::Normal, closed ? QIcon::On : QIcon::Off);
  }
  return icon;
}

// The items a search of the catalogue shows: photos, versions and videos.
const QSet<int32_t> kPhotoLike{2, 6, 7};

// A row whose value is missing leaves all three groups empty, and getAdvancedCriteria uses this to
// keep such a row out of the chain.
bool NodeEmpty(const QVExploreSearchParams& params) {
  return params.rootCriteriaEmpty() && params.userCriteriaEmpty() && params.fileCriteriaEmpty();
}

}  // namespace

// ---- the one dialog and its editors ----

void BRSearchDlg::initialize(QWidget* parent, IBRController* controller) {
  // The lock is held while the window is constructed. std::mutex is not recursive, so nothing the
  // constructor runs may call existingInstance or initialize.
  std::lock_guard<std::mutex> lock(BRSearchDlgMutex());
  BRSearchDlg*& dialog = BRSearchDlgInstance();
  if (dialog) {
    // A window made early without a controller takes the first one offered. A controller already
    // set is not replaced here.
    if (controller && !dialog->fController) dialog->setController(controller);
    return;
  }
  dialog = new BRSearchDlg(parent, controller, false);
  dialog->hide();
}

BRSearchDlg* BRSearchDlg::sharedInstance() {
  // Makes a window without parent or controller when none exists. initialize looks again under the
  // lock, and a later initialize call can still supply the controller.
  if (!BRSearchDlgInstance()) initialize(nullptr, nullptr);
  return BRSearchDlgInstance();
}

BRSearchDlg* BRSearchDlg::existingInstance() {
  std::lock_guard<std::mutex> lock(BRSearchDlgMutex());
  return BRSearchDlgInstance();
}

void BRSearchDlg::shutdownForTesting() {
  BRSearchDlg* dialog = nullptr;
  {
    std::lock_guard<std::mutex> lock(BRSearchDlgMutex());
    // The pointer is taken out under the lock and the window deleted after it is let go, because
    // the destructor takes the same mutex and would otherwise block forever.
    std::swap(dialog, BRSearchDlgInstance());
  }
  delete dialog;
}

void BRSearchDlg::forgetController(IBRController* controller) {
  // A controller that goes away clears the pointer only if it is the one in use, so a newer
  // controller stays in place.
  if (fController == controller) fController = nullptr;
}

BRSearchDlg* BRSearchDlg::openEditor(QWidget* parent, IBRController* controller) {
  return new BRSearchDlg(parent, controller, true);
}

bool BRSearchDlg::edit(QVExploreSearchNode** node) {
  if (!node) return false;
  // Loaded without an announcement, since the definition is only being put in front of the user. A
  // null *node opens the editor with no rows.
  if (*node) setParams(*node, false);
  // On Cancel the caller's node pointer stays as it was; only an accepted editor writes a new tree
  // into it.
  if (exec() != QDialog::Accepted) return false;
  *node = createSearchParams();
  return true;
}

BRSearchDlg::BRSearchDlg(QWidget* parent, IBRController* controller, bool editor)
    : QDialog(parent), fEditor(editor) {
  setObjectName(QStringLiteral("BRSearchDlg"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(tr("Advanced Search"));
  setMinimumWidth(650);
  auto* layout = new QVBoxLayout(this);
  auto* presetRow = new QHBoxLayout();
  auto* presetLabel = new QLabel(tr("Saved Searches"), this);
  presetLabel->setObjectName(QStringLiteral("mLabel"));
  presetLabel->setMinimumWidth(80);
  presetRow->addWidget(presetLabel);
  fPresetBox = new QComboBox(this);
  fPresetBox->setObjectName(QStringLiteral("mPresetCbox"));
  presetRow->addWidget(fPresetBox, 1);
  layout->addLayout(presetRow);
  if (editor) {
    // Editors keep the preset box but hide it, so populateStyleMenu, reset and selectCurrentPreset
    // need no test for a missing widget.
    presetLabel->hide();
    fPresetBox->hide();
  }

  auto* sourceHeader = new QLabel(tr("Source"), this);
  sourceHeader->setObjectName(QStringLiteral("mSourceLabel"));
  layout->addWidget(sourceHeader);
  auto* sourceRow = new QHBoxLayout();
  sourceRow->addWidget(new QLabel(tr("Look in"), this));
  fSource = new QComboBox(this);
  fSource->setObjectName(QStringLiteral("mSearchTypeComboBox"));
  sourceRow->addWidget(fSource, 1);
  fLock = new QToolButton(this);
  fLock->setObjectName(QStringLiteral("mLockBtn"));
  fLock->setCheckable(true);
  fLock->setAutoRaise(true);
  fLock->setIcon(LockIcon());
  fLock->setToolTip(tr("Locking will keep the filter/search when changing folders."));
  sourceRow->addWidget(fLock);
  layout->addLayout(sourceRow);
  fContextRow = new QWidget(this);
  fContextRow->setObjectName(QStringLiteral("contextWidget"));
  auto* contextLayout = new QHBoxLayout(fContextRow);
  contextLayout->setContentsMargins(0, 0, 0, 0);
  fSaveContext = new QCheckBox(tr("Always Search"), fContextRow);
  fSaveContext->setObjectName(QStringLiteral("mSaveSourceCbox"));
  contextLayout->addWidget(fSaveContext);
  // The window grows by the whole box when the row shows.
  fContextRow->setMinimumHeight(std::max(10, fSaveContext->sizeHint().height()));
  layout->addWidget(fContextRow);
  fContextRow->setVisible(false);

  auto* criteriaHeader = new QLabel(tr("Search Criteria"), this);
  criteriaHeader->setObjectName(QStringLiteral("mSearchCriteriaLabel"));
  layout->addWidget(criteriaHeader);
  auto* matchRow = new QHBoxLayout();
  matchRow->addWidget(new QLabel(tr("Match"), this));
  fMatch = new QComboBox(this);
  fMatch->setObjectName(QStringLiteral("mMatchComboBox"));
  // The order All, Any, None matters: setMatchType turns an operator into an index of this box by
  // subtracting one.
  fMatch->addItem(tr("All of the following rules"), int(QVExploreSearchNode::kOpAll));
  fMatch->addItem(tr("Any of the following rules"), int(QVExploreSearchNode::kOpAny));
  fMatch->addItem(tr("None of the following rules"), int(QVExploreSearchNode::kOpNone));
  matchRow->addWidget(fMatch, 1);
  layout->addLayout(matchRow);
  fRowsFrame = new QWidget(this);
  fRowsFrame->setObjectName(QStringLiteral("criteriaEditorFrame"));
  fRowsLayout = new QVBoxLayout(fRowsFrame);
  fRowsLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fRowsFrame);
  layout->addStretch(1);
  auto* addRow = new QHBoxLayout();
  fAddField = new QPushButton(tr("Add Field"), this);
  fAddField->setObjectName(QStringLiteral("mAddFieldButton"));
  // Push buttons in a QDialog are auto-default, so without this Enter typed in a rule's text box
  // could press the button.
  fAddField->setAutoDefault(false);
  addRow->addWidget(fAddField);
  fCountLabel = new QLabel(this);
  fCountLabel->setObjectName(QStringLiteral("mCountLabel"));
  addRow->addWidget(fCountLabel, 1);
  layout->addLayout(addRow);

  auto* bottom = new QHBoxLayout();
  fReset = new QPushButton(tr("Reset"), this);
  fReset->setObjectName(QStringLiteral("mResetBtn"));
  // A click on Reset leaves the keyboard focus where it was.
  fReset->setFocusPolicy(Qt::NoFocus);
  fReset->setAutoDefault(false);
  bottom->addWidget(fReset);
  bottom->addStretch(1);
  fSave = new QPushButton(tr("Save"), this);
  fSave->setObjectName(QStringLiteral("mSaveBtn"));
  fCancel = new QPushButton(tr("Cancel"), this);
  fCancel->setObjectName(QStringLiteral("mCancelBtn"));
  fCreateSmartAlbum = new QPushButton(tr("Create Smart Album"), this);
  fCreateSmartAlbum->setObjectName(QStringLiteral("mCreateSmartAlbumBtn"));
  fCreateSmartAlbum->setAutoDefault(false);
  for (QPushButton* button : {fSave, fCancel, fCreateSmartAlbum}) bottom->addWidget(button);
  layout->addLayout(bottom);

  // The source and preset boxes must exist before they are filled, and updateLockButton reads the
  // source's index, so this follows the building of the widgets.
  populateSources();
  populateStyleMenu();
  updateLockButton();
  // activated comes from the user's choice and not from setCurrentIndex, so populateStyleMenu and
  // selectCurrentPreset can move the box without running a command.
  connect(fPresetBox, &QComboBox::activated, this, &BRSearchDlg::onStyleMenu);
  connect(fLock, &QToolButton::toggled, this, [this] {
    if (isVisible()) traceButtons();
  });
  if (fEditor) {
    fCreateSmartAlbum->hide();
    connect(fSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(fCancel, &QPushButton::clicked, this, &QDialog::reject);
    // An editor's search is always of the catalogue.
    if (auto* model = qobject_cast<QStandardItemModel*>(fSource->model()))
      if (QStandardItem* current = model->item(0)) current->setEnabled(false);
    // Entry 0, the current photos, was just disabled, so the selection moves to entry 1, the
    // catalogued folders.
    fSource->setCurrentIndex(1);
  } else {
    fSave->hide();
    fCancel->hide();
    // The source starts at the current photos, for which no smart album is offered. The button
    // comes on when the source's index is above 0.
    fCreateSmartAlbum->setEnabled(false);
  }
  connect(fAddField, &QPushButton::clicked, this, [this] {
    // Adding a row does not start the debounce, since an empty rule changes no result. The first
    // edit in it does.
    addCriteriaEditor(QVExploreSearch::kFieldEverything, kSearchOpContains);
  });
  connect(fCreateSmartAlbum, &QPushButton::clicked, this, &BRSearchDlg::onCreateSmartAlbum);
  connect(fReset, &QPushButton::clicked, this, [this] {
    // The reset is silent and the blank row is added first, so listeners hear one announcement
    // that already describes the final state.
    reset(false);
    setPresetGuid(QString());
    updateContextRow();
    addCriteriaEditor(QVExploreSearch::kFieldEverything, kSearchOpContains);
    emitCriteriaUpdate();
  });
  connect(fMatch, &QComboBox::activated, this, &BRSearchDlg::onDefinitionChanged);
  connect(fSource, &QComboBox::activated, this, [this](int index) {
    // Index 0 is the current photos; the entries above it search the catalogue, and those can be
    // kept as a smart album.
    fCreateSmartAlbum->setEnabled(index > 0);
    updateLockButton();
    updateContextRow();
    if (fCreateSmartAlbum->isVisible()) traceButtons();
    onDefinitionChanged();
  });
  // The window's key works in the window too: it shows and hides the shared one.
  auto* toggle = new QShortcut(QVKeySequence::kOpenAdvancedSearch(), this);
  connect(toggle, &QShortcut::activated, this, [] { BRSearchDlg::sharedInstance()->toggleSearchWindow(); });
  // Each start() begins the interval again, so a burst of edits ends in one announcement,
  // kDebounceMs after the last of them.
  fDebounce.setSingleShot(true);
  fDebounce.setInterval(kDebounceMs);
  connect(&fDebounce, &QTimer::timeout, this, &BRSearchDlg::emitCriteriaUpdate);
  setController(controller);
  if (!fEditor) {
    // Only the shared window is watched, so an editor open at the same time does not mix its
    // widgets into the trace.
    HMPlaceTrace::watch(fSource, QStringLiteral("search: source"), [this] { return fSource->currentText(); });
    HMPlaceTrace::watch(fPresetBox, QStringLiteral("search: saved"), [this] { return fPresetBox->currentText(); });
    HMPlaceTrace::watch(fSaveContext, QStringLiteral("search: always"), [this] {
      return QStringLiteral("%1 %2").arg(fSaveContext->isChecked() ? "on" : "off", fSaveContext->text());
    });
    for (QPushButton* button : {fAddField, fReset, fCreateSmartAlbum})
      HMPlaceTrace::watch(button, QStringLiteral("search: button"), [button] {
        return QStringLiteral("%1 %2").arg(button->isEnabled() ? "enabled" : "disabled", button->text());
      });
  }
}

void BRSearchDlg::setController(IBRController* controller) { fController = controller; }

void BRSearchDlg::resultShown(int count) {
  if (fEditor) return;
  // emitCriteriaUpdate sets this for a definition with criteria. The first result shown afterwards
  // is traced as its opening, and later results are not.
  if (fOpenPending) {
    fOpenPending = false;
    BRSearchTrace(QStringLiteral("search: opened %1").arg(count));
  }
  // The current photos' filter counts what the grid shows.
  if (!fCountFromGrid) return;
  // Cleared so that one definition takes one count from the grid. Results the grid shows later for
  // other reasons leave the label alone.
  fCountFromGrid = false;
  showCount(count, 0);
}

void BRSearchDlg::showCount(int count, qint64 ms) {
  // A negative count stands for a search that did not run or failed and gets its own text. 1 is
  // worded apart from the plural, and 0 reads "0 photos".
  fLastCount = count;
  fCountLabel->setText(count < 0 ? tr("The search did not run.") : count == 1 ? tr("1 photo") : tr("%1 photos").arg(count));
  BRSearchTrace(QStringLiteral("search: count %1 %2 ms").arg(count).arg(ms));
  emit countSettled(count);
}

BRSearchDlg::~BRSearchDlg() {
  {
    // The shared window goes with its parent window: the next one asked for is a new one.
    std::lock_guard<std::mutex> lock(BRSearchDlgMutex());
    // Editors come through here too, so the shared pointer is cleared only when it is this window.
    if (BRSearchDlgInstance() == this) BRSearchDlgInstance() = nullptr;
  }
  // A count still running finds its generation gone and answers nobody.
  fCountGeneration->fetch_add(1);
  // Releases the reference held on fCriteria.
  setCriteria(nullptr);
}

// ---- the source ----

void BRSearchDlg::populateSources() {
  // Clearing and refilling moves the current index several times; blocked signals keep these steps
  // from reaching listeners.
  const QSignalBlocker quiet(fSource);
  // The choice is remembered by its text, because indexes shift when folders are added or removed.
  const QString current = fSource->currentText();
  fSource->clear();
  fSource->addItem(tr("Current Photos"), QVariantList{int(kCurrentPhotos), QVariant()});
  fSource->addItem(tr("Search Cataloged Folders"), QVariantList{int(kCatalogedFolders), QVariant()});
  QVExploreService* service = QVExploreService::sharedInstance();
  QList<QPair<QString, QVExploreKey>> folders;
  QList<QVExploreKey> roots;
  // Without a running catalogue the list keeps its two fixed entries.
  if (service && QVExploreService::sRunning && service->getRootCatalogedFolders(&roots) == 0) {
    for (const QVExploreKey& key : std::as_const(roots)) {
      QVExploreBaseItem* item = nullptr;
      // A folder that cannot be read is left out and the others are still listed. The item read
      // comes with a reference, released once its name is taken.
      if (service->readCopy(key, 0, &item) != 0 || !item) continue;
      folders.append({item->name(), key});
      item->Release();
    }
  }
  std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // With two folders the entries are 0 current photos, 1 catalogued folders, 2 the separator, 3
  // and 4 the folders. Without folders no separator is added.
  if (!folders.isEmpty()) fSource->insertSeparator(fSource->count());
  for (const auto& [name, key] : std::as_const(folders))
    fSource->addItem(tr("Search %1").arg(name), QVariantList{int(kOneFolder), QVariant::fromValue(key)});
  // A remembered entry that is no longer listed falls back to the default: 1 in an editor, whose
  // entry 0 is disabled, and 0 in the shared window.
  const int again = current.isEmpty() ? -1 : fSource->findText(current);
  fSource->setCurrentIndex(again >= 0 ? again : (fEditor ? 1 : 0));
  fSource->setToolTip(tr("Filter photos in the current view"));
}

int32_t BRSearchDlg::sourceType() const {
  const QVariantList data = fSource->currentData().toList();
  // A separator or an empty selection carries no list, and both count as the current photos.
  return data.isEmpty() ? int32_t(kCurrentPhotos) : data.value(0).toInt();
}

bool BRSearchDlg::setSource(int32_t type, const QVExploreKey& key) {
  // The folder list is read again first, so a folder catalogued since the last filling can be
  // found.
  if (type == kOneFolder) populateSources();
  for (int i = 0; i < fSource->count(); ++i) {
    const QVariantList data = fSource->itemData(i).toList();
    // The separator has no data and is passed over here.
    if (data.isEmpty() || data.value(0).toInt() != type) continue;
    // Several entries share the type kOneFolder, so the key decides which of them is meant.
    if (type == kOneFolder && data.value(1).value<QVExploreKey>() != key) continue;
    // With signals blocked, the states that depend on the source are set by hand below. The change
    // is not announced; the caller does that once its definition is complete.
    const QSignalBlocker quiet(fSource);
    fSource->setCurrentIndex(i);
    fCreateSmartAlbum->setEnabled(i > 0);
    updateLockButton();
    return true;
  }
  return false;
}

// ---- the rows ----

BRFilterSearchCriteriaEditor* BRSearchDlg::addCriteriaEditor(int32_t field, int32_t op) {
  auto* row = new BRFilterSearchCriteriaEditor(fRowsFrame);
  row->setObjectName(QStringLiteral("criteriaRow%1").arg(fRows.size()));
  // The field and operator are set before the signals are connected, so setting up a row is not
  // taken for an edit by the user.
  row->setType(field, op);
  connect(row, &BRFilterSearchCriteriaEditor::criteriaChanged, this, &BRSearchDlg::onDefinitionChanged);
  connect(row, &BRFilterSearchCriteriaEditor::removeCriteriaEditor, this, [this](BRFilterSearchCriteriaEditor* gone) {
    // A removed rule is announced at once instead of after the debounce, since no further typing
    // is to be waited for.
    removeCriteriaEditor(gone);
    emitCriteriaUpdate();
  });
  fRowsLayout->addWidget(row);
  fRows.append(row);
  // Room for 32 pixels a row, so three rows ask for 96. removeCriteriaEditor and showEvent use the
  // same sum and have to change with it.
  fRowsFrame->setMinimumHeight(32 * int(fRows.size()));
  // Traced on the next turn of the event loop, when the layout has had a chance to place the new
  // row.
  if (isVisible()) QTimer::singleShot(0, this, &BRSearchDlg::traceRows);
  return row;
}

void BRSearchDlg::removeCriteriaEditor(BRFilterSearchCriteriaEditor* row) {
  // A row that is not in the list, such as one already removed, is ignored, so a second removal
  // does no harm.
  if (!fRows.removeOne(row)) return;
  fRowsLayout->removeWidget(row);
  row->hide();
  // The call can come from the row's own signal, so the row must live until that signal has
  // returned. Hiding it makes it vanish at once.
  row->deleteLater();
  fRowsFrame->setMinimumHeight(32 * int(fRows.size()));
}

// Removes from the front until none is left, without announcing anything; callers announce the
// finished definition themselves.
void BRSearchDlg::clearRows() {
  while (!fRows.isEmpty()) removeCriteriaEditor(fRows.first());
}

int BRSearchDlg::enabledCriteriaCount() const {
  int count = 0;
  for (BRFilterSearchCriteriaEditor* row : fRows) {
    QVExploreSearchParams params;
    // A row counts when it is ticked, delivers a value and that value leaves the params non-empty.
    // A ticked row with an empty text box does not count.
    if (row->criteriaEnabled() && row->getSearchCriteriaParams(params) && !params.isEmpty()) ++count;
  }
  return count;
}

void BRSearchDlg::setMatchType(int32_t operation) {
  const QSignalBlocker quiet(fMatch);
  // Operator 2 selects index 1, "Any". Values out of range are pulled in: 0 would give -1 and
  // becomes 0, "All", while 7 would give 6 and becomes 2, "None".
  fMatch->setCurrentIndex(std::clamp(operation - 1, 0, 2));
}

int32_t BRSearchDlg::getMatchOperator() const { return fMatch->currentData().toInt(); }

// ---- the trees ----

void BRSearchDlg::getAdvancedCriteria(QVExploreSearchNode* node) const {
  // Without rows the node is left untouched, which callers see as an empty tree.
  if (!node || fRows.isEmpty()) return;
  const int32_t match = getMatchOperator();
  QVRef<QVExploreSearchNode> root(new QVExploreSearchNode());
  // A single row needs no chain: its criterion sits in the root itself. If the row sets nothing,
  // the root is empty and is dropped further down.
  if (fRows.size() == 1) {
    QVExploreSearchParams params;
    fRows.first()->getSearchCriteriaParams(params);
    root->setEnabled(fRows.first()->criteriaEnabled());
    root->setLeftParams(params);
  } else {
    QVExploreSearchNode* current = root.get();
    int32_t chainOp = match;
    // "None of A, B" is built as none of (A or B): the root carries kOpNone and no criterion, and
    // the rows hang below it joined by kOpAny, whatever else the match box offers.
    if (match == QVExploreSearchNode::kOpNone) {
      auto* first = new QVExploreSearchNode();
      root->setOperation(QVExploreSearchNode::kOpNone);
      root->setLeftNode(first);
      // This gives up the reference from new. The parent holds its own, which is what keeps the
      // node alive while current points at it.
      first->Release();
      current = first;
      chainOp = QVExploreSearchNode::kOpAny;
    }
    // The rows that set something, in order; the last of them closes the chain.
    QList<QPair<BRFilterSearchCriteriaEditor*, QVExploreSearchParams>> rows;
    int enabled = 0;
    for (BRFilterSearchCriteriaEditor* row : fRows) {
      QVExploreSearchParams params;
      row->getSearchCriteriaParams(params);
      if (row->criteriaEnabled()) ++enabled;
      if (enabled == 0) root->setEnabled(false);
      if (!NodeEmpty(params)) rows.append({row, params});
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
      current->setEnabled(rows[i].first->criteriaEnabled());
      current->setLeftParams(rows[i].second);
      // Rows A, B, C under "All" become root {A, All}, its left node {B, All}, and below that {C,
      // Leaf}. Each node holds one row, and the next row is the left child.
      if (i + 1 < rows.size()) {
        current->setOperation(chainOp);
        auto* next = new QVExploreSearchNode();
        current->setLeftNode(next);
        next->Release();
        current = next;
      } else {
        current->setOperation(QVExploreSearchNode::kOpLeaf);
      }
    }
  }
  // No row set a value, so nothing is attached and hasAdvancedCriteria finds the node empty.
  if (root->isEmpty()) return;
  // The root ends up with the chosen operator in every case. With one filled row out of two, the
  // loop has just marked the root as a leaf, and the single-row branch set no operator. setParams
  // reads the match box's state back from here.
  root->setOperation(match);
  node->setLeftNode(root.get());
  node->setEnabled(root->enabled());
}

void BRSearchDlg::buildParams(QVExploreSearchNode* node, bool full) const {
  if (!node) return;
  // The lock's state is written before any early return, so it is kept even with no rules.
  node->setLocked(fLock->isChecked());
  getAdvancedCriteria(node);
  // Without an active rule no source is written. Otherwise a definition with nothing in it would
  // search the whole place and return everything there.
  if (!full || fSource->currentIndex() < 0 || enabledCriteriaCount() == 0) return;
  node->setSourceOnline(true);
  const QVariantList data = fSource->currentData().toList();
  switch (data.value(0).toInt()) {
    case kCatalogedFolders: {
      // Both sides must hold: the rules on the left and, on the right, a node that lets through
      // the photo-like types of the catalogue.
      node->setOperation(QVExploreSearchNode::kOpAll);
      auto* source = new QVExploreSearchNode();
      source->leftParams().setTypes(kPhotoLike, kSearchOpIs);
      source->setSearchMode(1);
      source->setCatalog(true);
      source->setRecursive(false);
      node->setRightNode(source);
      source->Release();
      break;
    }
    case kOneFolder: {
      const QVExploreKey key = data.value(1).value<QVExploreKey>();
      // A folder entry without a valid key adds no place to the node.
      if (!key.isValid()) break;
      node->setCatalog(true);
      node->setRecursive(false);
      // The folder's key goes into the node's own left params, next to the rules in its left node;
      // kOpAll joins the two.
      node->leftParams().setCatalogKey(key);
      node->setOperation(QVExploreSearchNode::kOpAll);
      break;
    }
    default:
      break;
  }
}

void BRSearchDlg::setParams(const QVExploreSearchNode* node, bool notify, bool contextTicked) {
  // Noted before the reset clears the rows, to tell at the end whether there was anything to
  // announce.
  const bool hadRows = !fRows.isEmpty();
  {
    const QSignalBlocker quiet(this);
    reset(false);
  }
  // A null node just clears the window, and this is not announced even when notify is set.
  if (!node) return;
  // The place first: going there resets the definition again, which is loaded after.
  if (!node->context() || !applyContext(node->context(), contextTicked)) setAlwaysSearchTicked(false);
  // Set after the move to the stored place, because going there resets the definition and would
  // untick the lock again.
  setLockTicked(node->locked());
  const QVExploreKey catalogKey = node->leftParams().catalogKey();
  if (node->catalog() && catalogKey.isValid())
    setSource(kOneFolder, catalogKey);
  else if (node->catalog())
    setSource(kCatalogedFolders);
  // Flat criteria of the first format, then the chain.
  if (node->formatVersion() <= 1 && !node->leftParams().isEmpty()) {
    for (int32_t field : {QVExploreSearch::kFieldRating, QVExploreSearch::kFieldUserFlags, QVExploreSearch::kFieldLabels,
                          QVExploreSearch::kFieldCaptureDate})
      if (const QVExploreSearchParams::Criterion* c = node->leftParams().criterion(field))
        addCriteriaEditor(field, c->op)->load(*c, true);
  }
  if (const QVExploreSearchNode* chain = node->leftNode()) {
    // A leaf has no operator to show in the match box, so it is shown as "All".
    setMatchType(chain->operation() == QVExploreSearchNode::kOpLeaf ? QVExploreSearchNode::kOpAll : chain->operation());
    // Under "none" the rows hang below one node of alternatives.
    const QVExploreSearchNode* walk = chain;
    // The depth limit ends the walk even if a stored tree is deeper than allowed or links back to
    // itself.
    int guard = QVExploreSearchNode::kMaxNodeDepth;
    while (walk && guard-- > 0) {
      const QVExploreSearchParams& params = walk->leftParams();
      for (const QVExploreSearchParams::Criterion& c : params.criteria()) {
        if (c.field == QVExploreSearch::kFieldHierarchicalKeyword) {
          // One row per keyword.
          for (const QString& keyword : c.texts) {
            QVExploreSearchParams::Criterion one = c;
            // A row edits one keyword, so a criterion with three keywords becomes three rows. Each
            // copy keeps the field and operator and differs only in its text.
            one.texts = {keyword};
            addCriteriaEditor(c.field, c.op)->load(one, walk->enabled());
          }
          continue;
        }
        // A type criterion with the catalogue flag below the chain's head describes where to
        // search, not a rule the user made, so it gets no row.
        if (c.field == QVExploreSearch::kFieldTypes && walk != chain && params.catalog()) continue;
        addCriteriaEditor(c.field, c.op)->load(c, walk->enabled());
      }
      // The left child is followed first, as getAdvancedCriteria builds it. Below the head a right
      // child is tried when there is no left one; at the head a missing left child ends the walk.
      walk = walk->leftNode() ? walk->leftNode() : (walk == chain ? nullptr : walk->rightNode());
    }
  }
  updateContextRow();
  // Loading nothing into an already empty window changes nothing, so it is not announced.
  if (notify && (hadRows || !fRows.isEmpty())) emitCriteriaUpdate();
}

bool BRSearchDlg::hasAdvancedCriteria() const {
  // A tree set through setCriteria takes the place of the rows, which are then not looked at.
  if (fCriteria) return !fCriteria->isEmpty();
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  getAdvancedCriteria(node.get());
  return !node->isEmpty();
}

QVExploreSearchNode* BRSearchDlg::createFilterParams() const {
  auto* node = new QVExploreSearchNode();
  // Filled only for the current photos. For catalogue sources, or when a tree was set, the filter
  // is an empty node. The caller gets one reference in either case.
  if (fCriteria || sourceType() != kCurrentPhotos) return node;
  getAdvancedCriteria(node);
  node->setOperation(QVExploreSearchNode::kOpAll);
  return node;
}

QVExploreSearchNode* BRSearchDlg::createSearchParams() const {
  // A copy is handed out, so a caller can change or release its tree without touching fCriteria.
  if (fCriteria) return fCriteria->deepCopy();
  auto* node = new QVExploreSearchNode();
  // For the current photos the node stays empty, since that case belongs to createFilterParams.
  if (fSource->currentIndex() > 0) buildParams(node, true);
  return node;
}

void BRSearchDlg::setCriteria(QVExploreSearchNode* node) {
  // The new reference is taken before the old one is dropped, so passing the node already held
  // does not destroy it.
  if (node) node->AddRef();
  if (fCriteria) fCriteria->Release();
  fCriteria = node;
}

namespace {

bool AnyRowOf(const QList<BRFilterSearchCriteriaEditor*>& rows, int32_t field) {
  return std::any_of(rows.cbegin(), rows.cend(), [field](BRFilterSearchCriteriaEditor* row) { return row->type() == field; });
}

}  // namespace

// These four ask which fields have a row; a row that is switched off or has no value counts too.
bool BRSearchDlg::hasRatingCriteria() const { return AnyRowOf(fRows, QVExploreSearch::kFieldRating); }
bool BRSearchDlg::hasLabelCriteria() const { return AnyRowOf(fRows, QVExploreSearch::kFieldLabels); }
bool BRSearchDlg::hasLikeCriteria() const { return AnyRowOf(fRows, QVExploreSearch::kFieldUserFlags); }
bool BRSearchDlg::hasEverythingCriteria() const { return AnyRowOf(fRows, QVExploreSearch::kFieldEverything); }

void BRSearchDlg::configureForKeywordSearch(const QStringList& keywords) {
  setSource(kCatalogedFolders);
  clearRows();
  for (const QString& keyword : keywords)
    addCriteriaEditor(QVExploreSearch::kFieldHierarchicalKeyword, kSearchOpIs)
        ->setValue(QVExploreHierarchicalKeywordsModel::formatHierarchicalKeyword(keyword));
  // The rows were filled from code, and this single call announces them together without waiting
  // for the debounce.
  emitCriteriaUpdate();
}

void BRSearchDlg::updateKeywordSearch(const QString& oldKeyword, const QString& newKeyword) {
  // Rows hold keywords in their formatted form, so the old keyword is formatted the same way
  // before it is compared.
  const QString shown = QVExploreHierarchicalKeywordsModel::formatHierarchicalKeyword(oldKeyword);
  bool changed = false;
  for (BRFilterSearchCriteriaEditor* row : std::as_const(fRows)) {
    if (row->type() != QVExploreSearch::kFieldHierarchicalKeyword || row->value() != shown) continue;
    row->setValue(newKeyword);
    changed = true;
  }
  // When no row named the old keyword the search is the same as before, and no new one is started.
  if (changed) emitCriteriaUpdate();
}

void BRSearchDlg::reset(bool notify) {
  ++fResets;
  if (!fEditor) BRSearchTrace(QStringLiteral("search: reset"));
  setCriteria(nullptr);
  // The setters used here block the widgets' signals, so a reset reaches listeners only through
  // the notify flag at the end.
  setLockTicked(false);
  setAlwaysSearchTicked(false);
  {
    const QSignalBlocker quietSource(fSource);
    const QSignalBlocker quietMatch(fMatch);
    fSource->setCurrentIndex(fEditor ? 1 : 0);
    fMatch->setCurrentIndex(0);
  }
  // The source box was moved with its signals blocked, so the states that follow it are brought up
  // to date by hand.
  updateLockButton();
  if (!fEditor) fCreateSmartAlbum->setEnabled(false);
  {
    const QSignalBlocker quietPresets(fPresetBox);
    // This moves the box to "None" but leaves fPresetGuid as it is. A caller that ends the saved
    // search also calls setPresetGuid with an empty id.
    fPresetBox->setCurrentIndex(0);
  }
  clearRows();
  // An announcement still waiting belongs to the rows just removed, so it is cancelled. This comes
  // after clearRows, when no row is left to start it again.
  fDebounce.stop();
  if (notify) emit criteriaChanged();
}

// ---- announcing and counting ----

void BRSearchDlg::onDefinitionChanged() {
  if (isVisible()) QTimer::singleShot(0, this, &BRSearchDlg::traceRows);
  fDebounce.start();
}

void BRSearchDlg::emitCriteriaUpdate() {
  // Callers that announce directly may have a debounce running. Stopping it prevents a second
  // announcement of the same definition.
  fDebounce.stop();
  // Set before the signal goes out, so a result reported from within a listener already finds it.
  fOpenPending = !fEditor && hasAdvancedCriteria();
  if (!fEditor) emit criteriaChanged();
  startCount();
}

// Counts on the calling thread and blocks until the search is done. It returns -1 when there is no
// running catalogue or the search fails, and it leaves the label and the background count alone.
int BRSearchDlg::countNow() const {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !QVExploreService::sRunning) return -1;
  // Both create calls return a node with one reference, which QVRef takes over and releases.
  QVRef<QVExploreSearchNode> node(sourceType() == kCurrentPhotos ? createFilterParams() : createSearchParams());
  QVExploreResultView* view = nullptr;
  const int rc = service->searchAdvancedSync(node.get(), nullptr, &view);
  const int count = rc == 0 && view ? view->count() : -1;
  if (view) view->Release();
  return count;
}

void BRSearchDlg::startCount() {
  // The current photos' filter is counted by the grid it narrows (resultShown).
  fCountFromGrid = sourceType() == kCurrentPhotos && fController && !fEditor;
  if (fCountFromGrid) {
    // A catalogue count still running for the previous source is made stale, so it cannot
    // overwrite the number the grid is about to give.
    fCountGeneration->fetch_add(1);
    return;
  }
  // The service is held by a reference that passes to the worker, so it outlives a search still
  // running when others let go of it. The early return below gives it back.
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return;
  if (!QVExploreService::sRunning) {
    service->Release();
    return;
  }
  // Built here because it reads the widgets, which is allowed on the user-interface thread only.
  // The worker then owns the node and releases it.
  QVExploreSearchNode* node = createSearchParams();
  // A newer definition (or the window's end) makes an older count stop and answer nobody.
  const quint64 generation = fCountGeneration->fetch_add(1) + 1;
  // The worker keeps its own share of the counter, so it can go on comparing generations after the
  // window is destroyed.
  std::shared_ptr<std::atomic<quint64>> current = fCountGeneration;
  // Becomes null when the window is destroyed. It is looked at only in the call queued to the main
  // thread, where the window cannot vanish between the test and the use.
  QPointer<BRSearchDlg> self(this);
  startSpinner();
  QThread* worker = QThread::create([service, node, generation, self, current] {
    QElapsedTimer timer;
    timer.start();
    QVExploreResultView* view = nullptr;
    const int rc =
        service->searchAdvancedSync(node, nullptr, &view, [current, generation] { return current->load() != generation; });
    const int count = rc == 0 && view ? view->count() : -1;
    const qint64 ms = timer.elapsed();
    if (view) view->Release();
    node->Release();
    service->Release();
    // Answered on the main thread, where the window lives.
    QMetaObject::invokeMethod(
        qApp,
        [self, current, generation, count, ms] {
          if (!self) return;
          // The spinner is stopped before the generation is checked, so a count that was overtaken
          // still balances its own start.
          self->stopSpinner();
          // If this count was generation 5 and an edit has since made it 6, the result is dropped
          // and the newer count fills the label.
          if (current->load() != generation) return;
          self->showCount(count, ms);
        },
        Qt::QueuedConnection);
  });
  // Nobody waits for or keeps the worker; it deletes itself once it has finished.
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
}

bool BRSearchDlg::locked() const {
  // A ticked lock has effect only for the current photos. With a catalogue source the tick may
  // remain while this answers false.
  return fLock->isEnabled() && fLock->isChecked() && sourceType() == kCurrentPhotos;
}

void BRSearchDlg::setLockVisible(bool visible) {
  fLockVisible = visible;
  updateLockButton();
}

void BRSearchDlg::setLockedForTesting(bool locked) { setLockTicked(locked); }

void BRSearchDlg::setLockTicked(bool ticked) {
  // Ticking from code is not traced as if the user had clicked the lock.
  const QSignalBlocker quiet(fLock);
  fLock->setChecked(ticked);
}

void BRSearchDlg::updateLockButton() {
  fLock->setEnabled(fLockVisible);
  // Shown at index 0 of the shared window only. The enabled state depends on fLockVisible alone,
  // which is why locked() tests the source as well.
  fLock->setVisible(!fEditor && fLockVisible && fSource->currentIndex() == 0);
  if (isVisible()) traceButtons();
}

// Starts and stops are counted separately rather than kept as a flag, because counts overlap when
// a new one starts before the old has stopped.
void BRSearchDlg::startSpinner() { fSpins.fetch_add(1); }
void BRSearchDlg::stopSpinner() { fStops.fetch_add(1); }

// ---- smart albums ----

bool BRSearchDlg::smartAlbumNameExists(const QString& name) {
  QVExploreService* service = QVExploreService::sharedInstance();
  // Without a running catalogue the name is reported as free; createSmartAlbum then fails with its
  // own code.
  if (!service || !QVExploreService::sRunning) return false;
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  node->setThreadCount(QThread::idealThreadCount());
  node->setSearchMode(1);
  node->leftParams().setTypes({8}, kSearchOpIs);
  node->leftParams().setName(name, kSearchOpIs);
  QVExploreResultView* view = nullptr;
  const int rc = service->searchAdvancedSync(node.get(), nullptr, &view);
  // A failed search counts as no match here, and the look-up by name below still gets its turn.
  const bool exists = rc == 0 && view && view->count() > 0;
  if (view) view->Release();
  if (exists) return true;
  // The catalogue's own look-up by name answers for albums a search does not list.
  QVExploreBaseItem* album = nullptr;
  if (service->getSmartAlbumByNameCopy(name, &album) == 0 && album) {
    album->Release();
    return true;
  }
  return false;
}

int BRSearchDlg::createSmartAlbum(const QString& name) {
  const QString trimmed = name.trimmed();
  // The name is trimmed first, so " Trip " and "Trip" are the same album. An empty or taken name
  // gives 1005, and a missing catalogue gives 1063 further down.
  if (trimmed.isEmpty() || smartAlbumNameExists(trimmed)) return 1005;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !QVExploreService::sRunning) return 1063;
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  buildParams(node.get(), true);
  node->setKind(QVExploreSearchNode::kKindDialogSmartAlbum);
  QVRef<QVExploreSmartAlbum2> album(new QVExploreSmartAlbum2());
  album->setName(trimmed);
  album->setAlbumType(1);
  album->setSearchNode(node.get());
  const int rc = service->update(album.get(), 0, QStringLiteral("BRSearchDlg"));
  // 1007 is returned to the caller like any other code but is not warned about.
  if (rc != 0 && rc != 1007) qWarning("search: storing the smart album failed (%d)", rc);
  if (rc == 0) BRSearchTrace(QStringLiteral("search: smart album %1").arg(trimmed));
  return rc;
}

void BRSearchDlg::onCreateSmartAlbum() {
  QVCoreSaveStyleDialog namer(parentWidget() ? parentWidget()->window() : this);
  namer.setObjectName(QStringLiteral("SaveSmartAlbum"));
  namer.configureUI(tr("Smart Album"), tr("Save Smart Album"), tr("Smart Album Name"));
  // The test answers true for a name that may be used, so it is the negation of the look-up.
  namer.nameTest = [](const QString& name) { return !smartAlbumNameExists(name); };
  if (namer.exec() != QDialog::Accepted) return;
  // The name is tested again inside, which covers an album of that name made while the dialog was
  // open.
  createSmartAlbum(namer.getName());
}

// ---- the window ----

void BRSearchDlg::showSearchWindow() {
  if (isHidden()) {
    // Made before the browser sat in the main window, the dialog may have no owner: a window of its
    // own falls behind the main window on the first click there.
    QWidget* host = (!parentWidget() && fController) ? fController->hostWindow() : nullptr;
    // The flags are passed along because setParent without them would turn the window into a plain
    // child of the host. Changing the parent also hides a widget, so show() has to come later.
    if (host && host != this) setParent(host, windowFlags());
    restoreStickySettings();
    // Added after the restore, so the blank rule appears only when the last search brought no
    // rows.
    if (fRows.isEmpty()) addCriteriaEditor(QVExploreSearch::kFieldEverything, kSearchOpContains);
    show();
  } else {
    raise();
    activateWindow();
  }
  // The place shown now may be kept with the search (the browser may have moved meanwhile).
  updateContextRow();
}

void BRSearchDlg::hideSearchWindow(bool resetIt) {
  if (isVisible()) {
    // Kept before the reset below empties the definition, so the next showing can bring it back.
    saveStickySettings();
    hide();
  }
  // The announcement tells listeners that the filter is gone, also when the window was already
  // hidden.
  if (resetIt) reset(true);
}

void BRSearchDlg::toggleSearchWindow() {
  if (isHidden())
    showSearchWindow();
  else
    hideSearchWindow(true);
}

void BRSearchDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The stored geometry is applied on the first showing only; later showings keep the place the
  // window had when it was hidden.
  if (!fEditor && !fShownOnce) {
    fShownOnce = true;
    restoreWindowSettings();
    saveWindowSettings();
  }
  fRowsFrame->setMinimumHeight(32 * int(fRows.size()));
  if (!fEditor) {
    BRSearchTrace(QStringLiteral("search: shown"));
    // Left to the event loop, so the positions are traced after the window has been laid out.
    QTimer::singleShot(0, this, [this] {
      traceRows();
      traceButtons();
    });
  }
}

void BRSearchDlg::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  if (fEditor) return;
  HMSettings::sharedInstance()->setSearchDisplayVisible(false);
  saveStickySettings();
  // A spontaneous event comes from the window system, as when the user clicks the close button,
  // and ends the search. A close() made by the program keeps the definition.
  if (event->spontaneous()) reset(true);
}

void BRSearchDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // Moves and resizes that happen before the stored geometry is restored, such as those during
  // construction, are turned away in saveWindowSettings.
  saveWindowSettings();
}

void BRSearchDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  saveWindowSettings();
}

void BRSearchDlg::restoreWindowSettings() {
  // restoreGeometry and setWindowState cause move and resize events themselves. With the flag
  // down, these cannot overwrite the stored values with a half-restored window.
  fWindowSettingsRestored = false;
  HMSettings* settings = HMSettings::sharedInstance();
  const QByteArray geometry = settings->searchDisplayWindowGeometry();
  if (!geometry.isEmpty()) restoreGeometry(geometry);
  setWindowState(settings->searchDisplayWindowState());
  fWindowSettingsRestored = true;
}

void BRSearchDlg::saveWindowSettings() {
  if (fEditor || !fWindowSettingsRestored) return;
  HMSettings* settings = HMSettings::sharedInstance();
  // The minimised bit is taken out, so the window does not come back minimised the next time. A
  // maximised state is kept.
  const Qt::WindowStates state = windowState() & ~Qt::WindowMinimized;
  // Only a normal window's frame is kept: a maximised one comes back to it when restored.
  if (state == Qt::WindowNoState) settings->setSearchDisplayWindowGeometry(saveGeometry());
  settings->setSearchDisplayWindowState(state);
  if (isVisible() && HMUtils::startupTraceEnabled()) {
    const QRect frame(mapToGlobal(QPoint(0, 0)), size());
    BRSearchTrace(QStringLiteral("search: geometry %1 %2 %3 %4")
                      .arg(frame.x())
                      .arg(frame.y())
                      .arg(frame.width())
                      .arg(frame.height()));
  }
}

void BRSearchDlg::traceRows() {
  if (!HMUtils::startupTraceEnabled() || fEditor) return;
  for (int i = 0; i < fRows.size(); ++i) {
    BRFilterSearchCriteriaEditor* row = fRows[i];
    QWidget* value = row->valueWidget();
    // A row whose operator needs no value has no value widget, and its operator box then marks the
    // place.
    HMPlaceTrace::now(value ? value : row->operatorBox(),
                      QStringLiteral("search: row %1 %2 %3")
                          .arg(i)
                          .arg(QLatin1String(BRSearchVocabulary::fieldData(row->type())
                                                 ? BRSearchVocabulary::fieldData(row->type())->constant
                                                 : "None"))
                          .arg(BRSearchVocabulary::operatorConstant(row->searchOperator())));
    HMPlaceTrace::now(row->fieldBox(), QStringLiteral("search: field %1").arg(i));
  }
}

void BRSearchDlg::traceButtons() {
  if (!HMUtils::startupTraceEnabled() || fEditor) return;
  for (QPushButton* button : {fAddField, fReset, fCreateSmartAlbum})
    HMPlaceTrace::now(button, QStringLiteral("search: button"),
                      QStringLiteral("%1 %2").arg(button->isEnabled() ? "enabled" : "disabled", button->text()));
  if (fLock->isVisible())
    HMPlaceTrace::now(fLock, QStringLiteral("search: lock"), fLock->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
}

// ---- saved searches and the last search ----

namespace {

// These names sit in the same item data as the ids of saved searches, and onStyleMenu tells them
// apart by comparing. They must therefore never be equal to an id.
const char* const kUpdateCommand = "update_style_menu_command";
const char* const kRenameCommand = "rename_style_menu_command";
const char* const kSaveCommand = "save_style_menu_command";
const char* const kDeleteCommand = "delete_style_menu_command";

}  // namespace

QString BRSearchDlg::databaseGuid() {
  // Asked for once and then kept. While the catalogue is not running the answer stays empty, and
  // the next call tries again.
  if (fDatabaseGuid.isEmpty() && QVExploreService::sRunning)
    if (QVExploreService* service = QVExploreService::sharedInstance()) fDatabaseGuid = service->getDatabaseGuid();
  return fDatabaseGuid;
}

void BRSearchDlg::populateStyleMenu() {
  // Clearing and filling the box moves its index; selectCurrentPreset sets the right one at the
  // end.
  const QSignalBlocker quiet(fPresetBox);
  fPresetBox->clear();
  fPresetBox->addItem(tr("None"), QString());
  for (const auto& [name, id] : BRSearchPresets::savedSearches()) fPresetBox->addItem(name, id);
  fPresetBox->insertSeparator(fPresetBox->count());
  fPresetBox->addItem(tr("Update Style With Current Settings"), QLatin1String(kUpdateCommand));
  fPresetBox->addItem(tr("Rename Style..."), QLatin1String(kRenameCommand));
  fPresetBox->addItem(tr("Save New Style..."), QLatin1String(kSaveCommand));
  fPresetBox->addItem(tr("Delete a Style..."), QLatin1String(kDeleteCommand));
  const QString current = fPresetGuid;
  fPresetGuid = QStringLiteral("-");  // the entries' states follow the current search again
  // The new entries start out enabled, and setPresetGuid returns early for an unchanged id. The
  // placeholder set above makes the call go through and set their states.
  setPresetGuid(current);
  selectCurrentPreset();
}

void BRSearchDlg::setPresetGuid(const QString& id) {
  if (id == fPresetGuid) return;
  fPresetGuid = id;
  auto* model = qobject_cast<QStandardItemModel*>(fPresetBox->model());
  if (!model) return;
  // Updating and renaming need a current saved search. Saving a new one and deleting from the list
  // do not, so those entries stay as they are.
  for (const char* command : {kUpdateCommand, kRenameCommand}) {
    const int at = fPresetBox->findData(QLatin1String(command));
    if (QStandardItem* item = at >= 0 ? model->item(at) : nullptr) item->setEnabled(!id.isEmpty());
  }
}

void BRSearchDlg::selectCurrentPreset() {
  const QSignalBlocker quiet(fPresetBox);
  // An id that is no longer listed shows as "None"; fPresetGuid itself is not changed.
  const int at = fPresetGuid.isEmpty() ? 0 : fPresetBox->findData(fPresetGuid);
  fPresetBox->setCurrentIndex(at >= 0 ? at : 0);
}

void BRSearchDlg::onStyleMenu(int index) {
  const QString data = fPresetBox->itemData(index).toString();
  if (data == QLatin1String(kUpdateCommand))
    doUpdateStyle();
  else if (data == QLatin1String(kSaveCommand))
    doSaveStyle();
  else if (data == QLatin1String(kDeleteCommand))
    doDeleteStyle();
  else if (data == QLatin1String(kRenameCommand)) {
    // Renaming leaves the list to be refilled here. Saving and deleting refill it themselves, and
    // updating changes no name.
    if (renameStyle()) populateStyleMenu();
  } else if (!data.isEmpty())
    applyStyle(data);
  else
    setPresetGuid(QString());
  // A chosen command leaves its own entry showing in the box, so the box is put back to the
  // current saved search, also after a cancelled dialog.
  selectCurrentPreset();
}

int BRSearchDlg::applyStyle(const QString& id) {
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  // Loaded into a node of its own, so a failure has not yet touched the window.
  const int rc = BRSearchPresets::load(id, node.get());
  if (rc != 0) {
    // A saved search that does not load leaves the definition as it was.
    qWarning("search: the saved search %s did not load (%d)", qPrintable(id), rc);
    selectCurrentPreset();
    return rc;
  }
  // Its place first (going there makes no saved search current), then the search is the current one.
  setParams(node.get(), true, true);
  setPresetGuid(id);
  selectCurrentPreset();
  return 0;
}

QString BRSearchDlg::createNewUserStyle(const QString& name) {
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  buildParams(node.get(), true);
  // The place is stored with the search only when the option is both available and ticked.
  if (isSaveContextEnabled() && alwaysSearch()) setContext(node.get());
  const QString id = BRSearchPresets::save(name, node.get());
  if (id.isEmpty()) {
    qWarning("search: the saved search was not stored");
    return id;
  }
  // Set before the list is refilled, because populateStyleMenu reads the id back and selects the
  // new entry by it.
  setPresetGuid(id);
  populateStyleMenu();
  return id;
}

void BRSearchDlg::doSaveStyle() {
  QVCoreSaveStyleDialog namer(parentWidget() ? parentWidget()->window() : this);
  namer.setObjectName(QStringLiteral("SaveSearch"));
  namer.configureUI(tr("Saved Search"), tr("Save Search"), tr("Search Name"));
  namer.nameTest = [](const QString& name) { return !BRSearchPresets::nameExists(name); };
  if (namer.exec() == QDialog::Accepted) createNewUserStyle(namer.getName());
}

void BRSearchDlg::doUpdateStyle() {
  if (fPresetGuid.isEmpty()) return;
  const QString name = BRSearchPresets::nameOf(fPresetGuid);
  // An empty name means the current id has no stored search, so there is nothing to update.
  if (name.isEmpty()) return;
  ZarvoMessageBox box(tr("Update Style"), tr("Update Style?"), this);
  box.setInformativeText(tr("Would you like to update the %1 style with the current settings?").arg(name));
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  // The standard Save button is kept for its role and result code; only its caption changes.
  if (QAbstractButton* save = box.button(QMessageBox::Save)) save->setText(tr("Update"));
  if (box.exec() != QMessageBox::Save) return;
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  buildParams(node.get(), true);
  if (const int rc = BRSearchPresets::update(fPresetGuid, node.get())) qWarning("search: updating the saved search failed (%d)", rc);
}

bool BRSearchDlg::renameStyle() {
  const QString name = BRSearchPresets::nameOf(fPresetGuid);
  if (name.isEmpty()) return false;
  QVCoreSaveStyleDialog namer(parentWidget() ? parentWidget()->window() : this);
  namer.setObjectName(QStringLiteral("RenameSearch"));
  namer.configureUI(tr("Style"), tr("Rename Style"), name);
  namer.nameTest = [](const QString& typed) { return !BRSearchPresets::nameExists(typed); };
  if (namer.exec() != QDialog::Accepted) return false;
  // The id stays the same and only the name changes, so the current search remains current.
  const int rc = BRSearchPresets::rename(fPresetGuid, namer.getName());
  if (rc != 0) qWarning("search: renaming the saved search failed (%d)", rc);
  return rc == 0;
}

void BRSearchDlg::doDeleteStyle() {
  std::map<QString, QString> searches;
  // The map sorts the names for the chooser and holds one id per name, which relies on the name
  // test made when a search is saved or renamed.
  for (const auto& [name, id] : BRSearchPresets::savedSearches()) searches[name] = id;
  QVCoreDeleteStyleDialog chooser(parentWidget() ? parentWidget()->window() : this, searches, tr("Saved Search"));
  if (chooser.exec() != QDialog::Accepted || chooser.presetStyleID().isEmpty()) return;
  if (const int rc = BRSearchPresets::remove(chooser.presetStyleID())) qWarning("search: deleting the saved search failed (%d)", rc);
  // If the current search was the one deleted, its id is dropped before the list is refilled,
  // which also disables the Update and Rename entries.
  if (chooser.presetStyleID() == fPresetGuid) setPresetGuid(QString());
  populateStyleMenu();
}

void BRSearchDlg::saveStickySettings() {
  // The last search is kept per catalogue under its GUID. Without one there is no place to keep
  // it, and editors leave it alone.
  if (fEditor || databaseGuid().isEmpty()) return;
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  buildParams(node.get(), true);
  if (isSaveContextEnabled() && alwaysSearch()) setContext(node.get());
  // The id goes along with the rules, so the next showing can mark the same saved search as
  // current even if its rules were edited since.
  node->setSavedSearchId(fPresetGuid);
  const int rc = BRSearchPresets::saveSticky(databaseGuid(), node.get());
  if (rc != 0 && rc != 1007) qWarning("search: keeping the last search failed (%d)", rc);
}

void BRSearchDlg::restoreStickySettings() {
  if (fEditor || databaseGuid().isEmpty()) return;
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  const int rc = BRSearchPresets::loadSticky(databaseGuid(), node.get());
  if (rc == 1016) return;  // none kept yet
  if (rc != 0) {
    qWarning("search: the last search did not load (%d)", rc);
    return;
  }
  // An empty id means the last search was not tied to a saved one; its rules are restored all the
  // same.
  const QString saved = node->savedSearchId();
  // A kept place is gone to; "Always Search" stays ticked only with a saved search current.
  setParams(node.get(), true, !saved.isEmpty());
  if (!saved.isEmpty()) {
    // Comes after setParams, since going to the kept place leaves no saved search current.
    setPresetGuid(saved);
    selectCurrentPreset();
  }
}
