// The extras (asset) manager: the roots of the user and the program's extras, the asset
// collections it lends to the panes (one of each kind, shared, under one lock) and its messages.
#pragma once

#include <QList>
#include <QMutex>
#include <QObject>

#include <memory>
#include <vector>

#include "KTZAssetMgr.h"
#include "QVQtPath.h"

class KTZAssetCollection;

// Takes the asset messages of the bus in batches: none arrive until the bus exists.
class HMAssetMgrListener {};

class HMAssetMgr : public QObject, public KTZAssetMgr {
  Q_OBJECT

 public:
  static HMAssetMgr* sharedInstance();

  // Registers listener on the asset messages' bus, delivered at most once every intervalMs
  // (journalled). User-interface thread.
  void addListener(std::unique_ptr<HMAssetMgrListener> listener, int intervalMs);
  // The delivery intervals of the registrations so far, oldest first.
  const QList<int>& listenerIntervals() const { return fIntervals; }

  // The root folder of the user extras (user true) or of the factory extras; nothing is
  // created. An empty path when the product is not known.
  QVQtPath extrasPath(bool user) const;
  // The folder of a kind's extras under the roots ("Textures", "Borders", "LUTs", "Sun Flares", "Skies",
  // "Brushes").
  static const char* kindFolder(Kind kind);
  // Test tooling: the roots the collections read instead of the product's (empty: the product's).
  void setRootsForTesting(const QString& factoryRoot, const QString& userRoot);

  KTZAssetCollection* acquireCollection(Kind kind) override;
  void releaseCollection(Kind kind) override;
  // How many references the manager counts on the kind's collection (0: none lent).
  int lentCount(Kind kind) const;

  int registerAssetsChangedMsg(QObject* receiver, const char* slot) override;
  void unregisterAssetsChangedMsg(QObject* receiver, const char* slot) override;
  int registerAssetsDlgClosedMsg(QObject* receiver, const char* slot) override;
  void unregisterAssetsDlgCloseddMsg(QObject* receiver, const char* slot) override;
  // Runs the Extras Manager over parent on the hinted page; the extras are read again when it
  // imported files, else assetsDlgClosed() is told.
  void manageAssets(QWidget* parent, KTZAssetMgrUIHint hint) override;
  // The Extras Manager's run, set at the program's start (true: files were imported); until set,
  // a message box names the user's extras folder.
  using DialogRunner = bool (*)(QWidget* parent, KTZAssetMgrUIHint hint);
  static void setDialogRunner(DialogRunner runner);
  // Reads every lent collection's folders again, then tells assetsChanged().
  void reloadLentCollections();

 signals:
  void assetsChanged();
  void assetsDlgClosed();

 private:
  HMAssetMgr() = default;
  ~HMAssetMgr() override;

  std::vector<std::unique_ptr<HMAssetMgrListener>> fListeners;
  QList<int> fIntervals;
  mutable QMutex fLock;
  KTZAssetCollection* fCollections[kKinds] = {};
  int fLent[kKinds] = {};
  QString fTestRoots[2];
};
