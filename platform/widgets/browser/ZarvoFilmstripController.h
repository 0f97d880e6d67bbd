// The controller of a filmstrip: the grid controller in one-row mode, following a leader (the
// strip's data source), with a context name and centring of the selection.
#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "IFilmstripFollower.h"
#include "ZarvoBrowserController.h"

class IFilmstripLeader;
class ZarvoBrowserMetadataDelegate;
class QVQtPhotoBuilder;

class ZarvoFilmstripController : public ZarvoBrowserController, public IFilmstripFollower {
  Q_OBJECT

 public:
  // standalone: the strip of a single-edit window (kept for its subclasses).
  ZarvoFilmstripController(ZarvoGraphicsView* view, ZarvoBrowserModel* model, QObject* parent = nullptr,
                           bool standalone = false);
  ~ZarvoFilmstripController() override;

  // Connects the strip's own reactions (selection and double click to the leader); call once.
  void initController();
  void setContext(const QString& context) { fContext = context; }
  QString context() const { return fContext; }
  bool isStandalone() const { return fStandalone; }

  // Takes a reference to leader (null: none), makes the strip its follower and, when the model is
  // a filmstrip model, its source.
  void setLeader(IFilmstripLeader* leader);
  IFilmstripLeader* leader() const { return fLeader; }
  // The leader's delegate the cells' badges come from (null: none; set with the leader).
  ZarvoBrowserMetadataDelegate* metadataDelegate() const { return fMetadataDelegate; }

  // Scrolls so the most selected cell (else the first selected) sits in the middle of the strip.
  void horizontallyCenterSelection();

  // The follower's operations.
  void datasetChanged() override;
  void newImageAvailable(const QVExploreKey& key) override;
  void itemChanged(const QVExploreKey& key) override;
  void itemMetadataChanged(const QVExploreKey& key) override;
  void rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) override;

  // Makes the object that builds a photo's document for a cell: a new one per call, which the
  // caller owns and deletes; none until the application sets it.
  std::function<std::unique_ptr<QVQtPhotoBuilder>()> photoBuilderFactory;

  void updatePositions(bool resized) override;
  void configureBrowserItem(BrowserItem* item, ZarvoBrowserModelItem* modelItem) override;
  // A cell's badges read from the metadata delegate.
  void setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate) override;

 signals:
  void leaderDatasetChanged();

 private:
  void setMetadataDelegate(ZarvoBrowserMetadataDelegate* delegate);

  IFilmstripLeader* fLeader = nullptr;
  ZarvoBrowserMetadataDelegate* fMetadataDelegate = nullptr;
  QString fContext;
  bool fStandalone;
  bool fInitialised = false;
  QList<QVExploreKey> fHintedKeys;
};
