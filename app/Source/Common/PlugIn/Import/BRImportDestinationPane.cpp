// The Destination pane's controls, its destination menu, its example of the generated subfolders,
// its choosers, the recent destinations ("ImportRecentlyUsedDestinationPaths") and the catalogued
// folders offered.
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
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include "BRImportJob.h"
#include "BRImportParams.h"
#include "BRViewLocation.h"
#include "HMHostConfig.h"
#include "HMRenameEngine.h"
#include "HMRenameRules.h"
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
#include "ZarvoMessageBox.h"

namespace {

std::function<QString()> sChooseHook;

QString TrPane(const char* text) { return QCoreApplication::translate("BRImportDestinationPane", text); }

// The menu's rows that are no folder carry their own text as data.
const char* const kChooseText = "Choose...";
const char* const kCurrentBrowseText = "Current Browse Location";

}  // namespace

const QString& BRImportDestinationPane::defaultSubfolderTemplate() {
  static const QString text = QStringLiteral("{date_YYYY}/{date_YYYY}-{date_MM}-{date_DD}");
  return text;
}

void BRImportDestinationPane::setChooseFolderHook(std::function<QString()> hook) { sChooseHook = std::move(hook); }

BRImportDestinationPane::BRImportDestinationPane(BRViewLocation* browseLocation, QWidget* parent)
    : QWidget(parent), fBrowseLocation(QVRef<BRViewLocation>::Retain(browseLocation)) {
  setObjectName(QStringLiteral("BRImportDestinationPane"));
  auto* layout = new QGridLayout(this);
  auto* title = new QLabel(TrPane("Destination"), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title, 0, 0, 1, 2);
  fDestination = new ZarvoComboBox(this);
  fDestination->setObjectName(QStringLiteral("mDestinationComboBox"));
  fDestination->setMinimumSize(160, 22);
  fDestination->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fDestination->setMinimumContentsLength(16);
  fDestination->setTextElideMode(Qt::ElideMiddle);
  fDestination->setMaxVisibleItems(30);
  layout->addWidget(fDestination, 1, 0, 1, 2);
  fPutInSubfolder = new QCheckBox(TrPane("Put in Subfolder"), this);
  fPutInSubfolder->setObjectName(QStringLiteral("mPutInSubfolderCheckBox"));
  fSubfolderName = new QLineEdit(this);
  fSubfolderName->setEnabled(false);
  layout->addWidget(fPutInSubfolder, 2, 0);
  layout->addWidget(fSubfolderName, 2, 1);
  fGenerate = new QCheckBox(TrPane("Generate Subfolders"), this);
  fGenerate->setObjectName(QStringLiteral("mGenerateSubfoldersCheckBox"));
  fTemplate = new QLineEdit(defaultSubfolderTemplate(), this);
  fTemplate->setEnabled(false);
  layout->addWidget(fGenerate, 3, 0);
  layout->addWidget(fTemplate, 3, 1);
  fExample = new QLabel(this);
  fExample->setObjectName(QStringLiteral("mExampleLabel"));
  fExample->setWordWrap(true);
  layout->addWidget(fExample, 4, 0, 1, 2);
  fSecondary = new QCheckBox(TrPane("Secondary Folder"), this);
  fSecondary->setObjectName(QStringLiteral("mSecondaryFolderCheckBox"));
  fBackup = new QComboBox(this);
  fBackup->setObjectName(QStringLiteral("mBackupComboBox"));
  fBackup->setMinimumSize(160, 22);
  fBackup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fBackup->setMinimumContentsLength(16);
  fBackup->addItem(TrPane("None"));
  fBackup->addItem(TrPane("Choose..."));
  fBackup->setCurrentIndex(0);
  fBackup->setEnabled(false);
  fBackup->installEventFilter(this);
  layout->addWidget(fSecondary, 5, 0);
  layout->addWidget(fBackup, 5, 1);
  layout->setRowStretch(6, 1);
  // The recent destinations (none stored yet: the browse folder is the first), then the catalogue's
  // folders, which the menu shows in the reverse of the catalogue's order.
  const QStringList stored = HMSettings::sharedInstance()->getImportRecentlyUsedDestinationPaths();
  if (stored.isEmpty()) setDefaultDestLocations();
  for (const QString& path : stored) {
    const QString clean = path.isEmpty() ? QString() : QDir::cleanPath(path);
    if (!clean.isEmpty() && !fRecent.contains(clean) && fRecent.size() < kMaxRecent) fRecent << clean;
  }
  for (const QString& path : cataloguedFolders())
    if (!path.isEmpty()) fCatalogued.prepend(QDir::cleanPath(path));
  populateLocation();

  connect(fDestination, qOverload<int>(&QComboBox::currentIndexChanged), this, &BRImportDestinationPane::onPathLocation);
  connect(fDestination, &ZarvoComboBoxBase::aboutToShowPopup, this, [this] {
    if (HMUtils::startupTraceEnabled()) QTimer::singleShot(150, this, &BRImportDestinationPane::traceMenuRows);
  });
  connect(fPutInSubfolder, &QCheckBox::toggled, this, [this](bool on) {
    fSubfolderName->setEnabled(on);
    updateExample();
    emit paramsChanged();
  });
  connect(fGenerate, &QCheckBox::toggled, this, [this](bool on) {
    fTemplate->setEnabled(on);
    updateExample();
    emit paramsChanged();
  });
  connect(fSecondary, &QCheckBox::toggled, this, [this](bool on) {
    fBackup->setEnabled(on);
    emit paramsChanged();
  });
  connect(fBackup, qOverload<int>(&QComboBox::currentIndexChanged), this, &BRImportDestinationPane::onBackupRow);
  connect(fSubfolderName, &QLineEdit::textChanged, this, [this] { updateExample(); });
  connect(fTemplate, &QLineEdit::textChanged, this, [this] { updateExample(); });
  updateExample();
}

BRImportDestinationPane::~BRImportDestinationPane() = default;

QStringList BRImportDestinationPane::addRecent(const QStringList& recent, const QString& path) {
  QStringList list = recent;
  if (path.isEmpty() || list.contains(path)) return list;
  list.prepend(path);
  while (list.size() > kMaxRecent) list.removeLast();
  return list;
}

void BRImportDestinationPane::addToRecentlyUsed(const QString& path) {
  const QStringList list = addRecent(fRecent, path);
  if (list == fRecent) return;
  fRecent = list;
  HMSettings::sharedInstance()->setImportRecentlyUsedDestinationPaths(fRecent);
}

QStringList BRImportDestinationPane::cataloguedFolders() {
  QStringList folders;
  if (!QVExploreService::sharedInstance() || !QVExploreService::sRunning.load()) return folders;
  std::vector<HMSourcesModel::FavoriteSource*> favorites;
  HMSourcesModel::instance()->getFavorites(favorites, true);
  for (HMSourcesModel::FavoriteSource* favorite : favorites) {
    if (!favorite->path.path().isEmpty()) folders << favorite->path.path();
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
        item->setCheckState(path == fDestinationFolder ? Qt::Checked : Qt::Unchecked);
      }
    }
    fDestination->insertSeparator(fDestination->count());
  };
  folders(TrPane("Recent Locations"), fRecent);
  folders(TrPane("Cataloged Folders"), fCatalogued);
  fDestination->addItem(TrPane(kCurrentBrowseText), QString::fromLatin1(kCurrentBrowseText));
  if (browseLocationPath().isEmpty())
    if (QStandardItem* item = model ? model->item(fDestination->count() - 1) : nullptr) item->setEnabled(false);
  fDestination->addItem(TrPane(kChooseText), QString::fromLatin1(kChooseText));
  int current = -1;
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
    if (fDestination->itemData(row, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")) continue;
    const QRect place = list->visualRect(fDestination->model()->index(row, 0));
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
  if (data == QLatin1String(kChooseText)) {
    chooseDestination();
  } else if (data == QLatin1String(kCurrentBrowseText)) {
    const QString path = browseLocationPath();
    if (!path.isEmpty()) {
      fDestinationFolder = path;
      addToRecentlyUsed(path);
    }
    populateLocation();
    updateExample();
  } else if (!data.isEmpty()) {
    // A folder of the menu: the recent ones keep their order.
    fDestinationFolder = data;
    populateLocation();
    updateExample();
    emit paramsChanged();
  } else {
    emit paramsChanged();
  }
}

QString BRImportDestinationPane::destination() const { return fDestinationFolder; }

QString BRImportDestinationPane::chooseFolder(QWidget* parent, const QString& title, const QString& start) {
  if (sChooseHook) return sChooseHook();
  return QFileDialog::getExistingDirectory(parent, title, start,
                                           QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

QString BRImportDestinationPane::chooseWritableFolder(const QString& title, const QString& start) {
  for (;;) {
    const QString folder = chooseFolder(this, title, start.isEmpty() ? QVQtPathUtils::homeFolder() : start);
    if (folder.isEmpty()) return {};
    if (QVQtPathUtils::dirPathWriteable(QVQtPath(folder, true))) return QDir::cleanPath(folder);
    // Refused: the same question again until a folder that takes the photos or Cancel.
    ZarvoMessageBox::warning(this, HMHostConfig::sharedInstance()->productName(),
                             TrPane("You do not have write permissions for the chosen directory.  Please choose another."));
  }
}

void BRImportDestinationPane::chooseDestination() {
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
  const QSignalBlocker blocker(fBackup);
  // The rows: [the folder,] "None", "Choose...".
  const bool hasPathRow = fBackup->count() > 2;
  if (fBackupFolder.isEmpty()) {
    if (hasPathRow) fBackup->removeItem(0);
    fBackup->setCurrentIndex(0);
    fBackup->setToolTip(QString());
    return;
  }
  const QString shown = QDir::toNativeSeparators(fBackupFolder);
  if (hasPathRow) {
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
  if (fBackup->count() <= 2) return;
  const QString full = fBackup->itemData(0, Qt::UserRole).toString();
  QStyleOptionComboBox option;
  option.initFrom(fBackup);
  const int width = fBackup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, fBackup).width();
  const int room = qMax(width - 4, 40);
  const QFontMetrics metrics = fBackup->fontMetrics();
  // Cut between the start of the path and the folder's own name, which stays whole while it fits.
  QString shown = full;
  if (metrics.horizontalAdvance(full) > room) {
    const int slash = full.lastIndexOf(QDir::separator());
    const QString name = slash > 0 ? full.mid(slash) : QString();
    const int nameWidth = metrics.horizontalAdvance(name);
    if (!name.isEmpty() && nameWidth + metrics.horizontalAdvance(QStringLiteral("/…")) < room)
      shown = metrics.elidedText(full.left(slash), Qt::ElideRight, room - nameWidth) + name;
    else
      shown = metrics.elidedText(full, Qt::ElideMiddle, room);
  }
  const QSignalBlocker blocker(fBackup);
  fBackup->setItemText(0, shown);
}

bool BRImportDestinationPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fBackup && event->type() == QEvent::Resize) elideBackupRow();
  return QWidget::eventFilter(watched, event);
}

void BRImportDestinationPane::onBackupRow(int row) {
  const int noneRow = fBackup->count() - 2;
  if (row == noneRow) {
    fBackupFolder.clear();
    updateBackupList();
  } else if (row == noneRow + 1) {
    const QString folder = chooseWritableFolder(TrPane("Choose the backup location"), fBackupFolder);
    if (folder.isEmpty()) {
      // Cancelled: the previous folder, or "None", again.
      const QSignalBlocker blocker(fBackup);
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

void BRImportDestinationPane::updateExample() {
  QString path = destination();
  if (fPutInSubfolder->isChecked() && !fSubfolderName->text().trimmed().isEmpty())
    path += QLatin1Char('/') + fSubfolderName->text().trimmed();
  if (fGenerate->isChecked()) {
    // The template on an example photo taken now.
    QVRef<QVExplorePhoto> photo(new QVExplorePhoto());
    QVRef<QVExploreMetadataProperties> metadata(new QVExploreMetadataProperties());
    metadata->setCaptureDate(QDateTime::currentDateTime());
    photo->setMetadata(metadata->toJson(true));
    HMRenameEngine engine;
    HMRenameEngine::RenameEngineContext context;
    context.setPhoto(photo.get());
    QStringList levels;
    if (BRImportJob::expandSubfolders(engine, fTemplate->text(), context, levels) != 0 || levels.isEmpty()) {
      fExample->setText(TrPane("The subfolder template gives no folder."));
      return;
    }
    path += QLatin1Char('/') + levels.join(QLatin1Char('/'));
  }
  fExample->setText(TrPane("Example: %1").arg(path));
}

void BRImportDestinationPane::setParams(BRImportParams* params) {
  if (!params) {
    setDefaultDestLocations();
    populateLocation();
    updateExample();
    return;
  }
  const QString destination = params->destinationPath.path();
  if (!destination.isEmpty()) {
    fDestinationFolder = QDir::cleanPath(destination);
    addToRecentlyUsed(fDestinationFolder);
  } else {
    setDefaultDestLocations();
  }
  populateLocation();
  fPutInSubfolder->setChecked(!params->destinationNewSubfolder.isEmpty());
  fSubfolderName->setText(params->destinationNewSubfolder);
  HMRenameRules* rules = params->generateSubfolders();
  fGenerate->setChecked(rules && rules->enabled());
  if (rules && !rules->rename().isEmpty()) fTemplate->setText(rules->rename());
  fSecondary->setChecked(params->backupEnable);
  fBackup->setEnabled(params->backupEnable);
  fBackupFolder = !params->backupPath.path().isEmpty() ? QDir::cleanPath(params->backupPath.path()) : fPrefsBackupFolder;
  updateBackupList();
  updateExample();
}

bool BRImportDestinationPane::getParams(BRImportParams* params, bool check) {
  if (!params) return false;
  params->destinationPath = QVQtPath(destination(), true);
  params->destinationNewSubfolder = fPutInSubfolder->isChecked() ? fSubfolderName->text().trimmed() : QString();
  QVRef<HMRenameRules> rules(new HMRenameRules());
  rules->setEnabled(fGenerate->isChecked());
  rules->setRename(fTemplate->text());
  params->setGenerateSubfolders(rules.get());
  params->backupEnable = fSecondary->isChecked() && !fBackupFolder.isEmpty();
  params->backupPath = QVQtPath(fBackupFolder, true);
  // Files from a card or folder are always copied; the source is never changed.
  params->copyFiles = true;
  if (!check) return true;
  if (fGenerate->isChecked() && fExample->text() == TrPane("The subfolder template gives no folder.")) {
    ZarvoMessageBox::critical(this, TrPane("Import Destination"), TrPane("The subfolder template gives no folder."));
    return false;
  }
  // A backup folder that is missing is asked about when the import starts; one that is there
  // must take the copies.
  if (params->backupEnable && QFileInfo(params->backupPath.path()).isDir() &&
      !QVQtPathUtils::dirPathWriteable(params->backupPath)) {
    ZarvoMessageBox::critical(this, TrPane("Import Destination"),
                              TrPane("The backup folder %1 is not writeable.").arg(params->backupPath.path()));
    return false;
  }
  return true;
}

void BRImportDestinationPane::rememberDestination() { addToRecentlyUsed(fDestinationFolder); }

void BRImportDestinationPane::setUIPrefs(IAddPhotosPrefs* prefs) {
  QVariant text;
  if (!prefs || !prefs->get(IAddPhotosPrefs::kDestination, QStringLiteral("backup_path_text"), text)) return;
  const QString path = text.toString().trimmed();
  fPrefsBackupFolder = path.isEmpty() ? QString() : QDir::cleanPath(path);
  if (fPrefsBackupFolder.isEmpty() || !fBackupFolder.isEmpty()) return;
  fBackupFolder = fPrefsBackupFolder;
  updateBackupList();
}

void BRImportDestinationPane::getUIPrefs(IAddPhotosPrefs* prefs) const {
  // Still written for the versions that read the backup folder from here.
  if (prefs) prefs->set(IAddPhotosPrefs::kDestination, QStringLiteral("backup_path_text"), fBackupFolder);
}

void BRImportDestinationPane::traceControls() const {
  if (!HMUtils::startupTraceEnabled()) return;
  const struct {
    const char* name;
    const QWidget* widget;
  } controls[] = {{"destination", fDestination}, {"put-in-subfolder", fPutInSubfolder}, {"subfolder-name", fSubfolderName},
                  {"generate-subfolders", fGenerate}, {"template", fTemplate}, {"secondary-folder", fSecondary},
                  {"backup", fBackup}};
  for (const auto& control : controls) {
    const QPoint origin = control.widget->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: control %1 %2 %3 %4 %5")
                                             .arg(QLatin1String(control.name))
                                             .arg(origin.x())
                                             .arg(origin.y())
                                             .arg(control.widget->width())
                                             .arg(control.widget->height()));
  }
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: example %1").arg(fExample->text()));
}
