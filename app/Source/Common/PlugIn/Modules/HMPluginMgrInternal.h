// Helpers shared by the module manager's sources: the main-thread check, its log lines and the
// module ids it compares with.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "QVLog.h"
#include "QVProductNames.h"
#include "QVQtCF.h"

// Debug builds stop a call from another thread: the manager and the modules live on the main one.
inline void HMPluginMgrAssertMainThread() {
  Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
}

// One line at level 1 under the application's log source with the code; the text is an argument
// of the line, never its format, so a path or id in it is printed as it is.
inline void HMPluginMgrLog(int code, const QString& text) {
  QVQtCF::Ref<CFStringRef> line(QVQtCF::createString(text));
  QVLogWithParams(1, kDovraLayersStr, code, CFSTR("%@"), line.get());
}

// A plain line without a code, same source.
inline void HMPluginMgrNote(const QString& text) { HMPluginMgrLog(0, text); }

// A request that arrived while a switch was under way.
// Deactivation runs modal boxes whose event loops also serve timers and local-server requests;
// a switch asked for from there would start inside the one under way. Such a request waits, as
// a copy holding its own references, and runs when the outer switch has returned.
struct HMPluginMgr::QueuedRequest {
  QueuedKind kind = QueuedKind::PluginID;
  HMPluginSwitchInfo info;
  QString key;
  KTZExitMode mode = kKTZExitModeNone;
  SwitchPluginMode switchMode = kSwitchPluginModeUser;
  bool ask = false;
};

// A code other than 0 and 1007 is logged where it was found, with the file and line.
#define HM_PLUGINMGR_EVENT(code) QV_LOG_EVENT(code)
