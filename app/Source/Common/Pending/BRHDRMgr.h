// Placeholder for the browse module's HDR merge manager until merges land: its dialog
// configuration, the browse model it works on and the two success steps a light browser's
// manager replaces.
#pragma once

#include <QObject>
#include <QString>

#include "QVExploreKey.h"

class BRModelAdaptor;

// The HDR dialog's configuration; every field zero or false by default.
struct BRHDRDlgConfig {
  bool showAlignment = false;
  bool showGhostReduction = false;
  int defaultPreset = 0;
};

class BRHDRMgr : public QObject {
  Q_OBJECT

 public:
  explicit BRHDRMgr(const BRHDRDlgConfig& config, QObject* parent = nullptr) : QObject(parent), fConfig(config) {}

  BRModelAdaptor* browseModel() const { return fBrowseModel; }
  void setBrowseModel(BRModelAdaptor* model) { fBrowseModel = model; }
  const BRHDRDlgConfig& dialogConfig() const { return fConfig; }
  // The key of the merged photo of the last successful merge.
  QVExploreKey resultKey() const { return fResultKey; }
  void setResultKey(const QVExploreKey& key) { fResultKey = key; }

  // Releases what the merge dialog shares (its preview view), at the end of the ordered
  // shutdown; nothing is shared yet (journalled).
  static void shutdown();

  // The steps after a successful merge: select the merged photo; hand it on to a module.
  virtual int handleDlgSuccessSelectKey(const QVExploreKey& key);
  virtual int handleDlgSuccess(const QString& moduleID);

 private:
  BRHDRDlgConfig fConfig;
  BRModelAdaptor* fBrowseModel = nullptr;
  QVExploreKey fResultKey;
};
