// The per-camera defaults table's model.
#include "HMPerCameraDefaultModel.h"

#include <QItemSelectionModel>

#include "HMPerCameraDefaultSettings.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

// Shows the per-camera default settings as a flat table in which the preset and the file types can
// be edited. loadModel fills fRows from the shared settings store, and data and setData read and
// change those entries in place. Edits are handed back to the store only by saveModel, so an edit
// that is not followed by it is gone after the next loadModel.
HMPerCameraDefaultModel::HMPerCameraDefaultModel(QObject* parent)
    : QAbstractItemModel(parent), fSelection(new QItemSelectionModel(this)) {
  loadModel();
}

HMPerCameraDefaultModel::~HMPerCameraDefaultModel() = default;

void HMPerCameraDefaultModel::loadModel() {
  // The reset brackets the whole exchange of rows, so attached views drop their old indexes
  // instead of using them on entries that clear() has destroyed.
  beginResetModel();
  fRows.clear();
  // Each entry goes straight into an owning pointer in fRows, which deletes it at the next load or
  // with the model.
  for (QVQtPerCameraDefaultSettingsForCamera* entry : HMPerCameraDefaultSettings::sharedInstance()->getPerCameraSettingsForView())
    fRows.emplace_back(entry);
  endResetModel();
}

void HMPerCameraDefaultModel::saveModel() {
  // The store is lent plain pointers while fRows stays the owner. The rows are handed over before
  // the persist call, which takes no rows itself.
  std::vector<QVQtPerCameraDefaultSettingsForCamera*> rows;
  for (const auto& row : fRows) rows.push_back(row.get());
  HMPerCameraDefaultSettings* store = HMPerCameraDefaultSettings::sharedInstance();
  store->setPerCameraDefaultSettingsToApply(rows);
  store->persistPerCameraDefaultSettings();
}

// Null for a row out of range; data and presetNameFromModel rely on that instead of testing the
// upper bound themselves.
const QVQtPerCameraDefaultSettingsForCamera* HMPerCameraDefaultModel::row(int r) const {
  return r >= 0 && r < int(fRows.size()) ? fRows[size_t(r)].get() : nullptr;
}

QString HMPerCameraDefaultModel::fileTypeToString(int type) {
  switch (type) {
    case kPerCameraRaw:
      return tr("RAW");
    case kPerCameraJpeg:
      return tr("JPG");
    case kPerCameraBoth:
      return tr("Both");
    default:
      return QString();
  }
}

// Every way of finding no name ends in "Default": no entry, an empty uuid, no preset service, a
// failed lookup or a preset with an empty name.
QString HMPerCameraDefaultModel::presetNameFromModel(const QModelIndex& index) const {
  const QVQtPerCameraDefaultSettingsForCamera* entry = row(index.row());
  const QString uuid = entry ? HMPerCameraDefaultSettings::canonicalUuid(entry->presetUuid) : QString();
  QString name;
  if (!uuid.isEmpty())
    if (QVNDService* presets = QVNDService::sharedInstance()) {
      QVNDPresetWrapper* preset = nullptr;
      if (presets->getPresetCopy(uuid, preset) == 0 && preset) name = preset->name();
      // Released whatever code the lookup returned, so a preset handed out along with an error is
      // not leaked; the name has been taken by then.
      if (preset) preset->Release();
    }
  return name.isEmpty() ? tr("Default") : name;
}

QModelIndex HMPerCameraDefaultModel::index(int r, int column, const QModelIndex&) const { return createIndex(r, column); }
QModelIndex HMPerCameraDefaultModel::parent(const QModelIndex&) const { return QModelIndex(); }
int HMPerCameraDefaultModel::rowCount(const QModelIndex&) const { return int(fRows.size()); }
int HMPerCameraDefaultModel::columnCount(const QModelIndex&) const { return kColumns; }

Qt::ItemFlags HMPerCameraDefaultModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractItemModel::flags(index);
  // These are the two columns setData can change, so a column made editable here needs a branch
  // there as well.
  if (index.column() == kPreset || index.column() == kFileTypes) flags |= Qt::ItemIsEditable;
  return flags;
}

QVariant HMPerCameraDefaultModel::headerData(int section, Qt::Orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft);
  if (role != Qt::DisplayRole) return QVariant();
  switch (section) {
    case kCamera:
      return tr("Camera");
    case kSerialNumber:
      return tr("Serial Number");
    case kPreset:
      return tr("Preset");
    case kFileTypes:
      return tr("File Types");
    default:
      return QVariant();
  }
}

QVariant HMPerCameraDefaultModel::data(const QModelIndex& index, int role) const {
  if (index.column() < 0 || index.column() >= kColumns || index.row() < 0) return QVariant();
  const QVQtPerCameraDefaultSettingsForCamera* entry = row(index.row());
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft);
  if (role == Qt::ToolTipRole) {
    if (index.column() == kPreset) return tr("Double-click to select a preset");
    if (index.column() == kFileTypes) return tr("Double-click to select a file type");
    return QVariant();
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
  // A row past the end gets this far because only negative rows are turned away above; it shows as
  // empty text.
  if (!entry) return QString();
  switch (index.column()) {
    case kCamera:
      return entry->cameraName;
    case kSerialNumber:
      return entry->serialNumber;
    case kPreset:
      // The table shows the preset's name while an editor gets the canonical uuid, the same form
      // setData compares with, so an editor that returns its value unchanged changes nothing.
      return role == Qt::DisplayRole ? presetNameFromModel(index) : HMPerCameraDefaultSettings::canonicalUuid(entry->presetUuid);
    default:
      // The same split for the file types: a word to show, and the number setData expects back to
      // edit.
      return role == Qt::DisplayRole ? QVariant(fileTypeToString(entry->fileTypes)) : QVariant(int(entry->fileTypes));
  }
}

bool HMPerCameraDefaultModel::setData(const QModelIndex& index, const QVariant& value, int) {
  if (index.row() < 0 || index.column() < 0 || index.column() >= kColumns || !index.model()) return false;
  if (index.row() >= int(fRows.size())) return false;
  QVQtPerCameraDefaultSettingsForCamera& entry = *fRows[size_t(index.row())];
  if (index.column() == kFileTypes) {
    const int type = value.toInt();
    // Text that is no number reads as 0 from toInt and has to pass the same range test. The test
    // needs the enumeration's values to run without gaps from kPerCameraRaw to kPerCameraBoth.
    if (type != int(entry.fileTypes) && type >= kPerCameraRaw && type <= kPerCameraBoth) {
      entry.fileTypes = EPerCameraFileType(type);
      fDirty = true;
      emit dataChanged(index, index);
    }
  } else if (index.column() == kPreset) {
    const QString uuid = value.toString();
    // The stored uuid is brought to canonical form first, so a mere difference in its spelling
    // does not mark the table as changed.
    if (uuid != HMPerCameraDefaultSettings::canonicalUuid(entry.presetUuid)) {
      entry.presetUuid = uuid;
      fDirty = true;
      emit dataChanged(index, index);
    }
  }
  // Also true when the value was the same, was out of range or was meant for a read-only column;
  // dataChanged and fDirty tell of a real change.
  return true;
}
