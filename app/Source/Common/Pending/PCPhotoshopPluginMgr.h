// Placeholder for the manager of the out-of-process filter plug-in process until filter
// plug-ins land: it counts the requests routed to it and answers them "result" 1025 (not
// supported).
#pragma once

#include <QDir>
#include <QString>

#include <QStringList>

#include <atomic>
#include <map>
#include <utility>

#include "HMHostConfig.h"
#include "QVHttpMessage.h"
#include "QVPrivateFolder.h"
#include "QVQtPath.h"
#include "QVQtPathUtils.h"

class PCPhotoshopPluginMgr {
 public:
  static int handleRequest(QVHttpMessageRef, QVHttpMessageRef response) {
    ++sRequests;
    if (response) QVHttpMessageSetContentInt(response, kBaseResponseResult, kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  static inline std::atomic<int> sRequests{0};

  // The manager of the preferences' plug-in folder buttons: the default folder is opened only
  // in the count (tests), and the image editor's plug-ins folder is the user's "Plug-ins".
  static PCPhotoshopPluginMgr* sharedInstance() {
    static PCPhotoshopPluginMgr manager;
    return &manager;
  }
  void openDefaultFolder() { ++openDefaultFolderCount; }
  QString photoshopPluginsFolder() const { return QDir::homePath() + QStringLiteral("/Plug-ins"); }
  int openDefaultFolderCount = 0;

  // The installed filter plug-ins: none until plug-ins land (tests give some). By category name,
  // ascending, the names of its plug-ins in list order; a plug-in without a category stands under
  // its own name with no members. A run answers 1025 (no plug-in host here) and is recorded.
  void initialize() { ++initializeCount; }
  bool hasPlugins() const { return !fCategories.empty(); }
  std::map<QString, QStringList> createCategoryNameMap() const { return fCategories; }
  void setCategoriesForTests(std::map<QString, QStringList> categories) { fCategories = std::move(categories); }
  int runPlugin(const QString& name) {
    runs << name;
    return kQVResultUnsupported;
  }
  int initializeCount = 0;
  QStringList runs;

  // The folder of filter plug-ins in the product's per-user data folder ("PhotoshopPlugins"),
  // made private when missing. 0; 1016 without a data folder; the folder maker's code.
  int makePhotoshopPluginsDir() {
    QVQtPath folder = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct);
    if (folder.isEmpty()) return 1016;
    folder.append(QStringLiteral("PhotoshopPlugins"), true);
    return QVPrivateFolder::make(folder.path());
  }

 private:
  std::map<QString, QStringList> fCategories;
};
