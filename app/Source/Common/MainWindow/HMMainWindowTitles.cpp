// The window title: the product, the active module's word and the current document, or while
// browsing the browse location; a high-density mark in debug builds and a branch build's mark.
#include <QRegularExpression>

#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtSysInfo.h"

namespace {

bool TitlesBrowseActive() {
  const HMPlugin* active = HMPluginMgr::sharedInstance()->curPlugin();
  return active && active->info().pluginID == HMConstants::kQVKTZPluginIDBrowse;
}

}  // namespace

QString HMMainWindow::titleModuleWord() {
  if (!HMHostConfig::sharedInstance()->pellora()) return QString();
  const HMPlugin* active = HMPluginMgr::sharedInstance()->curPlugin();
  if (!active) return QString();
  static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
  const QStringList words = active->info().productKey.split(kBlanks, Qt::SkipEmptyParts);
  // A one-word name has no second word: the title then names no module.
  return words.size() >= 2 ? words.at(1) : QString();
}

QString HMMainWindow::titleHighDpiMark() const {
  return QVQtSysInfo::isDebugBuild() && devicePixelRatioF() >= 2.0 ? QStringLiteral(" HighDPI") : QString();
}

QString HMMainWindow::titleBuildMark() {
  CFStringRef branch = QVProcessGetBranchName();
  const QString name = branch ? QVQtCF::toQString(branch) : QString();
  if (name.isEmpty()) return QString();
  return QStringLiteral(" (%1 %2)").arg(name).arg(QVProcessGetBuildNumber());
}

void HMMainWindow::updateWindowTitle() { updateTabAndWindowTitle(HMDocMgr::sharedInstance()->current()); }

void HMMainWindow::updateTabAndWindowTitle(HMDoc* doc) {
  if (TitlesBrowseActive()) {
    updateBrowseWindowTitle();
    return;
  }
  const QString product = HMHostConfig::sharedInstance()->productName();
  const QString word = titleModuleWord();
  HMDoc* current = HMDocMgr::sharedInstance()->current();
  QString title;
  if (doc && doc->docTab() && current) {
    if (doc != current) return;
    // Qt reads "[*]" in a title as the modified mark; "[*][*]" shows one "[*]".
    QString name = doc->displayNameWithInfo();
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    title = word.isEmpty() ? tr("%1 (%2)").arg(product, name) : tr("%1 - %2 (%3)").arg(product, word, name);
  } else {
    title = word.isEmpty() ? product : tr("%1 - %2").arg(product, word);
  }
  setWindowTitle(title + titleHighDpiMark());
}

void HMMainWindow::updateBrowseWindowTitle() {
  if (!TitlesBrowseActive()) return;
  const QString product = HMHostConfig::sharedInstance()->productName();
  QString title;
  if (!mBrowseTitleSuffix.isEmpty()) {
    title = tr("%1 - %2").arg(product, mBrowseTitleSuffix) + titleBuildMark();
  } else {
    const QString word = titleModuleWord();
    title = product;
    if (!word.isEmpty()) title += tr(" - %1").arg(word);
    title += titleHighDpiMark() + titleBuildMark();
  }
  setWindowTitle(title);
}
