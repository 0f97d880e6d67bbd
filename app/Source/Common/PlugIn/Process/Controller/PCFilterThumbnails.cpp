// The filters browser's pictures in the edit module.
#include "PCFilterThumbnails.h"

#include <QElapsedTimer>
#include <QImage>

#include "HMUtils.h"
#include "PCStackDocCtrlr.h"
#include "PCStackPictureSettings.h"
#include "QVLog.h"
#include "TWStylePreviewCtrlr.h"
#include "TWStylePreviewRenderer.h"
#include "TWStyleSource.h"

// Keeps the filters browser's source picture in step with the open photo and renders a new one
// only when needed. The decision rests on a record of the edit last shown, which is dropped first
// if the document, its identity or the browser's source has changed. A missing record or a force
// leads to a new render, after which the record and its keys are stored together.
int PCFilterThumbnails::resetFilterCache(PCStackDocCtrlr* doc, TWStylePreviewCtrlr* styles, bool force) {
  if (!styles) return 1026;
  if (!doc) {
    // No photo: no picture shows one.
    styles->setSourceImage(QImage());
    clear();
    return 0;
  }
  QElapsedTimer comparing;
  comparing.start();
  // fShownDoc is only compared, not followed, so it may outlive its document. The text identity
  // catches another photo opened at the same address.
  const QString docID = doc->globalID() + QLatin1Char('\n') + doc->path();
  // Another photo, or pictures made from a source someone else set: nothing says what they show.
  if (doc != fShownDoc || docID != fShownDocID || styles->sourceImage().cacheKey() != fSourceKey) fShown.clear();
  fMadeAgain = force || PCStackPictureSettings::filterRequiresUpdate(doc, fShown);
  if (fMadeAgain) {
    QByteArray now;
    if (const int err = PCStackPictureSettings::create(doc, now)) QV_LOG_EVENT(err);
    const QImage source = TWStyleSource::render(doc, TWStylePreviewRenderer::kPictureSide);
    styles->setSourceImage(source);
    fShown = source.isNull() ? QByteArray() : now;
    fShownDoc = doc;
    fShownDocID = docID;
    // Read back from the browser, since this is the value the next call compares with.
    fSourceKey = styles->sourceImage().cacheKey();
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: filter pictures %1 (%2 ms)")
                                             .arg(fMadeAgain ? QStringLiteral("made again") : QStringLiteral("kept"))
                                             .arg(double(comparing.nsecsElapsed()) / 1e6, 0, 'f', 1));
  return 0;
}

void PCFilterThumbnails::clear() {
  fShown.clear();
  fShownDoc = nullptr;
  fShownDocID.clear();
  fSourceKey = 0;
  fMadeAgain = false;
}
