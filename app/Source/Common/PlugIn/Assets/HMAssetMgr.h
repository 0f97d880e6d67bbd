// The extras (asset) manager: the roots of the user and the program's extras, the asset
// collections it lends to the panes (one of each kind, shared, under one lock) and its messages.
#pragma once

#include <QList>
#include <QRecursiveMutex>
#include <QString>

#include <cstdint>
#include <QObject>

#include "KTZAssetMgr.h"
#include "KTZAssetPath.h"
#include "QVQtPath.h"

class KTZAssetCollection;

class HMAssetMgr : public QObject, public KTZAssetMgr {
  Q_OBJECT

 public:
  static HMAssetMgr* sharedInstance();

  // Registers listener (retained) on the asset messages' bus, delivered at most once every
  // intervalMs (journalled). User-interface thread.
  void addListener(KTZAssetMessageBus::IQVMessageBusListener* listener, int intervalMs);
  // The delivery intervals of the registrations so far, oldest first.
  const QList<int>& listenerIntervals() const { return fIntervals; }

  // The root folder of the user extras (user true) or of the factory extras; nothing is
  // created. An empty path when the product is not known.
  QVQtPath extrasPath(bool user) const;
  // "My Extras" for the user's extras, else "Zelk Extras".
  static QString extrasDisplayName(bool user);
  // The folder of a kind's extras under the roots ("Textures", "Borders", "LUTs", "Sun Flares", "Skies",
  // "Brushes", "Backgrounds", "Watermarks").
  static const char* kindFolder(Kind kind);
  // The kind's standard support type (6 borders, 8 textures, 9 backgrounds, 20 colour tables, 21
  // brushes, 22 watermarks, 24 sun flares, 26 skies) and its small one (0: no small files).
  static int32_t standardSupportType(Kind kind);
  static int32_t smallSupportType(Kind kind);
  // The kind of a kind's folder name as kindFolder gives it; kKinds for none.
  static Kind kindOfFolder(const QString& folder);
  // The extras roots the collections read: the program's (the built-in pictures while the
  // product's extras hold no folder of the kind) and the user's.
  QString factoryRoot(Kind kind) const;
  QString userRoot() const;
  // The path of the user's category of that name for a kind (its folders may not exist yet).
  KTZAssetPath userCategoryPath(Kind kind, const QString& category) const;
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
  // Runs the Extras Manager over parent on the hinted page; the extras are read again (and
  // assetsChanged() told) when it changed them, else only assetsDlgClosed() is told.
  void manageAssets(QWidget* parent, KTZAssetMgrUIHint hint) override;
  // Test tooling: a run that stands in for the Extras Manager's (true: it changed the extras);
  // null gives the dialog back.
  using DialogRunner = bool (*)(QWidget* parent, KTZAssetMgrUIHint hint);
  static void setDialogRunner(DialogRunner runner);
  // Reads every lent collection's folders again (the backgrounds excepted), then tells
  // assetsChanged().
  void reloadAssets();
  void clearIcons() override;
  KTZAssetMessageBus* messageBus() override { return fBus; }

 signals:
  void assetsChanged();
  void assetsDlgClosed();

 private:
  HMAssetMgr();
  ~HMAssetMgr() override;

  KTZAssetMessageBus* fBus = nullptr;  // one reference, for the process's life
  QList<int> fIntervals;
  mutable QRecursiveMutex fLock;
  KTZAssetCollection* fCollections[kKinds] = {};
  int fLent[kKinds] = {};
  QString fTestRoots[2];
};
