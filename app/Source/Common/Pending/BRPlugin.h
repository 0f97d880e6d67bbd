// Placeholder for the browse module until browse lands: there is none in the product, so camera
// requests of the tethering companion reach nobody; tests install one that hands out the
// selection they set and records the view modes it is asked for.
#pragma once

#include <QList>
#include <QStringList>

#include "QVExploreKey.h"

typedef struct __QVHttpMessage* QVHttpMessageRef;
class BRController;
class QVPhotoLocation;

class BRPlugin {
 public:
  // Null unless a test installed one.
  static BRPlugin* sharedInstance() { return sTestInstance; }
  static inline BRPlugin* sTestInstance = nullptr;

  void handleCameraRequest(QVHttpMessageRef, QVHttpMessageRef) {}

  // The selected locations (folders and files) and the selected file locations, each with a
  // new reference the caller releases.
  QList<QVPhotoLocation*> selectedLocations() const;
  QList<QVPhotoLocation*> selectedFileLocations() const;
  // The browse views the view-mode buttons ask for (recorded as "grid", "detail", ...).
  void onViewModeGridView() { viewModes << QStringLiteral("grid"); }
  void onViewModeDetailView() { viewModes << QStringLiteral("detail"); }
  void onViewModeFilmstripView() { viewModes << QStringLiteral("filmstrip"); }
  void onViewModeCompareView() { viewModes << QStringLiteral("compare"); }
  void onViewModeMapView() { viewModes << QStringLiteral("map"); }
  // The browse controller; none in the product.
  BRController* browseController() const { return testController; }

  // Set by tests: the selection (the plug-in keeps a reference on each) and the controller.
  QList<QVPhotoLocation*> testSelection;
  BRController* testController = nullptr;
  QStringList viewModes;
  // Folders to catalogue with their parameters (recorded as "path|confirm|previews|sync").
  void addCatalogFolders(const QStringList& folders, bool confirm, int previewPolicy, int syncPolicy) {
    for (const QString& folder : folders)
      cataloguedFolders << QStringLiteral("%1|%2|%3|%4").arg(folder).arg(int(confirm)).arg(previewPolicy).arg(syncPolicy);
  }
  QStringList cataloguedFolders;
};
