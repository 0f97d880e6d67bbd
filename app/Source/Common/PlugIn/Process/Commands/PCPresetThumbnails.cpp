// The preset browser's pictures in the edit module.
#include "PCPresetThumbnails.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <memory>

#include "CBaseCore.h"
#include "HMUtils.h"
#include "PCStackDocCtrlr.h"
#include "PCStackPictureSettings.h"
#include "PCUndoCmdApplyPreset.h"
#include "QVExploreKey.h"
#include "QVLog.h"
#include "QVNDModelAdapter.h"
#include "TWStylePreviewRenderer.h"
#include "TWStyleSource.h"
#include "ZarvoBrowserController.h"
#include "ZarvoGraphicsView.h"

namespace {
// Each preset's copy of the photo with the preset applied, shared by the jobs that render them.
using PresetCopies = QHash<QString, std::shared_ptr<QVRef<PCStackDocCtrlr>>>;
}  // namespace

// Applies each listed preset to its own copy of the photo and has the renderer make a picture of
// each copy whose settings are not yet shown. render fills fPresets and fAsked and starts a
// request; pictureReady passes each result to the model and moves its settings from fAsked to
// fShown, which the next render compares against. The generation number ties a result to the
// request whose fPresets its index refers to.
PCPresetThumbnails::PCPresetThumbnails(QVNDModelAdapter* model, ZarvoBrowserController* grid, QObject* parent,
                                       int threads)
    : QObject(parent), fModel(model), fGrid(grid), fRenderer(new TWStylePreviewRenderer(this, threads)) {
  connect(fRenderer, &TWStylePreviewRenderer::pictureReady, this, &PCPresetThumbnails::pictureReady);
  connect(fRenderer, &TWStylePreviewRenderer::requestDone, this, [this](int generation) {
    if (HMUtils::startupTraceEnabled()) traceCells();
    emit picturesDone(generation);
  });
}

PCPresetThumbnails::~PCPresetThumbnails() = default;

int PCPresetThumbnails::render(PCStackDocCtrlr* doc, int layerIndex, bool force) {
  QStringList listed;
  if (fGrid)
    for (int index = 0; index < fGrid->count(); ++index) {
      // Only sync keys with an identifier name a preset; other cells of the grid are passed over.
      const QVExploreKey key = fGrid->keyAt(index);
      if (key.origin() == QVExploreKey::kOriginSync && !key.remoteIdentifier().isEmpty())
        listed << key.remoteIdentifier();
    }
  // Another photo or layer: no picture shows it yet.
  const QString docID = doc ? doc->globalID() + QLatin1Char('\n') + doc->path() : QString();
  // The document is compared by address and by identity, since a new document may get the address
  // of one already gone. With fShown empty, no preset matches below and each one copied is asked
  // for.
  if (force || doc != fShownDoc || docID != fShownDocID || layerIndex != fShownLayer) fShown.clear();
  fShownDoc = doc;
  fShownDocID = docID;
  fShownLayer = layerIndex;
  fPresets.clear();
  // The photo as it is stands in for a preset that cannot be applied.
  const QImage source = doc && !listed.isEmpty() ? TWStyleSource::render(doc, kPictureSide) : QImage();
  // The empty request still goes to the renderer, so the caller gets a generation as usual. The
  // model keeps its pictures, but with fShown empty the next real request renders them anew.
  if (source.isNull()) {
    fShown.clear();
    fAsked.clear();
    return fRenderer->request(QImage(), QString(), {});
  }
  QElapsedTimer preparing;
  preparing.start();
  QByteArray own;
  if (const int err = PCStackPictureSettings::create(doc, own)) QVLogEvent(err, __FILE__, __LINE__);
  auto copies = std::make_shared<PresetCopies>();
  QHash<QString, QByteArray> asked;
  for (const QString& preset : listed) {
    PCStackDocCtrlr* made = nullptr;
    // A preset whose copy fails is left out of this request, and its earlier picture and fShown
    // entry stay.
    if (const int err = doc->createCopyPC(made)) {
      QVLogEvent(err, __FILE__, __LINE__);
      continue;
    }
    auto copy = std::make_shared<QVRef<PCStackDocCtrlr>>(made);
    // Applied as a click applies it, on the copy alone (the command is not kept).
    PCUndoCmdApplyPreset apply(made, layerIndex, preset, false);
    // redo is called directly and nothing is pushed on an undo stack, so the open document and its
    // history are unchanged.
    apply.redo();
    // Starts as the photo's own settings because a preset that fails to apply is pictured as the
    // plain photo. If it fails again over an unchanged photo, the settings match and no new
    // picture is asked for.
    QByteArray shows = own;
    if (apply.result() != 0) {
      QVLogEvent(apply.result(), __FILE__, __LINE__);
    } else if (const int err = PCStackPictureSettings::create(made, shows)) {
      QVLogEvent(err, __FILE__, __LINE__);
      shows.clear();
    }
    // A picture already showing these settings stays.
    const auto shown = fShown.constFind(preset);
    // Empty settings mean they could not be read, and they never count as a match. If fShown holds
    // S1 for a preset and the copy now gives S1, it is skipped; if it gives S2, it is rendered.
    if (!shows.isEmpty() && shown != fShown.constEnd() && *shown == shows) continue;
    // The entry returns only when the new picture arrives. If a later request overtakes this one
    // first, the preset is still missing from fShown and is asked for again.
    fShown.remove(preset);
    fPresets << preset;
    asked.insert(preset, shows);
    // A preset that failed to apply gets no copy, which makes the render function fall back to the
    // photo.
    if (apply.result() == 0) copies->insert(preset, copy);
  }
  fAsked = asked;
  // Each job renders its preset's copy; the copies go with the last job that holds them.
  fRenderer->setRenderFn([copies](const QImage& photo, const QString&, const QString& preset, bool* rendered) {
    // Jobs share this table, so it is only read here; it is filled completely before the request
    // starts.
    const auto found = copies->constFind(preset);
    QImage picture;
    if (found != copies->constEnd()) picture = TWStyleSource::render((*found)->get(), kPictureSide);
    *rendered = !picture.isNull();
    return picture.isNull() ? photo.copy() : picture;
  });
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: preset pictures asked %1 of %2 prepared in %3 ms")
                                             .arg(fPresets.size())
                                             .arg(listed.size())
                                             .arg(double(preparing.nsecsElapsed()) / 1e6, 0, 'f', 1));
  return fRenderer->request(source, QString(), fPresets);
}

// The renderer is cancelled before the lists and pictures are emptied, and the reset document and
// layer make the next render start from nothing.
void PCPresetThumbnails::clear() {
  fRenderer->cancel();
  fPresets.clear();
  fShown.clear();
  fAsked.clear();
  fShownDoc = nullptr;
  fShownDocID.clear();
  fShownLayer = -1;
  if (fModel) fModel->clearPictures();
  if (fGrid) fGrid->updateView();
}

void PCPresetThumbnails::pictureReady(int generation, int index, const QImage& picture, bool) {
  // A late picture of an older request must be dropped: its index 2 could name a different preset
  // in the present fPresets.
  if (generation != fRenderer->generation() || index < 0 || index >= fPresets.size() || !fModel) return;
  fModel->setPresetPicture(fPresets[index], picture);
  // Recorded only after the model has the picture, so fShown never lists settings whose picture
  // was not delivered.
  fShown.insert(fPresets[index], fAsked.value(fPresets[index]));
  if (fGrid) fGrid->scheduleBrowserItemUpdate(QVExploreKey(QVExploreKey::kOriginSync, fPresets[index]));
}

// Runs from requestDone when startup tracing is on, and changes nothing in the grid or the model.
void PCPresetThumbnails::traceCells() {
  if (!fGrid || !fGrid->view() || !fModel) return;
  // Where each listed preset's cell is on the screen and whether it has its picture.
  QWidget* viewport = fGrid->view()->viewport();
  for (int index = 0; index < fGrid->count(); ++index) {
    const QVExploreKey key = fGrid->keyAt(index);
    const QRect cell = fGrid->cellRect(index);
    const QPoint at = viewport->mapToGlobal(cell.topLeft());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: preset cell %1 %2 %3 %4 %5 %6")
                                             .arg(key.remoteIdentifier())
                                             .arg(fModel->presetPicture(key.remoteIdentifier()).isNull()
                                                      ? QStringLiteral("empty")
                                                      : QStringLiteral("pictured"))
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(cell.width())
                                             .arg(cell.height()));
  }
}
