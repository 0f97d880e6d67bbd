// Names for copies of open documents and the manager's usage analytics.
#include <QCoreApplication>
#include <QFileInfo>

#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMUtils.h"
#include "IHMFeatureTracker.h"
#include "QVAnalytics.h"
#include "QVDoc.h"
#include "QVFileMgr.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

// Builds file names for copies and reports opened and saved documents to fToolbox.
// createUniqueFileName optionally passes the name through createPathWithSmartInName, picks a
// folder that can be written and leaves the final choice to QVFileMgr, together with the paths of
// the open documents. The tracking methods share trackDocFeature, which composes the feature
// string, and do nothing without a toolbox.
CFURLRef HMDocMgr::createPathWithSmartInName(CFURLRef url) {
  const QFileInfo info(QVQtPathUtils::pathFromURL(url));
  const QString word = QCoreApplication::translate("HMDocMgr", "smart");
  const QString base = info.completeBaseName();
  const QString extension = info.suffix().toLower();
  // With the word untranslated, Beach.JPG becomes "Beach smart.jpg", while "My Smart Pic.PSD"
  // already contains it in another case and becomes "My Smart Pic.psd".
  const QString name = base.contains(word, Qt::CaseInsensitive) ? QStringLiteral("%1.%2").arg(base, extension)
                                                                 : QStringLiteral("%1 %2.%3").arg(base, word, extension);
  return QVQtPathUtils::createURL(QVQtPath(info.absolutePath() + QLatin1Char('/') + name));
}

CFURLRef HMDocMgr::createUniqueFileName(CFURLRef url, bool smart, QVQtPath& fallbackFolder) {
  // The Ref releases what it holds, so the caller's borrowed url is retained first; the created
  // path already carries its own reference.
  QVQtCF::Ref<CFURLRef> start(smart ? createPathWithSmartInName(url) : (CFRetain(url), url));
  const QFileInfo info(QVQtPathUtils::pathFromURL(start.get()));
  QString folder = info.absolutePath();
  // The fallback replaces the folder only when it is not empty; otherwise the unwriteable folder
  // stays.
  if (!HMUtils::isPathWriteable(folder) && !fallbackFolder.isEmpty()) folder = fallbackFolder.path();
  QVQtCF::Ref<CFURLRef> folderURL(QVQtPathUtils::createURL(QVQtPath(folder, true)));
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(info.fileName()));
  QVQtCF::Ref<CFStringRef> suffix(QVQtCF::createString(QCoreApplication::translate("HMDocMgr", "copy")));
  QVQtCF::Ref<CFArrayRef> open(openDocPathsCopy());
  return QVFileMgrCreateUniquePathName(folderURL.get(), name.get(), true, suffix.get(), open.get());
}

// Adding half of 1048576 before the division rounds to the nearest whole: 6000 x 4000 is 24000000
// pixels and gives 23, and 1000 x 500 gives 0.
long HMDocMgr::docSizeValue(int64_t width, int64_t height) {
  // In 64 bits: a large canvas does not wrap.
  const int64_t pixels = width * height;
  return long((pixels + 524288) / 1048576);
}

void HMDocMgr::trackDocFeature(const QString& key, QVDocRef doc, CFURLRef path) {
  if (!fToolbox) return;
  const QString suffix = path ? QFileInfo(QVQtPathUtils::pathFromURL(path)).suffix() : QString();
  QVQtCF::Ref<CFArrayRef> smartIDs(doc ? QVDocGetAllSmartItemPluginIDsCopy(doc) : nullptr);
  const bool smartPhoto = smartIDs && CFArrayGetCount(smartIDs.get()) > 0;
  QString mark;
  // Only a PSD, in any case, with at least one smart item gets the mark, so the key is followed by
  // ".psd (Smart Photo)"; a JPG gets just its suffix.
  if (suffix.compare(QLatin1String("PSD"), Qt::CaseInsensitive) == 0 && smartPhoto)
    mark = QStringLiteral(" (Smart Photo)");
  QVQtCF::Ref<CFStringRef> feature(QVQtCF::createString(QStringLiteral("%1.%2%3").arg(key, suffix, mark)));
  fToolbox->trackFeature(feature.get());
}

void HMDocMgr::trackDocOpened(QVDocRef doc, CFURLRef path) {
  if (!fToolbox || !doc) return;
  trackDocFeature(QString::fromLatin1(kQVAnalyticsDocumentsOpened), doc, path);
  const _QVRect bounds = QVDocGetBounds(doc);
  QVQtCF::Ref<CFStringRef> sizes(QVQtCF::createString(QString::fromLatin1(kQVAnalyticsDocumentSizesOpened)));
  // The size is reported twice: as a rounded value under the plain key, and below as a feature
  // that ends in the exact bounds, such as ".6000x4000".
  fToolbox->trackFeatureValue(sizes.get(), docSizeValue(bounds.width, bounds.height));
  QVQtCF::Ref<CFStringRef> feature(QVQtCF::createString(
      QStringLiteral("%1.%2x%3").arg(QString::fromLatin1(kQVAnalyticsDocumentSizesOpened)).arg(bounds.width).arg(bounds.height)));
  fToolbox->trackFeature(feature.get());
}

void HMDocMgr::trackDocSaved(QVDocRef doc, CFURLRef path) {
  trackDocFeature(QString::fromLatin1(kQVAnalyticsDocumentsSaved), doc, path);
}
