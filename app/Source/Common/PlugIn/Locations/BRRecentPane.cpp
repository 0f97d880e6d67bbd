// The recent pane: its header and list, the rows read back from the settings' recent keys, the
// placeholder, clearing, and the height that follows the rows.
#include "BRRecentPane.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "HMPlaceTrace.h"
#include "HMSettings.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVQtPathUtils.h"

namespace {

// A folder at the standard location named exactly as the location's last component shows the
// system's own label of it; a folder merely named so elsewhere keeps its name.
QString ShownFolderName(const QString& path, const QString& name) {
  const std::pair<QStandardPaths::StandardLocation, QString> standards[] = {
      {QStandardPaths::DesktopLocation, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)},
      {QStandardPaths::PicturesLocation, QVQtPathUtils::picturesPath().path()}};
  for (const auto& [location, standard] : standards) {
    // Both sides are cleaned so that /home/u/Desktop/ matches /home/u/Desktop. An empty standard
    // location is skipped, as the system may not provide one.
    if (standard.isEmpty() || QDir::cleanPath(path) != QDir::cleanPath(standard)) continue;
    if (name == QFileInfo(standard).fileName()) return QStandardPaths::displayName(location);
  }
  return name;
}

}  // namespace

// The order matters. The header is made while mList is still null, so createHeader() skips its own
// load; the icons are fetched before loadRecentItems(), which puts them on the rows.
BRRecentPane::BRRecentPane(QWidget* parent) : ZarvoPaneControlsWidget(parent) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("BRRecentPane"));
  resize(246, 57);
  setWindowTitle(tr("Recent"));
  setHeaderName(tr("Recent"));
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(createHeader());
  mList = new QListWidget(this);
  mList->setObjectName(QStringLiteral("mBrowseRecentFilesListWidget"));
  mList->setMinimumSize(0, 20);
  mList->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
  // No scroll bars are needed because doRowCountNow() makes the list tall enough for its rows.
  mList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mList->setUniformItemSizes(true);
  mList->setAutoScroll(false);
  mList->setAttribute(Qt::WA_MacShowFocusRect, false);
  layout->addWidget(mList);
  mFolderIcon = style()->standardIcon(QStyle::SP_DirIcon);
  mItemIcon = style()->standardIcon(QStyle::SP_FileIcon);
  mRowCountTimer.setObjectName(QStringLiteral("mRowCountTimer"));
  mRowCountTimer.setSingleShot(true);
  mRowCountTimer.setInterval(150);
  connect(&mRowCountTimer, &QTimer::timeout, this, &BRRecentPane::onRowCountTimer);
  loadRecentItems();
  // Test tooling: where the pane is painted, with its first entry.
  HMPlaceTrace::watch(this, QStringLiteral("sources: recent pane"),
                      [this] { return mList->count() ? mList->item(0)->text() : QString(); });
}

BRRecentPane::~BRRecentPane() = default;

// From here on, opening or closing the pane is stored in the settings and shows or hides the list.
// Each call adds another connection, so it is meant to run once per pane.
int BRRecentPane::initialize(BRController* controller) {
  mController = controller;
  connect(this, &ZarvoPaneControlsWidget::expandedChanged, this, [this](bool open) {
    HMSettings::sharedInstance()->setBrowseRecentPaneExpanded(open);
    mList->setVisible(open);
  });
  return 0;
}

QWidget* BRRecentPane::createHeader() {
  if (mHeader) return mHeader;
  mHeader = new QWidget(this);
  auto* row = new QHBoxLayout(mHeader);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  auto* title = new QToolButton(mHeader);
  title->setObjectName(QStringLiteral("recentPaneTitle"));
  title->setText(tr("Recent"));
  title->setCheckable(true);
  title->setChecked(isExpanded());
  title->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  title->setArrowType(isExpanded() ? Qt::DownArrow : Qt::RightArrow);
  title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Title and pane drive each other: a click calls setExpanded(), and expandedChanged sets the
  // title's check mark and arrow. This does not loop, because setChecked() with the state the
  // button already has emits no toggled.
  connect(title, &QToolButton::toggled, this, [this](bool open) { setExpanded(open); });
  connect(this, &ZarvoPaneControlsWidget::expandedChanged, title, [title](bool open) {
    title->setChecked(open);
    title->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
  });
  row->addWidget(title);
  mClearButton = new QToolButton(mHeader);
  mClearButton->setObjectName(QStringLiteral("recentPaneClear"));
  mClearButton->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
  mClearButton->setIconSize(QSize(19, 19));
  mClearButton->setCheckable(false);
  mClearButton->setToolTip(tr("Clear Recent List"));
  // When the list exists before the button does, loading again gives the new button its enabled
  // state.
  if (mList) loadRecentItems();
  row->addWidget(mClearButton);
  // The press is only passed on as the clearRecents signal; the settings are emptied by
  // onClearRecentClicked().
  connect(mClearButton, &QToolButton::pressed, this, &BRRecentPane::clearRecents);
  return mHeader;
}

void BRRecentPane::loadRecentItems() {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !mList) return;
  QList<QVExploreKey> keys;
  HMSettings::sharedInstance()->recentFiles2(keys);
  // The pairs hold raw pointers to rows that mList->clear() deletes, so both are emptied together.
  // Row pointers taken before a reload must not be used after it.
  mItemKeys.clear();
  mList->clear();
  mHasItems = true;
  for (const QVExploreKey& key : std::as_const(keys)) {
    // The limit counts rows kept, not keys read: with 13 keys of which the first two are gone,
    // keys 3 to 12 fill the ten rows.
    if (mItemKeys.size() >= kMaxRows) break;
    QVExploreBaseItem* item = nullptr;
    if (service->readCopy(key, 0x40, &item) != 0 || !item) continue;
    // Type, path and name are taken out before Release(), after which the item must not be
    // touched.
    const int type = item->type();
    const QString path = item->path().path();
    const QString name = item->name();
    item->Release();
    if (type != kExploreItemVersion && (path.isEmpty() || !QFileInfo::exists(path))) continue;
    const bool folder = type == kExploreItemFolder;
    auto* row = new QListWidgetItem(folder ? mFolderIcon : mItemIcon, folder ? ShownFolderName(path, name) : name);
    row->setToolTip(type == kExploreItemVersion ? tr("Version") : path);
    // pathForRecentItem() reads this back; the placeholder has no such data and so yields an empty
    // path.
    row->setData(Qt::UserRole, path);
    mList->addItem(row);
    mItemKeys.append({key, row});
  }
  if (mItemKeys.isEmpty()) {
    auto* placeholder = new QListWidgetItem(tr("No Recent Files or Folders"));
    // Enabled but not selectable: the text looks normal, yet the row cannot be picked like an
    // entry.
    placeholder->setFlags(Qt::ItemIsEnabled);
    placeholder->setToolTip(tr("Your Recent list is empty"));
    mList->addItem(placeholder);
    mHasItems = false;
    // The placeholder counts as one row for the pane's height, though hasItems() is false.
    mRowCount = 1;
  } else {
    mRowCount = int(mItemKeys.size());
  }
  if (mClearButton) mClearButton->setEnabled(mHasItems);
}

QVExploreKey BRRecentPane::getKeyForRecentItem(QListWidgetItem* item) const {
  // Rows are matched by pointer, not by text, so two entries with the same name still give their
  // own keys.
  for (const auto& entry : mItemKeys)
    if (entry.second == item) return entry.first;
  return {};
}

QVQtPath BRRecentPane::pathForRecentItem(const QListWidgetItem* item) {
  const QString path = item ? item->data(Qt::UserRole).toString() : QString();
  // Whether the path is a folder is checked on disk at the time of the call, so a path that has
  // since vanished is returned as a non-folder.
  return path.isEmpty() ? QVQtPath() : QVQtPath(path, QFileInfo(path).isDir());
}

void BRRecentPane::onFolderBrowsed(const QVExploreKey& key) {
  HMSettings::sharedInstance()->addRecentFile2(key);
  loadRecentItems();
}

// The list is reloaded before it is measured, because doRowCountNow() uses the mRowCount set by
// the load. With no keys left, the pane shrinks to two row heights: the placeholder and the spare
// row.
void BRRecentPane::onClearRecentClicked() {
  HMSettings::sharedInstance()->clearRecentFiles2();
  loadRecentItems();
  doRowCountNow();
}

// Adds no row; it checks again whether the matching entries can be reached. One whose path is gone
// stays listed but can no longer be selected, while a version passes without a file check.
void BRRecentPane::onFavoriteAdded(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstance();
  for (const auto& entry : std::as_const(mItemKeys)) {
    if (entry.first != key || !service) continue;
    QVQtPath path;
    int32_t type = 0;
    service->pathFromKey(key, &path, &type);
    const bool reachable = type == kExploreItemVersion || (!path.isEmpty() && QFileInfo::exists(path.path()));
    entry.second->setFlags(reachable ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsEnabled);
  }
  if (mClearButton) mClearButton->setEnabled(mList->count() > 0);
}

void BRRecentPane::doRowCountNow() {
  int rowHeight = mList->sizeHintForRow(0);
  // sizeHintForRow() gives -1 when the list has no row 0; the list's own size hint then stands in
  // for the row height.
  if (rowHeight < 0) rowHeight = mList->sizeHint().height();
  const int wanted = (mRowCount + 1) * rowHeight;
  // The difference is taken before the height is set, since afterwards it would be lost. With
  // three rows of 20 pixels the list wants 80; if it was 60 high, the pane is told to grow by 20.
  const int change = wanted - mList->height();
  mList->setFixedHeight(wanted);
  autoResizeHeightIncrement(change);
}

void BRRecentPane::showEvent(QShowEvent* event) {
  // Measuring waits for the single-shot timer, 150 ms after the pane is shown. Another show within
  // that time restarts the wait, so the height is set once.
  mRowCountTimer.start();
  ZarvoPaneControlsWidget::showEvent(event);
}
