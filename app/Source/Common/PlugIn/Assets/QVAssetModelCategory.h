// The tree model of preset categories over the preset service: loaded whole or a category at a
// time, the program's categories first then the user's in natural name order; categories made,
// renamed in place, moved by dragging and deleted with their presets, presets dropped into a
// category moved or copied there, and the service's category messages followed while it is open.
#pragma once

#include <QIcon>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <functional>

#include "QVAssetModel.h"
#include "QVNDService.h"

class QVNDPresetCategory;
class QVNDPresetWrapper;

class QVAssetModelCategory : public QVAssetModel {
  Q_OBJECT

 public:
  // Hears the service's messages on the service's thread and hands category changes on.
  class Listener : public QVNDService::Bus::IQVMessageBusListener {
   public:
    explicit Listener(QVAssetModelCategory* model) : fModel(model) {}
    void message(const std::vector<QVNDServiceMsg>& messages) override;
    void detach();

   private:
    QMutex fLock;
    QVAssetModelCategory* fModel;  // guarded by fLock
  };

  explicit QVAssetModelCategory(QObject* parent = nullptr, int usage = QVNDPresetCategory::kUsagePreset);
  ~QVAssetModelCategory() override;

  void setPluginIDFilter(const QStringList& ids);
  QStringList pluginIDFilterAsList() const { return fPluginFilter.values(); }
  QSet<QString> pluginIDFilterAsSet() const { return fPluginFilter; }
  void setShowAllCategories(bool all) { fShowAll = all; }
  static QSet<QString> pluginIdsForCategory(const QVNDPresetCategory* category);
  bool canCategoryBeUsedWithThisPlugin(const QVNDPresetCategory* category) const;
  bool acceptCategoriesWithoutPluginIDs = false;
  bool inserting = false;

  // Reads the whole accepted tree (before the model is shown); with the start-up trace it then
  // says "presets: category model ready C categories P presets MS ms" and a line per row in
  // display order "presets: category DEPTH UUID NAME N".
  void preloadCategories();
  void preloadCategoriesWithFilterFunction(const std::function<bool(const QVNDPresetCategory*)>& accept);
  // Reads the subcategories of one category again.
  void loadCategories(const QModelIndex& index);
  void loadTopLevelCategory(const QString& uuid);

  // The uuid of the subcategory of parent (the top level for an invalid index) of that exact
  // name, empty when there is none.
  QString findCategoryByName(const QModelIndex& parent, const QString& name) const;
  QModelIndex findLoadedCategoryByUUID(const QString& uuid, const QModelIndex& parent = QModelIndex()) const;
  // A new user category under parent, shown first: its uuid, empty when it could not be kept.
  QString insertNewCategory(const QModelIndex& parent, const QString& name);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  bool isValidCategoryName(const QVAssetItem* item, const QString& name) const;
  bool isReservedFavoritesName(const QVAssetItem* item, const QString& name) const;

  // Deletes the category, what lies below it and its presets in the service, then its rows; the
  // service's answer (0 when done). Rows the service did not delete stay.
  int deleteCategory(const QModelIndex& index);

  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;
  bool moveCategory(const QModelIndex& source, const QModelIndex& target);
  bool moveOrCopyPresets(Qt::DropAction action, const QList<QPersistentModelIndex>& presets, const QModelIndex& target);
  // The stored presets of those uuids moved or copied into the target category (one of the
  // program's is copied): whether any was stored.
  bool moveOrCopyPresetsByUuid(Qt::DropAction action, const QStringList& uuids, const QModelIndex& target);

  // The loaded item of that category's uuid anywhere in the tree, or null.
  QVAssetItem* findLoadedItem(const QString& uuid) const;

 signals:
  void categorySelect(const QModelIndex& index);
  void categoryChanged(const QString& uuid);

 protected slots:
  void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
  // Brings the rows in line with the service's record of the category (renamed, moved, made or
  // gone), when its place is loaded.
  void onCategoryChanged(const QString& uuid);

 private:
  void preload(QVAssetItem* item, const std::function<bool(const QVNDPresetCategory*)>& accept, bool needsCount);
  // The sorted place of a category among an item's category children.
  int sortedRow(QVAssetItem* parent, const QVNDPresetCategory* category) const;
  void traceTree(qint64 ms) const;
  // Stores the preset as a member of the target in place of from (a move), or a user copy of it
  // in the target: the service's answer.
  int storePresetIn(Qt::DropAction action, QVNDPresetWrapper* preset, const QString& from, const QString& targetID);

  QSet<QString> fPluginFilter;
  bool fShowAll = false;
  mutable QIcon fFolder;
  mutable QIcon fReserved;
  mutable QIcon fHidden;
  Listener* fListener = nullptr;
};
