// The base of the preset models: a one-column item model over the asset item tree and the preset
// service, with the roles every preset model answers, the drag data of presets and categories,
// and the removal of a preset from a category.
#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>

class QMimeData;
class QVAssetItem;
class QVAssetItemCategory;
class QVNDPresetWrapper;
class QVNDService;

extern const char* const kQVAssetModelCategoryMimeType;  // "application/x-assetmodelcategory-modelindexlist"
extern const char* const kQVAssetModelPresetMimeType;    // "application/x-assetmodelpreset-modelindexlist"

class QVAssetModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum RenameErrorType { InvalidName = 1, DuplicateName = 2, ReservedName = 3 };
  Q_ENUM(RenameErrorType)
  // The roles: the identifier as text, and the parent identifier as text (categories).
  static constexpr int kUuidRole = Qt::UserRole;
  static constexpr int kParentUuidRole = Qt::UserRole + 2;
  // The name a new category gets when none is given.
  static QString newCategoryName();

  explicit QVAssetModel(QObject* parent = nullptr);
  ~QVAssetModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The item models' own list format, then the category and preset kinds.
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  // The drag data of presets that no model lists (the preset grid's): the preset kind naming them
  // by uuid; the caller owns it. presetUuids reads them back (empty for any other data).
  static QMimeData* presetsMimeData(const QStringList& uuids);
  static QStringList presetUuids(const QMimeData* data);
  Qt::DropActions supportedDropActions() const override;

  QString uuid(const QModelIndex& index) const;
  QString parentUUID(const QModelIndex& index) const;
  // The item of an index (the root for an invalid one).
  QVAssetItem* itemAt(const QModelIndex& index) const;
  QVAssetItemCategory* root() const { return fRoot; }
  // The index of an item of this model (invalid for the root).
  QModelIndex indexOfItem(QVAssetItem* item) const;

  // Takes a preset out of one category: stored with the categories it has left, deleted from
  // the service when none is left. The rows are the caller's.
  void deletePreset(const QString& categoryId, QVNDPresetWrapper* preset);

 signals:
  void renameError(QVAssetModel::RenameErrorType type, const QModelIndex& index, const QString& name);

 protected slots:
  virtual void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

 protected:
  // Whether a category holds categories of the model's usage.
  bool serviceHasCategories(const QString& uuid) const;
  // Replaces the root with a new empty one (the rows are the caller's to announce).
  void resetRoot();

  QVAssetItemCategory* fRoot = nullptr;
  QVNDService* fService = nullptr;
  int fUsage = 2;
};
