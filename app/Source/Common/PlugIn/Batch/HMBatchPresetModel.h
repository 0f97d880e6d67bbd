// The saved batches as a list of files: each shown by its name without the extension, no icon,
// and its description as the tool tip (read through the preset manager).
#pragma once

#include <QFileSystemModel>

class QVPresetFactory;
class QVPresetManager;

class HMBatchPresetModel : public QFileSystemModel {
  Q_OBJECT

 public:
  // Neither the manager nor the factory is owned.
  HMBatchPresetModel(QVPresetManager* manager, QVPresetFactory* factory, QObject* parent);

  // The file's name up to its last "." (a name without one whole).
  QString displayName(const QModelIndex& index) const;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QVPresetManager* fManager;
  QVPresetFactory* fFactory;
};
