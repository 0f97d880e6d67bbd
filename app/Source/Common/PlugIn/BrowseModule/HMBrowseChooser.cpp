// The "Add Layers" chooser: its form, its size over the parent, the column slider's range and
// remembered value, the Extras and Folders sides, and the local loop the caller waits in.
#include "HMBrowseChooser.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

#include "BRGridController.h"
#include "HMAssetMgr.h"
#include "HMHostConfig.h"
#include "HMBrowseChooserController.h"
#include "HMSettings.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoMessageBox.h"
#include "ZarvoSmallBigSliderWidget.h"

namespace {
// The widest cell the grid gives one column: the slider's maximum is the width over it.
constexpr int kColumnWidth = 153;
constexpr int kMinColumns = 3;
constexpr int kMaxColumns = 12;

// A quarter of a side, rounded half away from zero, times three, rounded again.
int ThreeQuarters(int side) { return int(std::lround(std::lround(side * 0.25) * 3.0)); }
}  // namespace

// One key shared by all choosers of the process, made on first use. The destructor writes it and
// runDialog reads it, so a chooser opens where the previous one was left.
QVExploreKey& HMBrowseChooser::lastLocation() {
  static QVExploreKey key;
  return key;
}

QVExploreKey& HMBrowseChooser::topLevelExtras() {
  static QVExploreKey key;
  return key;
}

// The order of the last steps matters. The controller needs the grid view and the slider's value,
// initExtras hands its key to the controller, and setDialogSize comes last because lowering the
// slider's maximum can change its value and so call onZoomSliderValueChanged, which uses the
// controller.
HMBrowseChooser::HMBrowseChooser(const QString& title, QWidget* parent) : QDialog(parent) {
  setWindowTitle(title);
  setObjectName(QStringLiteral("HMBrowseChooser"));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("mTopWidget"));
  top->setMinimumHeight(30);
  top->setMaximumHeight(40);
  auto* topRow = new QHBoxLayout(top);
  topRow->setContentsMargins(2, 2, 2, 2);
  topRow->setSpacing(0);
  fExtras = new QPushButton(tr("Extras"), top);
  fFolders = new QPushButton(tr("Folders"), top);
  for (QPushButton* toggle : {fExtras, fFolders}) {
    toggle->setCheckable(true);
    toggle->setMinimumSize(70, 24);
    topRow->addWidget(toggle);
  }
  auto* options = new QWidget(top);
  options->setObjectName(QStringLiteral("mOptionsWidget"));
  auto* optionsRow = new QHBoxLayout(options);
  optionsRow->setContentsMargins(8, 0, 0, 0);
  fCrumbs = new QLabel(options);
  fCrumbs->setObjectName(QStringLiteral("mCrumbs"));
  optionsRow->addWidget(fCrumbs);
  options->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  topRow->addWidget(options);
  fBrowse = new QPushButton(tr("Browse..."), top);
  fBrowse->setObjectName(QStringLiteral("mBrowse"));
  fBrowse->setMinimumSize(70, 20);
  topRow->addWidget(fBrowse);
  topRow->addSpacing(8);
  root->addWidget(top);

  fGridView = new ZarvoGraphicsView(this);
  fGridView->setObjectName(QStringLiteral("mGridView"));
  root->addWidget(fGridView, 1);

  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("mBottomWidget"));
  bottom->setFixedHeight(30);
  auto* bottomRow = new QHBoxLayout(bottom);
  bottomRow->setContentsMargins(2, 2, 2, 2);
  bottomRow->setSpacing(0);
  bottomRow->addStretch(1);
  auto* zoom = new QLabel(tr("Zoom:"), bottom);
  zoom->setObjectName(QStringLiteral("mLabel"));
  bottomRow->addWidget(zoom);
  fSlider = new ZarvoSmallBigSliderWidget(bottom);
  fSlider->setObjectName(QStringLiteral("mColumnCountSlider"));
  fSlider->setMaximumWidth(160);
  fSlider->setRange(kMinColumns, kMaxColumns);
  // Few columns mean big cells, so the scale is mirrored: the low column counts sit at the end
  // where high values would normally be.
  fSlider->setInvertedAppearance(true);
  bottomRow->addWidget(fSlider);
  bottomRow->addStretch(1);
  fCancel = new QPushButton(tr("Cancel"), bottom);
  fCancel->setObjectName(QStringLiteral("mCancelButton"));
  fCancel->setMinimumSize(50, 20);
  bottomRow->addWidget(fCancel);
  bottomRow->addSpacing(6);
  fAdd = new QPushButton(tr("Add as Layer"), bottom);
  fAdd->setObjectName(QStringLiteral("mAddButton"));
  fAdd->setMinimumSize(90, 20);
  bottomRow->addWidget(fAdd);
  bottomRow->addSpacing(8);
  root->addWidget(bottom);

  connect(fAdd, &QPushButton::clicked, this, &HMBrowseChooser::onAddLayer);
  connect(fCancel, &QPushButton::clicked, this, &HMBrowseChooser::onCancel);
  connect(fBrowse, &QPushButton::clicked, this, &HMBrowseChooser::onBrowse);
  connect(fExtras, &QPushButton::clicked, this, &HMBrowseChooser::onExtrasClicked);
  connect(fFolders, &QPushButton::clicked, this, &HMBrowseChooser::onFoldersClicked);

  // The column count last chosen here, else the main browser's.
  HMSettings* settings = HMSettings::sharedInstance();
  // A stored 0 means that no count has been kept for the chooser yet.
  const int stored = settings->chooseFileDialogGridSize();
  const int columns = stored != 0 ? stored : settings->lastBrowseGridSetting();
  // The slider holds the value to its range, so a stored 20 becomes 12. It is set before
  // valueChanged is connected because the slot uses fController, which is still null here.
  fSlider->setValue(columns);
  connect(fSlider, &QSlider::valueChanged, this, &HMBrowseChooser::onZoomSliderValueChanged);

  fController = new HMBrowseChooserController(this);
  // The slider's own value is passed, not columns, so the grid starts with the count after the
  // range was applied.
  fController->initialize(fGridView, fSlider->value());
  QVRef<QVExploreSortParams> sort(new QVExploreSortParams());
  sort->setSortType(settings->browseSortType());
  sort->setAscending(settings->browseSortAscending());
  // The setting says whether subfolders come first while the sort parameter says whether they come
  // after, hence the negation.
  sort->setFoldersAfter(!settings->browseSortSubfolderAtTheTop());
  fController->setSortParams(*sort.get(), false);
  // The controller emits close when a photo is double-clicked, which counts as pressing the add
  // button.
  connect(fController, &HMBrowseChooserController::close, this, &HMBrowseChooser::onAddLayer);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &HMBrowseChooser::onCancel);
  initExtras();
  setDialogSize();
}

// The controller is a child object, deleted only after this body by the base classes, so its key
// and grid can still be read here.
HMBrowseChooser::~HMBrowseChooser() {
  lastLocation() = fController->currentKey();
  if (BRGridController* grid = fController->gridController()) {
    HMSettings::sharedInstance()->setChooseFileDialogGridSize(grid->numColumns());
    HMSettings::sharedInstance()->writeSettings();
  }
}

// The key is static, so the catalogue is asked only until one chooser has found the folder; later
// ones reuse it. When it cannot be found the key stays invalid and the Extras button is disabled.
void HMBrowseChooser::initExtras() {
  QVExploreKey& extras = topLevelExtras();
  if (!extras.isValid()) {
    // The extras' top: the user's extras folder (with its default folders), made known once.
    HMAssetMgr* assets = HMAssetMgr::sharedInstance();
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    const QVQtPath user = assets ? assets->extrasPath(true) : QVQtPath();
    if (catalogue && !user.isEmpty()) {
      // Making the default folders first also creates the extras folder itself if it is missing,
      // because mkpath builds the parents. The discovery after it then has a folder to find.
      HMBrowseChooserController::checkForDefaultFolders();
      QVExploreBaseItem* folder = nullptr;
      const int err = catalogue->discoverFolder(QVQtPath(user.path(), true), &folder);
      QVRef<QVExploreBaseItem> held(folder);
      if (err != 0 && err != 1007) QV_LOG_EVENT(err);
      if (folder) extras = folder->key();
    }
  }
  fController->setExtrasRootKey(extras);
  fExtras->setEnabled(extras.isValid());
}

// Without a parent the outer size is 1000 by 800: a quarter is 250 and 200, times three gives 750
// by 600. The slider's maximum is then 750 / 153 = 4 columns. The cap of 12 is reached from a
// width of 1836.
void HMBrowseChooser::setDialogSize() {
  const QSize outer = parentWidget() ? parentWidget()->size() : QSize(1000, 800);
  const int width = ThreeQuarters(outer.width());
  const int height = ThreeQuarters(outer.height());
  resize(width, height);
  fSlider->setMaximum(std::min(width / kColumnWidth, kMaxColumns));
}

// The key is compared before any path is looked up, because the virtual extras folder has none.
// The isValid test keeps an invalid key from matching topLevelExtras while that is still unset. In
// the end exactly one of the two buttons is checked.
void HMBrowseChooser::updateButtonStates(const QVExploreKey& key) {
  bool extras = key.isValid() && key == topLevelExtras();
  if (!extras) {
    QVQtPath path;
    if (QVExploreService* catalogue = QVExploreService::sharedInstance()) catalogue->pathFromKey(key, &path);
    extras = !path.isEmpty() && HMBrowseChooserController::isExtrasPath(path, nullptr);
  }
  fExtras->setChecked(extras);
  fFolders->setChecked(!extras);
}

void HMBrowseChooser::showCrumbs() { fCrumbs->setText(fController->crumbs().join(QStringLiteral("  \u203a  "))); }

// The false does not rule extras out: the controller switches to extras mode by itself when the
// key's path lies under them.
void HMBrowseChooser::openKey(const QVExploreKey& key) {
  updateButtonStates(key);
  fController->open(key, false);
  showCrumbs();
}

void HMBrowseChooser::openExtras() {
  fController->open(topLevelExtras(), true);
  showCrumbs();
}

// The dialog lives on the stack, so its destructor stores the place and column count before the
// caller gets the paths. A cancelled run returns an empty list.
QStringList HMBrowseChooser::chooseLayerFiles(QWidget* parent, const QVQtPath& folder) {
  // Titled as the edit module's command.
  HMBrowseChooser chooser(QCoreApplication::translate("PCController", "Add Layers"), parent);
  QVExploreKey start;
  // When the catalogue is not running the start key stays invalid.
  if (QVExploreService::sRunning.load()) QVExploreService::sharedInstance()->keyFromPath(folder, &start);
  QList<QVPhotoLocation*> chosen;
  QStringList paths;
  if (chooser.runDialog(start, chosen))
    for (QVPhotoLocation* location : chosen) {
      // The path is copied out before the location is released, as this function owns the
      // locations runDialog returns.
      paths.append(location->path().path());
      location->Release();
    }
  return paths;
}

bool HMBrowseChooser::runDialog(const QVExploreKey& start, QList<QVPhotoLocation*>& outLocations) {
  fStartKey = start;
  // The Folders button returns to this key. It takes the start only when no earlier click on
  // Extras has remembered a folder.
  if (!fFolderKey.isValid()) fFolderKey = start;
  // An answer may come while the grid is filled, before the loop runs: it ends the run then.
  fCancelled = false;
  fAnswered = false;
  fRunning = true;
  // The previous chooser's place wins over the caller's start, which counts only while no place
  // has been kept.
  const QVExploreKey key = lastLocation().isValid() ? lastLocation() : start;
  updateButtonStates(key);
  if (key == topLevelExtras() && key.isValid())
    openExtras();
  else
    openKey(key);
  setModal(true);
  show();
  // A quit() sent before exec() has no effect on the loop, so entering it after an early answer
  // would wait for a second one. The flag skips the wait.
  if (!fAnswered) fLoop.exec();
  fRunning = false;
  hide();
  if (fCancelled) return false;
  // Accepting with nothing selected still returns true, with an empty list. The assignment
  // replaces whatever the caller's list held.
  outLocations = fController->makeSelection();
  return true;
}

// Ignored outside a run, so a late click or double-click cannot set the answer flags. Nothing is
// collected here; runDialog reads the selection once the loop has ended.
void HMBrowseChooser::onAddLayer() {
  if (!fRunning) return;
  fAnswered = true;
  fLoop.quit();
}

void HMBrowseChooser::onCancel() {
  if (!fRunning) return;
  fCancelled = true;
  fAnswered = true;
  fLoop.quit();
}

// The base class can call reject(), which leads to onCancel again. That only sets the same flags a
// second time.
void HMBrowseChooser::closeEvent(QCloseEvent* event) {
  onCancel();
  QDialog::closeEvent(event);
}

// The place is remembered before the extras open, as opening them changes the controller's current
// key. The buttons are set by hand because a checkable button flips at each click, so clicking the
// checked one would clear it.
void HMBrowseChooser::onExtrasClicked() {
  fFolderKey = fController->currentKey();
  fFolders->setChecked(false);
  fExtras->setChecked(true);
  openExtras();
}

// Reopens the folder shown when Extras was last clicked, or the run's start if it never was.
void HMBrowseChooser::onFoldersClicked() {
  fController->open(fFolderKey, false);
  showCrumbs();
  fFolders->setChecked(true);
  fExtras->setChecked(false);
}

void HMBrowseChooser::onZoomSliderValueChanged(int columns) {
  if (BRGridController* grid = fController->gridController()) grid->setNumColumns(columns);
}

// The folder dialog starts at the current location's path, and an empty answer means it was
// cancelled. The chosen folder must first be made known to the catalogue, since the controller
// opens keys. Only a failure of the open itself is shown to the user; a failed discovery just ends
// here.
void HMBrowseChooser::onBrowse() {
  QVQtPath current;
  if (QVExploreService* catalogue = QVExploreService::sharedInstance())
    catalogue->pathFromKey(fController->currentKey(), &current);
  const QString chosen = QFileDialog::getExistingDirectory(
      nullptr, tr("Browse Directory"), current.path(), QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
  if (chosen.isEmpty()) return;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreBaseItem* folder = nullptr;
  int err = catalogue ? catalogue->discoverFolder(QVQtPath(chosen, true), &folder) : 1063;
  QVRef<QVExploreBaseItem> held(folder);
  if (err != 0 || !folder) {
    // A discovery that reports success without giving a folder is logged as 1002, while 1007 is
    // left out of the log.
    if (err != 1007) QV_LOG_EVENT(err ? err : 1002);
    return;
  }
  updateButtonStates(folder->key());
  err = fController->open(folder->key(), false);
  showCrumbs();
  if (err != 0)
    ZarvoMessageBox::warning(this, HMHostConfig::sharedInstance()->productName(),
                             tr("The location could not be opened. Error: %1").arg(err));
}
