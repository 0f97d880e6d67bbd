// The Destination pane's controls, its destination menu, its subfolder-name check, its naming
// template and example, its choosers, its reset, the recent destinations
// ("ImportRecentlyUsedDestinationPaths") and the catalogued folders offered.
#include "BRImportDestinationPane.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include "BRImportParams.h"
#include "BRViewLocation.h"
#include "HMHostConfig.h"
#include "HMRenameEngine.h"
#include "HMRenameRules.h"
#include "HMRenameRulesStylesMgr.h"
#include "HMRenameWidget.h"
#include "HMSettings.h"
#include "HMSourcesModel.h"
#include "HMUtils.h"
#include "IAddPhotosPrefs.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVQtPathUtils.h"
#include "ZarvoComboBox.h"
#include "ZarvoDisclosureButton.h"
#include "ZarvoFilePathValidator.h"
#include "ZarvoMessageBox.h"
#include "ZarvoResetToolButton.h"

namespace {

// Lets the user pick where imported photos go and turns the choice into a BRImportParams record
// and back. fDestinationFolder and fBackupFolder hold the two choices, and the combo boxes are
// rebuilt from them rather than read back. A user's change runs a handler that updates this state,
// refreshes the naming example and in most cases emits paramsChanged(). setParams() and
// setUIPrefs() fill the pane in either order, with a folder from the record going before the one
// from the preferences. getParams() writes the record and, when asked to check, refuses settings
// that cannot work.
std::function<QString()> sChooseHook;

QString TrPane(const char* text) { return QCoreApplication::translate("BRImportDestinationPane", text); }

// The menu's rows that are no folder carry their own text as data.
const char* const kChooseText = "Choose...";
const char* const kCurrentBrowseText = "Current Browse Location";

}  // namespace

const QString& BRImportDestinationPane::defaultSubfolderTemplate() {
  // The slash parts two folder levels: the year, and in it a folder for the day.
  static const QString text = QStringLiteral("{date_YYYY}/({date_YYYY}-{date_MM}-{date_DD})");
  return text;
}

void BRImportDestinationPane::setChooseFolderHook(std::function<QString()> hook) { sChooseHook = std::move(hook); }

BRImportDestinationPane::BRImportDestinationPane(BRViewLocation* browseLocation, QWidget* parent)
    : ZarvoPaneControlsWidget(parent), fBrowseLocation(QVRef<BRViewLocation>::Retain(browseLocation)) {
  setObjectName(QStringLiteral("BRImportDestinationPane"));
  setHeaderName(TrPane("Destination"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(8, 4, 8, 6);
  fLabel = new QLabel(TrPane("Folder"), this);
  fLabel->setObjectName(QStringLiteral("mLabel"));
  fLabel->setMinimumWidth(60);
  fDestination = new ZarvoComboBox(this);
  fDestination->setObjectName(QStringLiteral("locationMenuButton"));
  fDestination->setMinimumSize(160, 22);
  fDestination->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fDestination->setMinimumContentsLength(16);
  fDestination->setTextElideMode(Qt::ElideMiddle);
  fDestination->setMaxVisibleItems(30);
  layout->addWidget(fLabel, 0, 0);
  layout->addWidget(fDestination, 0, 1);
  fPutInSubfolder = new QCheckBox(TrPane("Put in Subfolder"), this);
  fPutInSubfolder->setObjectName(QStringLiteral("newFolderCheckBox"));
  fSubfolderName = new QLineEdit(this);
  fSubfolderName->setObjectName(QStringLiteral("newFolderLineEdit"));
  fSubfolderName->setValidator(new ZarvoFilePathValidator(fSubfolderName));
  fSubfolderName->setEnabled(false);
  layout->addWidget(fPutInSubfolder, 1, 0);
  layout->addWidget(fSubfolderName, 1, 1);
  fDuplicate = new QLabel(this);
  fDuplicate->setObjectName(QStringLiteral("duplicateMessageLabel"));
  QFont italic = fDuplicate->font();
  italic.setItalic(true);
  fDuplicate->setFont(italic);
  fDuplicate->hide();
  layout->addWidget(fDuplicate, 2, 1);
  fNameTimer = new QTimer(this);
  // Not a single-shot timer: it goes on ticking until onNameTimer() stops it. Each change of the
  // name starts it anew, so the catalogue is asked kNameCheckMs after the last change and not at
  // each key.
  fNameTimer->setObjectName(QStringLiteral("mNewFolderTextChangedTimer"));
  fNameTimer->setInterval(kNameCheckMs);
  fSecondary = new QCheckBox(TrPane("Secondary Folder"), this);
  fSecondary->setObjectName(QStringLiteral("mSecondaryEnable"));
  fBackup = new ZarvoComboBox(this);
  fBackup->setObjectName(QStringLiteral("mBackupComboBox"));
  fBackup->setMinimumSize(160, 22);
  fBackup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fBackup->setMinimumContentsLength(16);
  fBackup->addItem(TrPane("None"));
  fBackup->addItem(TrPane("Choose..."));
  fBackup->setCurrentIndex(0);
  fBackup->setEnabled(false);
  // The backup row's text is cut to the width of the box, so eventFilter() has to cut it again at
  // each resize.
  fBackup->installEventFilter(this);
  layout->addWidget(fSecondary, 3, 0);
  layout->addWidget(fBackup, 3, 1);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line, 4, 0, 1, 2);
  auto* generateRow = new QHBoxLayout();
  fDisclosure = new ZarvoDisclosureButton(this);
  fDisclosure->setObjectName(QStringLiteral("mDisclosureButton"));
  fDisclosure->setFixedSize(16, 16);
  fGenerate = new QCheckBox(TrPane("Generate Subfolders"), this);
  fGenerate->setObjectName(QStringLiteral("mGenerateSubfolders"));
  generateRow->addWidget(fDisclosure);
  generateRow->addWidget(fGenerate, 1);
  layout->addLayout(generateRow, 5, 0, 1, 2);
  fHolder = new QWidget(this);
  fHolder->setObjectName(QStringLiteral("mRenameWidgetHolder"));
  fHolder->setMinimumSize(300, 160);
  fHolder->setMaximumHeight(180);
  auto* holderLayout = new QVBoxLayout(fHolder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  fNaming = new HMRenameWidget(HMRenameRulesStylesMgr::kGenerateSubfoldersStyleCategoryGuid, fHolder);
  fNaming->showExtensionControls(false);
  fNaming->setPathMode(true);
  fNaming->setPlaceholderText(QString());
  {
    QVRef<HMRenameRules> rules(new HMRenameRules());
    rules->setRename(defaultSubfolderTemplate());
    fNaming->fillParams(rules.get());
  }
  holderLayout->addWidget(fNaming);
  fHolder->setEnabled(false);
  fHolder->hide();
  layout->addWidget(fHolder, 6, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(7, 1);
  // The recent destinations (none stored yet: the browse folder is the first), then the catalogue's
  // folders, which the menu shows in the reverse of the catalogue's order.
  const QStringList stored = HMSettings::sharedInstance()->getImportRecentlyUsedDestinationPaths();
  // This sets the destination as well as the first recent entry. With a stored list the
  // destination stays empty here until setParams() gives one, and the menu then shows no current
  // row.
  if (stored.isEmpty()) setDefaultDestLocations();
  for (const QString& path : stored) {
    const QString clean = path.isEmpty() ? QString() : QDir::cleanPath(path);
    // Cleaned before comparing, so "/a/b/" and "/a/b" make one entry. The stored order is kept,
    // and entries past kMaxRecent are dropped from the end.
    if (!clean.isEmpty() && !fRecent.contains(clean) && fRecent.size() < kMaxRecent) fRecent << clean;
  }
  for (const QString& path : cataloguedFolders())
    if (!path.isEmpty()) fCatalogued.prepend(QDir::cleanPath(path));
  populateLocation();

  // Connected after the controls have their first values, so building the pane runs none of these
  // handlers and emits no paramsChanged(). The example is therefore brought up by hand at the end.
  connect(fDestination, qOverload<int>(&QComboBox::currentIndexChanged), this, &BRImportDestinationPane::onPathLocation);
  connect(fDestination, &ZarvoComboBoxBase::aboutToShowPopup, this, [this] {
    // The signal comes before the popup is on the screen, and traceMenuRows() gives up on a list
    // that is not visible, so the rows are measured a little later.
    if (HMUtils::startupTraceEnabled()) QTimer::singleShot(150, this, &BRImportDestinationPane::traceMenuRows);
  });
  // stateChanged also fires for setChecked(), so the name field follows when setUIPrefs() or
  // onReset() changes the box.
  connect(fPutInSubfolder, &QCheckBox::stateChanged, this, &BRImportDestinationPane::onNewFolderStateChange);
  connect(fSubfolderName, &QLineEdit::textChanged, this, [this](const QString& text) {
    fLastNameText = text;
    fNameTimer->start();
    updateExample();
    emit paramsChanged();
  });
  connect(fNameTimer, &QTimer::timeout, this, &BRImportDestinationPane::onNameTimer);
  // clicked does not fire for setChecked(). Code that ticks this box, the disclosure button or
  // "Generate Subfolders" must therefore enable or show the dependent widgets itself, as
  // setParams() does.
  connect(fSecondary, &QCheckBox::clicked, this, &BRImportDestinationPane::onEnableSecondary);
  connect(fDisclosure, &QToolButton::clicked, this, &BRImportDestinationPane::onGenerateSubfoldersExpanded);
  connect(fGenerate, &QCheckBox::clicked, this, &BRImportDestinationPane::onGenerateSubfolders);
  connect(fNaming, &HMRenameWidget::paramsChanged, this, &BRImportDestinationPane::onSubfolderWidgetChanged);
  connect(fBackup, qOverload<int>(&QComboBox::currentIndexChanged), this, &BRImportDestinationPane::onBackupRow);
  updateExample();
}

QWidget* BRImportDestinationPane::createHeader() {
  auto* header = new QWidget();
  header->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // Until the header has been made there is no reset button, which is why traceControls() has to
  // pass over a null one.
  fReset = new ZarvoResetToolButton(header);
  fReset->setObjectName(QStringLiteral("mResetButton"));
  fReset->setToolTip(TrPane("Reset"));
  row->addWidget(fReset);
  connect(fReset, &QToolButton::clicked, this, &BRImportDestinationPane::onReset);
  return header;
}

BRImportDestinationPane::~BRImportDestinationPane() = default;

void BRImportDestinationPane::onNewFolderStateChange(int state) {
  // Only the field: whether the name is used is the pane's own state, not a parameter change.
  fSubfolderName->setEnabled(state == Qt::Checked);
  updateExample();
}

void BRImportDestinationPane::onEnableSecondary() {
  // Unticking greys the menu but keeps fBackupFolder, so ticking again brings the same folder
  // back. getParams() turns the backup off while the box is unticked.
  fBackup->setEnabled(fSecondary->isChecked());
  emit paramsChanged();
}

// Folding is a matter of view alone: it changes neither the template nor whether subfolders are
// made, so paramsChanged() is not emitted.
void BRImportDestinationPane::onGenerateSubfoldersExpanded() { fHolder->setVisible(fDisclosure->isChecked()); }

void BRImportDestinationPane::onGenerateSubfolders() {
  fHolder->setEnabled(fGenerate->isChecked());
  updateExample();
  emit paramsChanged();
}

void BRImportDestinationPane::onSubfolderWidgetChanged() {
  updateExample();
  emit paramsChanged();
}

// A path already in the list keeps its place instead of moving to the front: [A, B] with B stays
// [A, B], while with C it becomes [C, A, B]. In a full list the last entry makes room. The
// comparison is by exact text, so callers pass cleaned paths.
QStringList BRImportDestinationPane::addRecent(const QStringList& recent, const QString& path) {
  QStringList list = recent;
  if (path.isEmpty() || list.contains(path)) return list;
  list.prepend(path);
  while (list.size() > kMaxRecent) list.removeLast();
  return list;
}

void BRImportDestinationPane::addToRecentlyUsed(const QString& path) {
  const QStringList list = addRecent(fRecent, path);
  // An empty or known path leaves the list as it was, and the settings are then not written.
  if (list == fRecent) return;
  fRecent = list;
  HMSettings::sharedInstance()->setImportRecentlyUsedDestinationPaths(fRecent);
}

QStringList BRImportDestinationPane::cataloguedFolders() {
  QStringList folders;
  // Without a running catalogue the menu simply has no catalogued section.
  if (!QVExploreService::sharedInstance() || !QVExploreService::sRunning.load()) return folders;
  std::vector<HMSourcesModel::FavoriteSource*> favorites;
  HMSourcesModel::instance()->getFavorites(favorites, true);
  for (HMSourcesModel::FavoriteSource* favorite : favorites) {
    if (!favorite->path.path().isEmpty()) folders << favorite->path.path();
    // getFavorites() hands over a reference to each source, so this is done for the ones without a
    // path too.
    favorite->Release();
  }
  return folders;
}

QString BRImportDestinationPane::browseLocationPath() const {
  if (!fBrowseLocation) return {};
  const QVQtPath path = fBrowseLocation->lookupPath();
  // An album or a search has a catalogue item but no folder to put photos in.
  if (path.path().isEmpty() || !QFileInfo(path.path()).isDir()) return {};
  return QDir::cleanPath(path.path());
}

// The browsed path wins. Without one, a destination already set stays as it is, and the Pictures
// folder is taken when there is none. So with /a set and nothing browsed the destination remains
// /a. A new destination also enters the recent list, which may write the settings.
void BRImportDestinationPane::setDefaultDestLocations() {
  QString path = fBrowseLocation ? fBrowseLocation->path() : QString();
  // Nothing browsed that is a folder, and no destination yet: the Pictures folder.
  if (path.isEmpty() && fDestinationFolder.isEmpty()) path = QVQtPathUtils::picturesPath().path();
  if (path.isEmpty()) return;
  path = QDir::cleanPath(path);
  if (path == fDestinationFolder) return;
  fDestinationFolder = path;
  addToRecentlyUsed(path);
}

void BRImportDestinationPane::populateLocation() {
  // clear(), addItem() and setCurrentIndex() all change the current row. Unblocked, each change
  // would reach onPathLocation(), which calls this method again.
  const QSignalBlocker blocker(fDestination);
  fDestination->clear();
  auto* model = qobject_cast<QStandardItemModel*>(fDestination->model());
  auto heading = [&](const QString& text) {
    fDestination->addItem(text);
    if (QStandardItem* item = model ? model->item(fDestination->count() - 1) : nullptr) {
      item->setEnabled(false);
      QFont italic = fDestination->font();
      italic.setItalic(true);
      item->setFont(italic);
    }
  };
  // Adds one section: a heading, its folders without repeats, and a separator. A list with nothing
  // to show adds none of the three. The real path goes in the row's data, because the text shown
  // uses native separators.
  auto folders = [&](const QString& title, const QStringList& paths) {
    QStringList shown;
    for (const QString& path : paths)
      if (!path.isEmpty() && !shown.contains(path)) shown << path;
    if (shown.isEmpty()) return;
    heading(title);
    for (const QString& path : shown) {
      const QString display = QDir::toNativeSeparators(path);
      fDestination->addItem(display, path);
      const int row = fDestination->count() - 1;
      fDestination->setItemData(row, display, Qt::ToolTipRole);
      if (QStandardItem* item = model ? model->item(row) : nullptr) {
        item->setCheckable(true);
        // The tick goes by path, so a destination that is both recent and catalogued is ticked in
        // both sections.
        item->setCheckState(path == fDestinationFolder ? Qt::Checked : Qt::Unchecked);
      }
    }
    fDestination->insertSeparator(fDestination->count());
  };
  folders(TrPane("Recent Locations"), fRecent);
  folders(TrPane("Cataloged Folders"), fCatalogued);
  fDestination->addItem(TrPane(kCurrentBrowseText), QString::fromLatin1(kCurrentBrowseText));
  // The row stays in the menu but cannot be picked while an album, a search or nothing is browsed.
  if (browseLocationPath().isEmpty())
    if (QStandardItem* item = model ? model->item(fDestination->count() - 1) : nullptr) item->setEnabled(false);
  fDestination->addItem(TrPane(kChooseText), QString::fromLatin1(kChooseText));
  int current = -1;
  // Headings and separators have no data, so an empty destination would match the first heading;
  // the test in the loop's condition prevents that. For a folder listed in both sections the first
  // match, the recent one, becomes current. Without a match the row is -1 and the box shows no
  // entry.
  for (int row = 0; row < fDestination->count() && !fDestinationFolder.isEmpty(); ++row)
    if (fDestination->itemData(row).toString() == fDestinationFolder) {
      current = row;
      break;
    }
  fDestination->setCurrentIndex(current);
  fDestination->setToolTip(QDir::toNativeSeparators(fDestinationFolder));
  if (HMUtils::startupTraceEnabled()) {
    QStringList names;
    for (int i = 0; i < fDestination->count(); ++i)
      names << (fDestination->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
                    ? QStringLiteral("---")
                    : fDestination->itemText(i));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: destinations %1|current %2")
                                             .arg(names.join(u'|'), fDestinationFolder));
  }
}

void BRImportDestinationPane::traceMenuRows() const {
  QAbstractItemView* list = fDestination->view();
  if (!list || !list->isVisible()) return;
  for (int row = 0; row < fDestination->count(); ++row) {
    // Qt marks the separators of a combo box with this description; they have no text worth
    // tracing.
    if (fDestination->itemData(row, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")) continue;
    const QRect place = list->visualRect(fDestination->model()->index(row, 0));
    // visualRect() is relative to the list's viewport, so the corner is mapped to the screen
    // before it is written.
    const QPoint origin = list->viewport()->mapToGlobal(place.topLeft());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: destination row %1 %2 %3 %4 %5")
                                             .arg(origin.x())
                                             .arg(origin.y())
                                             .arg(place.width())
                                             .arg(place.height())
                                             .arg(fDestination->itemText(row)));
  }
}

void BRImportDestinationPane::onPathLocation(int row) {
  const QString data = fDestination->itemData(row).toString();
  // The data holds the untranslated text while the row shows the translated one, so the comparison
  // works in every language.
  if (data == QLatin1String(kChooseText)) {
    onChooseLocation();
  } else if (data == QLatin1String(kCurrentBrowseText)) {
    const QString path = browseLocationPath();
    if (!path.isEmpty()) {
      fDestinationFolder = path;
      addToRecentlyUsed(path);
    }
    // Rebuilt even when there is no folder to take: picking the row has already moved the box away
    // from the destination, and this puts it back.
    populateLocation();
    updateExample();
  } else if (!data.isEmpty()) {
    // A folder of the menu: the recent ones keep their order.
    fDestinationFolder = data;
    // The rebuild moves the tick to the new folder, and makes the recent row current if a folder
    // picked from the catalogued section is listed there as well.
    populateLocation();
    updateExample();
    emit paramsChanged();
  } else {
    emit paramsChanged();
  }
}

QString BRImportDestinationPane::destination() const { return fDestinationFolder; }

// An empty answer means cancelled, from the dialog and from the hook alike. The hook is one for
// the whole process and replaces the dialog for the destination and the backup folder.
QString BRImportDestinationPane::chooseFolder(QWidget* parent, const QString& title, const QString& start) {
  if (sChooseHook) return sChooseHook();
  return QFileDialog::getExistingDirectory(parent, title, start,
                                           QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

QString BRImportDestinationPane::chooseWritableFolder(const QString& title, const QString& start) {
  for (;;) {
    // Every round starts from the same folder, not from the one just refused. With no folder set
    // yet that is the home folder.
    const QString folder = chooseFolder(this, title, start.isEmpty() ? QVQtPathUtils::homeFolder() : start);
    if (folder.isEmpty()) return {};
    if (QVQtPathUtils::dirPathWriteable(QVQtPath(folder, true))) return QDir::cleanPath(folder);
    // Refused: the same question again until a folder that takes the photos or Cancel.
    ZarvoMessageBox::warning(this, HMHostConfig::sharedInstance()->productName(),
                             TrPane("You do not have write permissions for the chosen directory.  Please choose another."));
  }
}

void BRImportDestinationPane::onChooseLocation() {
  // The chooser returns a cleaned path, so it can be compared with the recent entries and the
  // menu's rows as it is.
  const QString folder = chooseWritableFolder(TrPane("Choose the destination directory"), fDestinationFolder);
  if (!folder.isEmpty()) {
    // A folder chosen is a recent destination from now on, whether or not it is imported into.
    fDestinationFolder = folder;
    addToRecentlyUsed(folder);
  }
  // Cancelled: the menu shows the destination it had.
  populateLocation();
  updateExample();
}

void BRImportDestinationPane::updateBackupList() {
  // onBackupRow() calls this method, and the row changes made here would otherwise call it back.
  const QSignalBlocker blocker(fBackup);
  // The rows: [the folder,] "None", "Choose...".
  const bool hasPathRow = fBackup->count() > 2;
  if (fBackupFolder.isEmpty()) {
    // With the folder's row gone "None" moves up to row 0, which is then made current.
    if (hasPathRow) fBackup->removeItem(0);
    fBackup->setCurrentIndex(0);
    fBackup->setToolTip(QString());
    return;
  }
  const QString shown = QDir::toNativeSeparators(fBackupFolder);
  if (hasPathRow) {
    // The user data keeps the full path, since the text of the row may be shortened.
    // elideBackupRow() starts from this data each time, so a wider box can show more again.
    fBackup->setItemData(0, shown, Qt::UserRole);
  } else {
    fBackup->insertItem(0, shown, shown);
  }
  fBackup->setItemData(0, shown, Qt::ToolTipRole);
  elideBackupRow();
  // Shown, not chosen: it is already the folder.
  if (auto* model = qobject_cast<QStandardItemModel*>(fBackup->model()))
    if (QStandardItem* item = model->item(0)) item->setEnabled(false);
  fBackup->setCurrentIndex(0);
  fBackup->setToolTip(shown);
}

void BRImportDestinationPane::elideBackupRow() {
  // Two rows are "None" and "Choose..."; there is no folder to shorten.
  if (fBackup->count() <= 2) return;
  const QString full = fBackup->itemData(0, Qt::UserRole).toString();
  QStyleOptionComboBox option;
  option.initFrom(fBackup);
  const int width = fBackup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, fBackup).width();
  // The lower bound keeps a very narrow box from giving a tiny or negative width to cut to.
  const int room = qMax(width - 4, 40);
  const QFontMetrics metrics = fBackup->fontMetrics();
  // Cut between the start of the path and the folder's own name, which stays whole while it fits.
  QString shown = full;
  if (metrics.horizontalAdvance(full) > room) {
    // The name keeps its leading slash: /Volumes/Disk/Trip is parted into /Volumes/Disk and /Trip.
    // A folder directly below the root, such as /Trip, has its slash at 0, gives no separate name
    // and is cut in the middle instead.
    const int slash = full.lastIndexOf(QDir::separator());
    const QString name = slash > 0 ? full.mid(slash) : QString();
    const int nameWidth = metrics.horizontalAdvance(name);
    // If room is 200 and the name takes 60, the front part is cut to 140 and the name is added
    // whole. A name that leaves no space even for a slash and an ellipsis sends the path to the
    // plain cut in the middle.
    if (!name.isEmpty() && nameWidth + metrics.horizontalAdvance(QStringLiteral("/…")) < room)
      shown = metrics.elidedText(full.left(slash), Qt::ElideRight, room - nameWidth) + name;
    else
      shown = metrics.elidedText(full, Qt::ElideMiddle, room);
  }
  const QSignalBlocker blocker(fBackup);
  fBackup->setItemText(0, shown);
}

bool BRImportDestinationPane::eventFilter(QObject* watched, QEvent* event) {
  // The event is looked at, not taken: the base class decides, so the box still handles its own
  // resize.
  if (watched == fBackup && event->type() == QEvent::Resize) elideBackupRow();
  return QWidget::eventFilter(watched, event);
}

void BRImportDestinationPane::onBackupRow(int row) {
  // Counted from the end because the folder's row comes and goes. With two rows "None" is 0 and
  // "Choose..." is 1; with a folder on top they are 1 and 2. The number is taken before
  // updateBackupList() can change the count.
  const int noneRow = fBackup->count() - 2;
  if (row == noneRow) {
    fBackupFolder.clear();
    updateBackupList();
  } else if (row == noneRow + 1) {
    const QString folder = chooseWritableFolder(TrPane("Choose the backup location"), fBackupFolder);
    if (folder.isEmpty()) {
      // Cancelled: the previous folder, or "None", again.
      const QSignalBlocker blocker(fBackup);
      // Row 0 is the folder if there is one and "None" otherwise, so this restores either. The
      // signals are blocked, as "None" at row 0 would run this handler again.
      fBackup->setCurrentIndex(0);
    } else {
      fBackupFolder = folder;
      updateBackupList();
    }
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: backup %1").arg(fBackupFolder.isEmpty() ? fBackup->currentText() : fBackupFolder));
  emit paramsChanged();
}

namespace {

// The photo the template's example and check name: one taken now.
HMRenameEngine::RenameEngineContext ExampleContext() {
  // A photo made up for the purpose, with a capture date and no file. It is built anew at each
  // call, so date parts of a template are tried with the current day.
  QVRef<QVExplorePhoto> photo(new QVExplorePhoto());
  QVRef<QVExploreMetadataProperties> metadata(new QVExploreMetadataProperties());
  metadata->setCaptureDate(QDateTime::currentDateTime());
  photo->setMetadata(metadata->toJson(true));
  HMRenameEngine::RenameEngineContext context;
  context.setPhoto(photo.get());
  return context;
}

}  // namespace

void BRImportDestinationPane::updateExamples(int count) {
  fExampleCount = count;
  updateExample();
}

void BRImportDestinationPane::updateExample() {
  HMRenameWidget::ExampleContext_t context;
  QString folder = fDestinationFolder;
  // The same conditions as in getParams(): the box ticked and a name that is not blank. With
  // /photos and " Trip " the example starts from /photos/Trip.
  if (fPutInSubfolder->isChecked() && !fSubfolderName->text().trimmed().isEmpty() && !folder.isEmpty())
    folder = QDir(folder).filePath(fSubfolderName->text().trimmed());
  context.folder = QVQtPath(folder, true);
  context.totalCount = fExampleCount;
  context.photo = ExampleContext();
  fNaming->setContext(context);
  fNaming->updateExample();
  // The editor's example is the folder the import makes (both expand with processPath); a
  // template that gives no folder, which Import refuses, says so instead.
  fExample = templateGivesFolders() ? fNaming->exampleText() : QString();
  if (fExample.isEmpty()) fNaming->exampleLabel()->setText(TrPane("The subfolder template gives no folder."));
}

// Both tests are needed: a template can fail to expand, or expand without error to nothing. The
// example and the check in getParams() share this answer, so they cannot disagree about a
// template.
bool BRImportDestinationPane::templateGivesFolders() const {
  HMRenameEngine engine;
  QVQtPath levels;
  return engine.processPath(fNaming->getRenameText(), levels, ExampleContext()) == 0 && !levels.isEmpty();
}

void BRImportDestinationPane::onNameTimer() {
  const QString text = fSubfolderName->text();
  if (text != fLastNameText) {
    // Still typing: another tick.
    fLastNameText = text;
    fNameTimer->start();
    return;
  }
  // The text has been the same for a whole interval. Without the stop the repeating timer would
  // ask the catalogue again at every tick.
  fNameTimer->stop();
  onNewFolderTextEdited(text);
}

// The message is a hint: getParams() does not look at it, so a name already taken does not hold up
// the import.
void BRImportDestinationPane::onNewFolderTextEdited(const QString& text) {
  const bool taken = !text.trimmed().isEmpty() && subfolderNameTaken(text.trimmed());
  const QString message = taken ? TrPane("Folder Already Exists") : QString();
  // Nothing to change, so no repeated trace line either. isVisibleTo(this) asks whether the label
  // would show inside the pane, which holds even while the pane itself is hidden.
  if (fDuplicate->text() == message && fDuplicate->isVisibleTo(this) == taken) return;
  fDuplicate->setText(message);
  fDuplicate->setVisible(taken);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: subfolder %1 %2").arg(taken ? QStringLiteral("taken") : QStringLiteral("free"), text));
}

// Asks the catalogue, not the disk: a folder on the disk that the catalogue does not list counts
// as free. So does every case where the question cannot be answered, such as a stopped service, no
// destination or a failed lookup.
bool BRImportDestinationPane::subfolderNameTaken(const QString& name) const {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue || !QVExploreService::sRunning.load() || fDestinationFolder.isEmpty() || name.isEmpty()) return false;
  QVExploreKey key;
  if (catalogue->keyFromPath(QVQtPath(fDestinationFolder, true), &key) != 0 || !key.isValid()) return false;
  QList<QVExploreKey> children;
  if (catalogue->getChildren(key, &children) != 0) return false;
  for (const QVExploreKey& child : children) {
    QVExploreBaseItem* item = nullptr;
    const bool same = catalogue->readCopy(child, 0, &item) == 0 && item && item->type() == kExploreItemFolder &&
                      QFileInfo(item->path().path()).fileName().compare(name, Qt::CaseInsensitive) == 0;
    // Released before the result is used, so an early return on a match leaks no item.
    if (item) item->Release();
    if (same) return true;
  }
  return false;
}

void BRImportDestinationPane::setParams(BRImportParams* params) {
  // No record means the defaults for the destination; the backup folder, the subfolder name and
  // the template stay as they are.
  if (!params) {
    setDefaultDestLocations();
    populateLocation();
    updateExample();
    return;
  }
  const QString destination = params->destinationPath.path();
  if (!destination.isEmpty()) {
    fDestinationFolder = QDir::cleanPath(destination);
    // Before populateLocation(), so a destination that was not in the list has a recent row that
    // can be made current.
    addToRecentlyUsed(fDestinationFolder);
  } else {
    setDefaultDestLocations();
  }
  populateLocation();
  fBackupFolder = !params->backupPath.path().isEmpty() ? QDir::cleanPath(params->backupPath.path()) : fPrefsBackupFolder;
  updateBackupList();
  // The name only: whether it is used is "Put in Subfolder", the pane's own state.
  fSubfolderName->setText(params->destinationNewSubfolder);
  fSecondary->setChecked(params->backupEnable);
  fBackup->setEnabled(params->backupEnable);
  if (HMRenameRules* stored = params->generateSubfolders()) {
    // A copy, because the template and style are filled in below and the record's own rules must
    // stay as they were.
    QVRef<HMRenameRules> rules(stored->copy());
    // Rules without a template (an older record) keep the one shown.
    if (rules->rename().isEmpty()) rules->setRename(fNaming->getRenameText());
    rules->setStyleGuid(params->subfolderStyleGuid);
    fDisclosure->setChecked(rules->expanded());
    // Set by hand: setChecked() on the disclosure button and on the box fires no clicked signal,
    // so their handlers do not run here.
    fHolder->setVisible(rules->expanded());
    fGenerate->setChecked(rules->enabled());
    fHolder->setEnabled(rules->enabled());
    fNaming->fillParams(rules.get());
  } else {
    fDisclosure->setChecked(false);
    fHolder->setVisible(false);
    fHolder->setEnabled(false);
  }
  updateExample();
}

// With check false no message is shown, and the result tells whether there is a destination. The
// record is filled before anything is checked, so it has the pane's values even when the answer is
// false.
bool BRImportDestinationPane::getParams(BRImportParams* params, bool check) {
  if (!params) return false;
  params->destinationPath = QVQtPath(fDestinationFolder, true);
  params->destinationNewSubfolder = fPutInSubfolder->isChecked() ? fSubfolderName->text().trimmed() : QString();
  QVRef<HMRenameRules> rules(new HMRenameRules());
  rules->setSequenceStart(1);
  rules->setExpanded(fDisclosure->isChecked());
  rules->setEnabled(fGenerate->isChecked());
  fNaming->getParams(rules.get());
  params->setGenerateSubfolders(rules.get());
  params->subfolderStyleGuid = fNaming->styleGuid();
  // Ticked without a folder would back up nowhere.
  params->backupEnable = fSecondary->isChecked() && !fBackupFolder.isEmpty();
  // Stored even when the backup is off, so that a folder chosen but not ticked comes back with the
  // record.
  params->backupPath = QVQtPath(fBackupFolder, true);
  // Files from a card or folder are always copied; the source is never changed.
  params->copyFiles = true;
  if (!check) return !fDestinationFolder.isEmpty();
  // Tested only with the box ticked: an empty template does no harm while no subfolders are
  // generated.
  if (fGenerate->isChecked() && !templateGivesFolders()) {
    ZarvoMessageBox::critical(this, TrPane("Import Destination"), TrPane("The subfolder template gives no folder."));
    return false;
  }
  // A backup folder that is missing is asked about when the import starts; one that is there
  // must take the copies.
  if (params->backupEnable && QFileInfo(params->backupPath.path()).isDir() &&
      !QVQtPathUtils::dirPathWriteable(params->backupPath)) {
    // Reached for an existing folder that cannot be written to. A missing one, such as an
    // unplugged disk, passes this check.
    ZarvoMessageBox::critical(this, TrPane("Import Destination"),
                              TrPane("The backup folder %1 is not writeable.").arg(params->backupPath.path()));
    return false;
  }
  return true;
}

void BRImportDestinationPane::onReset() {
  // Goes back to the browsed folder; with none browsed, the destination in use is kept.
  setDefaultDestLocations();
  fSecondary->setChecked(false);
  // Needed besides setChecked(), which does not run onEnableSecondary().
  fBackup->setEnabled(false);
  fPutInSubfolder->setChecked(false);
  fSubfolderName->clear();
  populateLocation();
  QVRef<HMRenameRules> rules(new HMRenameRules());
  rules->setRename(defaultSubfolderTemplate());
  rules->setSequenceStart(1);
  fNaming->fillParams(rules.get());
  // "None" chosen: its handler takes the backup folder away.
  fBackup->setCurrentIndex(fBackup->count() - 2);
  updateExample();
  emit paramsChanged();
}

// For the destination in use, however it was set. One already in the list keeps its place, and an
// empty one is ignored.
void BRImportDestinationPane::rememberDestination() { addToRecentlyUsed(fDestinationFolder); }

void BRImportDestinationPane::setUIPrefs(IAddPhotosPrefs* prefs) {
  if (!prefs) return;
  QVariant value;
  // A preference that is not stored leaves its control as it is.
  if (prefs->get(IAddPhotosPrefs::kDestination, QStringLiteral("PaneExpanded"), value)) setExpanded(value.toBool());
  if (prefs->get(IAddPhotosPrefs::kDestination, QStringLiteral("NewSubFolder"), value))
    fPutInSubfolder->setChecked(value.toBool());
  // Despite its key this is the state of the disclosure button, not the tick of "Generate
  // Subfolders"; getUIPrefs() writes it the same way.
  if (prefs->get(IAddPhotosPrefs::kDestination, QStringLiteral("GenerateSubfolders"), value)) {
    fDisclosure->setChecked(value.toBool());
    fHolder->setVisible(value.toBool());
  }
  if (!prefs->get(IAddPhotosPrefs::kDestination, QStringLiteral("backup_path_text"), value)) return;
  const QString path = value.toString().trimmed();
  // Kept apart from fBackupFolder, since setParams() falls back on it for a record without a
  // backup folder.
  fPrefsBackupFolder = path.isEmpty() ? QString() : QDir::cleanPath(path);
  // A folder already set, by a record for instance, is not replaced by the one from the
  // preferences.
  if (fPrefsBackupFolder.isEmpty() || !fBackupFolder.isEmpty()) return;
  fBackupFolder = fPrefsBackupFolder;
  updateBackupList();
}

void BRImportDestinationPane::getUIPrefs(IAddPhotosPrefs* prefs) const {
  if (!prefs) return;
  prefs->set(IAddPhotosPrefs::kDestination, QStringLiteral("PaneExpanded"), isExpanded());
  prefs->set(IAddPhotosPrefs::kDestination, QStringLiteral("NewSubFolder"), fPutInSubfolder->isChecked());
  // The fold, to match setUIPrefs(). The tick itself travels in the rules that getParams() stores.
  prefs->set(IAddPhotosPrefs::kDestination, QStringLiteral("GenerateSubfolders"), fDisclosure->isChecked());
  // Still written for the versions that read the backup folder from here.
  prefs->set(IAddPhotosPrefs::kDestination, QStringLiteral("backup_path_text"), fBackupFolder);
}

void BRImportDestinationPane::traceControls() const {
  if (!HMUtils::startupTraceEnabled()) return;
  const struct {
    const char* name;
    const QWidget* widget;
  } controls[] = {{"destination", fDestination},       {"put-in-subfolder", fPutInSubfolder},
                  {"subfolder-name", fSubfolderName},   {"generate-subfolders", fGenerate},
                  {"disclosure", fDisclosure},          {"template", fNaming->templateEdit()},
                  {"secondary-folder", fSecondary},     {"backup", fBackup},
                  {"reset", fReset.data()}};
  for (const auto& control : controls) {
    // Passes over the reset button before the header exists, and over the template while its
    // holder is folded away.
    if (!control.widget || !control.widget->isVisible()) continue;
    const QPoint origin = control.widget->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: control %1 %2 %3 %4 %5")
                                             .arg(QLatin1String(control.name))
                                             .arg(origin.x())
                                             .arg(origin.y())
                                             .arg(control.widget->width())
                                             .arg(control.widget->height()));
  }
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: example %1").arg(fNaming->exampleLabel()->text()));
}
