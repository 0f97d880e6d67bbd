// The saved batches' file list: names without extensions and descriptions as tool tips.
#include "HMBatchPresetModel.h"

#include "QVPreset.h"
#include "QVPresetManager.h"
#include "QVQtCF.h"

HMBatchPresetModel::HMBatchPresetModel(QVPresetManager* manager, QVPresetFactory* factory, QObject* parent)
    : QFileSystemModel(parent), fManager(manager), fFactory(factory) {}

QString HMBatchPresetModel::displayName(const QModelIndex& index) const {
  // The base class is called by name because data() answers the display role through this method;
  // calling data() here would recurse without end. Only the last extension goes: "a.b.batch" shows
  // as "a.b".
  const QString name = QFileSystemModel::data(index, Qt::DisplayRole).toString();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

QVariant HMBatchPresetModel::data(const QModelIndex& index, int role) const {
  if (index.column() != 0) return QFileSystemModel::data(index, role);
  if (role == Qt::DisplayRole) return displayName(index);
  if (role == Qt::DecorationRole) return QVariant();
  if (role == Qt::ToolTipRole && fManager && fFactory) {
    // The category is the folder the file lies in ("" for the preset folder itself).
    const QString folder = QFileSystemModel::data(index.parent(), Qt::DisplayRole).toString();
    const QString category =
        folder == QVQtCF::toQString(fManager->getPresetFolderName().toCFString()) ? QString() : folder;
    QVQtCF::Ref<CFStringRef> cat(QVQtCF::createString(category));
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(displayName(index)));
    // The preset is loaded anew for each tool tip request, under the shown name without its
    // extension. When loading fails, control falls through to the base class's own tool tip.
    if (QVPreset* preset = fManager->loadPreset(QVString(cat.get()), fFactory, QVString(name.get()))) {
      // The text is taken before the preset is released, as the preset must not be touched
      // afterwards.
      const QString text = QVQtCF::toQString(preset->description().toCFString());
      QVPresetManager::releasePreset(preset);
      return text;
    }
  }
  return QFileSystemModel::data(index, role);
}
