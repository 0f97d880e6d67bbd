// Placeholder for the manager of the out-of-process filter plug-in process until filter
// plug-ins land: it counts the requests routed to it and answers them "result" 1025 (not
// supported).
#pragma once

#include <QDir>
#include <QString>

#include <atomic>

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

  // The folder of filter plug-ins in the product's per-user data folder ("PhotoshopPlugins"),
  // made private when missing. 0; 1016 without a data folder; the folder maker's code.
  int makePhotoshopPluginsDir() {
    QVQtPath folder = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct);
    if (folder.isEmpty()) return 1016;
    folder.append(QStringLiteral("PhotoshopPlugins"), true);
    return QVPrivateFolder::make(folder.path());
  }
};
