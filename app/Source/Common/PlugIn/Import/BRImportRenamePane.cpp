// The Rename pane's widget, switch, example subject, reset and kept state.
#include "BRImportRenamePane.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

#include "BRImportParams.h"
#include "HMRenameRules.h"
#include "HMRenameRulesStylesMgr.h"
#include "HMRenameWidget.h"
#include "HMUtils.h"
#include "IAddPhotosPrefs.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreVideo.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"
#include "ZarvoResetToolButton.h"

namespace {

// Free functions have no class context of their own, so the lookup names it; a text without a
// translation comes back unchanged.
QString TrRename(const char* text) { return QCoreApplication::translate("BRImportRenamePane", text); }

// A photo taken now, named as a camera names its first.
QVExploreBaseItem* NowPhoto() {
  auto* photo = new QVExplorePhoto();
  QVRef<QVExploreMetadataProperties> metadata(new QVExploreMetadataProperties());
  // Gives the date fields of the template something to show when no real file is at hand.
  metadata->setCaptureDate(QDateTime::currentDateTime());
  photo->setMetadata(metadata->toJson(true));
  photo->setName(QStringLiteral("IMG0001.jpg"));
  photo->setPath(QVQtPath(QStringLiteral("IMG0001.jpg")));
  return photo;
}

}  // namespace

// Used wherever no template of the user's applies: at construction, for stored rules with an empty
// one, and on reset. The text is static, so the returned reference stays valid.
const QString& BRImportRenamePane::defaultTemplate() {
  static const QString text = QStringLiteral("{date_YYYY}{date_MM}{date_DD}-{seq_nnn}");
  return text;
}

BRImportRenamePane::BRImportRenamePane(QWidget* parent) : ZarvoPaneControlsWidget(parent) {
  setObjectName(QStringLiteral("BRImportRenamePane"));
  setWindowTitle(TrRename("Rename"));
  setHeaderName(TrRename("Rename"));
  setOnOffVisible(true);
  // Files keep their names until the user switches renaming on.
  setOnOffCheckedAndBlockSignals(false);
  setFixedHeight(200);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 6);
  fRename = new HMRenameWidget(HMRenameRulesStylesMgr::kFileRenameStyleCategoryGuid, this);
  fRename->setObjectName(QStringLiteral("mRenameWidget"));
  // A file's new name is never made of the card's folder name.
  fRename->setDisabledFields({QStringLiteral("foldername")});
  layout->addWidget(fRename);
  // The example needs a subject from the start, since updateExample passes this photo on without a
  // check.
  fDemo = QVRef<QVExploreBaseItem>(NowPhoto());
  {
    QVRef<HMRenameRules> rules(new HMRenameRules());
    rules->setRename(defaultTemplate());
    fRename->fillParams(rules.get());
  }
  fRename->setEnabled(onOffChecked());
  // Connected after the first fill, so building the pane doesn't announce a change; this is also
  // why the constructor calls updateExample itself at the end.
  connect(fRename, &HMRenameWidget::paramsChanged, this, [this] {
    updateExample();
    emit paramsChanged();
  });
  connect(this, &ZarvoPaneControlsWidget::onOffChanged, this, &BRImportRenamePane::onOnOff);
  updateExample();
}

BRImportRenamePane::~BRImportRenamePane() = default;

QWidget* BRImportRenamePane::createHeader() {
  // Made without a parent, so the caller has to take it over. The reset button is a child of this
  // header and goes with it.
  auto* header = new QWidget();
  header->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  fReset = new ZarvoResetToolButton(header);
  fReset->setObjectName(QStringLiteral("mRenameResetButton"));
  fReset->setToolTip(TrRename("Reset"));
  row->addWidget(fReset);
  connect(fReset, &QToolButton::clicked, this, &BRImportRenamePane::onReset);
  return header;
}

void BRImportRenamePane::onOnOff(bool on) {
  // Only locks or unlocks the fields; their contents stay, so switching off and on again loses
  // nothing.
  fRename->setEnabled(on);
  emit paramsChanged();
}

// Writes into the rules held by params, and does so even when it then returns false. It refuses
// when params is null, or when renaming is on, the name is blank and the caller isn't merely
// collecting.
bool BRImportRenamePane::getParams(BRImportParams* params, bool collectOnly) {
  if (!params) return false;
  HMRenameRules* rules = params->renameRules();
  fRename->getParams(rules);
  // Marked dirty only when the switch really differs, so reading the pane without changing the
  // switch doesn't by itself make the rules look edited. The expanded state below is stored
  // without that mark.
  if (rules->enabled() != onOffChecked()) {
    rules->setEnabled(onOffChecked());
    rules->setDirty(true);
  }
  rules->setExpanded(isExpanded());
  // Trimmed, so a name of spaces counts as empty. With renaming off the name isn't used, and it
  // may stay blank.
  if (!onOffChecked() || collectOnly || !fRename->getRenameText().trimmed().isEmpty()) return true;
  ZarvoMessageBox::warning(parentWidget() ? parentWidget() : this, TrRename("Name Field is Empty"),
                           TrRename("The file name field is empty."));
  return false;
}

void BRImportRenamePane::setParams(BRImportParams* params) {
  if (!params) return;
  HMRenameRules* rules = params->renameRules();
  // The pane is filled from a copy made through JSON, so the default template put in for an empty
  // one appears in the fields without being written into the caller's rules.
  QVRef<HMRenameRules> shown(new HMRenameRules());
  shown->fromJson(rules->toJson());
  if (shown->rename().isEmpty()) shown->setRename(defaultTemplate());
  fRename->fillParams(shown.get());
  setOnOffCheckedAndBlockSignals(rules->enabled());
  // Needed because the switch was set with its signals blocked, so onOnOff doesn't run and can't
  // do it.
  fRename->setEnabled(rules->enabled());
  fFolder = params->destinationPath;
  updateExample();
}

void BRImportRenamePane::setUIPrefs(IAddPhotosPrefs* prefs) {
  if (!prefs) return;
  QVariant value;
  if (prefs->get(IAddPhotosPrefs::kRename, QStringLiteral("PaneEnabled"), value)) {
    setOnOffChecked(value.toBool());
    // Set directly as well, so the fields match the stored value whether or not the switch had to
    // change.
    fRename->setEnabled(value.toBool());
  } else {
    fRename->setEnabled(false);
  }
  // The stored value is read only if the lookup succeeded; otherwise the variable could still hold
  // the switch's value from above. With nothing stored the pane is collapsed.
  setExpanded(prefs->get(IAddPhotosPrefs::kRename, QStringLiteral("PaneExpanded"), value) && value.toBool());
}

void BRImportRenamePane::getUIPrefs(IAddPhotosPrefs* prefs) const {
  if (!prefs) return;
  prefs->set(IAddPhotosPrefs::kRename, QStringLiteral("PaneExpanded"), isExpanded());
  prefs->set(IAddPhotosPrefs::kRename, QStringLiteral("PaneEnabled"), onOffChecked());
}

void BRImportRenamePane::setTotalItems(int count) {
  fTotalItems = count;
  updateExample();
}

// Picks the example's subject in three steps: a copy from the catalogue if the key is valid, else
// an item made from the file at the path, else a photo taken now. A failed step falls through to
// the next, so there is an item at the end in every case.
void BRImportRenamePane::setSelected(const QVQtPath& path, const QVExploreKey& key) {
  // The same first photo: its file is not read again.
  if (!path.isEmpty() && path == fDemoPath && !key.isValid()) return updateExample();
  fDemoPath = path;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreBaseItem* item = nullptr;
  if (key.isValid() && catalogue && QVExploreService::sRunning.load()) {
    const int rc = catalogue->readCopy(key, 0x10, &item);
    // Code 1007 is passed over without a log entry; any other failure is logged. Both go on to the
    // path.
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    if (rc != 0) item = nullptr;
  }
  if (!item && !path.isEmpty()) {
    QVExploreMediaItem* made = nullptr;
    // Only the extension decides: whatever isn't known as a photo is treated as a video.
    if (QVExploreService::hasPhotoExtension(path.filename()))
      made = new QVExplorePhoto();
    else
      made = new QVExploreVideo();
    made->setPath(path);
    made->setName(path.filename());
    // The file's own capture date names it, as the import will.
    QJsonObject record;
    // Without a running catalogue, or when reading fails, the item keeps its path and name but
    // gets no metadata.
    if (catalogue && QVExploreService::sRunning.load() && catalogue->extractFileMetadata(path, &record) == 0)
      made->setMetadata(record);
    item = made;
  }
  if (!item) item = NowPhoto();
  fDemo = QVRef<QVExploreBaseItem>(item);
  // The path's name wins over the item's. "IMG_7.NEF" gives the extension "NEF", while a name
  // without one falls back to "jpg". The plain pointer is still valid here because fDemo holds the
  // item.
  const QString name = path.isEmpty() ? item->name() : path.filename();
  const QString suffix = QFileInfo(name).suffix();
  fExtension = suffix.isEmpty() ? QStringLiteral("jpg") : suffix;
  updateExample();
}

// Has to be called after any change to the subject, extension, count or folder, since the widget
// is given these anew here each time. The photo is passed as a plain pointer and stays owned by
// fDemo.
void BRImportRenamePane::updateExample() {
  HMRenameWidget::ExampleContext_t context;
  context.extension = fExtension;
  context.totalCount = fTotalItems;
  context.folder = fFolder;
  context.photo.setPhoto(fDemo.get());
  fRename->setContext(context);
  fRename->updateExample();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: rename example %1").arg(fRename->exampleText()));
}

QString BRImportRenamePane::exampleText() const { return fRename->exampleText(); }

// Fills the fields from fresh rules with the default template, which drops the user's other rename
// settings too. The switch keeps its position, so a reset doesn't turn renaming on or off.
void BRImportRenamePane::onReset() {
  QVRef<HMRenameRules> rules(new HMRenameRules());
  rules->setRename(defaultTemplate());
  fRename->fillParams(rules.get());
  updateExample();
  emit paramsChanged();
}
