// The preset browser's model over the presets of the settings-and-presets service: one cell per
// preset, in name order, named by the preset's name, showing the picture given for it (the open
// photo with the preset applied); a preset category's own presets while the browser stands in it.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include "ZarvoBrowserModel.h"

class QVNDModelAdapter : public ZarvoBrowserModel {
  Q_OBJECT

 public:
  explicit QVNDModelAdapter(QObject* parent = nullptr);
  ~QVNDModelAdapter() override;

  // The number of preset categories offered (none yet).
  int categoryCount() const { return 0; }

  // The kind of preset listed: the records of the settings-and-presets service whose plug-in ids
  // name pluginID (the edit settings' key for develop presets) or none (as preset files bring
  // them); the service keeps the other readers' records beside them (metadata, search, export and
  // import presets, styles). Empty: every preset record.
  void setListedPluginID(const QString& pluginID) { fPluginID = pluginID; }
  const QString& listedPluginID() const { return fPluginID; }
  // Whether records that name no plug-in are listed with the kind's (on by default); a kind whose
  // presets always name it (the resize module's) lists only its own.
  void setListsUnnamed(bool on) { fListsUnnamed = on; }

  // The presets of the listed kind as read now: those of the preset category a sync-origin
  // container names by its uuid (its remote identifier), else every stored one (also for a
  // category no longer stored). A cell's key is the preset's id as a remote identifier of the sync origin
  // (QVExploreKey::remoteIdentifier gives the id back). 0, or the service's code (an empty scene
  // then). The caller owns the reference it is given.
  int createScene(const QVExploreKey& container, ZarvoBrowserControllerScene*& scene) override;
  // The preset's name, for every label of its cell and its tool tip (empty for another key).
  QString labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType type) override;
  QString getTooltipByID(const QVExploreKey& key) override;

  // The preset's picture (main thread): its cell shows it until another is given; a null
  // picture, or clearPictures, leaves the cell without one.
  void setPresetPicture(const QString& presetID, const QImage& picture);
  QImage presetPicture(const QString& presetID) const { return fPictures.value(presetID); }
  void clearPictures() { fPictures.clear(); }
  QImage imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                      bool quick) override;

 private:
  QHash<QString, QString> fNames;    // by preset id, of the last scene made
  QHash<QString, QImage> fPictures;  // by preset id
  QString fPluginID;                 // the kind listed (empty: every preset record)
  bool fListsUnnamed = true;
};
