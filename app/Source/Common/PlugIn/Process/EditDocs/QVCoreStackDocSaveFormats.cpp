// The document saver's documents for formats other than the layered photo document: the smart
// photo (the rendered result over the embedded source and its settings) and the exported
// document with the edit's text areas, in the file's colour profile, depth and density.
#include <QDateTime>

#include "HMConstants.h"
#include "HMDoc.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreImageUtils.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocSave.h"
#include "QVCoreStackTextImage.h"
#include "QVDoc.h"
#include "QVDocRawData.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVProcess.h"
#include "QVQtCF.h"

namespace {

// The standard profile of a colour space code ('1998', 'prop', 'srgb'), a new reference; null
// for any other code.
QVColorProfileRef StackDocSaveStandardProfile(int32_t code) {
  if (code == kQVColorProfileStandardAdobeRGB1998 || code == kQVColorProfileStandardProPhoto ||
      code == kQVColorProfileStandardSRGB)
    return QVColorProfileCreateStandard(QVColorProfileStandardProfile(code));
  return nullptr;
}

bool StackDocSaveSameProfile(QVColorProfileRef a, QVColorProfileRef b) {
  if (!a || !b) return a == b;
  CFDataRef first = QVColorProfileCreateICCData(a);
  CFDataRef second = QVColorProfileCreateICCData(b);
  const bool same = first && second && CFEqual(first, second);
  if (first) CFRelease(first);
  if (second) CFRelease(second);
  return same;
}

// The flat document at the file's bits per channel (8 or 16; any other: as it is), its
// composite, metadata and density kept: a document in its place, the old one released.
int StackDocSaveApplyDepth(int depth, QVDocRef& doc) {
  if ((depth != 8 && depth != 16) || QVDocGetDepth(doc) == depth || QVDocGetLayerCount(doc) != 1) return 0;
  QVDocRef made = nullptr;
  if (const int err = HMDoc::CreateNormalizedBitDepthDoc(doc, depth, made)) return err;
  QVDocSetCompositeImage(made, QVLayerGetImage(QVDocGetLayerAtIndex(made, 0)));
  QVDocSetMetaData(made, QVDocGetMetaData(doc));
  QVDocRelease(doc);
  doc = made;
  return 0;
}

}  // namespace

QVColorProfileRef QVCoreStackDocSave::createExportColorProfile() {
  QVColorProfileRef profile = nullptr;
  QVMetaDataRef metaData = fDocCtrlr ? fDocCtrlr->metaData() : nullptr;
  if (fSaveColorProfile) {
    // ProPhoto 2.2 asked for: the photo's own colour space decides.
    if (QVColorProfileGetStandard(fSaveColorProfile) == kQVColorProfileStandardProPhoto22 && !fExactProfile) {
      int32_t space = 0;
      if (metaData && QVMetaDataGetColorSpace(metaData, &space)) profile = StackDocSaveStandardProfile(space);
    } else {
      QVColorProfileRetain(fSaveColorProfile);
      profile = fSaveColorProfile;
    }
  }
  if (!profile && fDocCtrlr && QVExploreService::sRunning.load()) {
    // The catalogue's record of the photo names its colour space.
    CBaseCore* read = nullptr;
    if (QVExploreService::sharedInstance()->readPhotoCopy(fDocCtrlr->key(), &read) == 0 && read) {
      auto* photo = dynamic_cast<QVExplorePhoto*>(read);
      if (photo) {
        QVRef<QVExploreMetadataProperties> record(photo->metadataCopy());
        const QJsonObject json = record ? record->toJson(true) : QJsonObject();
        const QString space = json.value(QStringLiteral("colorSpace")).toString();
        if (space.size() == 4) {
          const QByteArray code = space.toLatin1();
          profile =
              StackDocSaveStandardProfile(int32_t(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
                                                  uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]))));
        }
      }
      read->Release();
    }
  }
  // The host file options' profile, the last fallback, is not kept in the settings yet: none
  // then, and the render's own ProPhoto 2.2 is written.
  return profile;
}

QVDocPhotoSettingsRef QVCoreStackDocSave::createPhotoSettings(CFDataRef archive) {
  QVDocPhotoSettingsRef settings = QVDocPhotoSettingsCreate();
  QVDocPhotoSettingsSetData(settings, archive);
  QVQtCF::Ref<CFStringRef> version(QVQtCF::createString(HMConstants::currentNDESettingsKey()));
  QVDocPhotoSettingsSetVersion(settings, version.get());
  QVDateRef now = nullptr;
  if (QVDateCreateWithUnixTime(QDateTime::currentSecsSinceEpoch(), &now) == 0 && now) {
    QVDocPhotoSettingSetModificationDate(settings, now);
    QVDateRelease(now);
  }
  return settings;
}

int QVCoreStackDocSave::createSaveDocSmartPhoto(CFDataRef settingsArchive, QVDocRef& outDoc) {
  outDoc = nullptr;
  QVDocRef source = fDocCtrlr ? fDocCtrlr->doc() : nullptr;
  if (!source || !settingsArchive) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QVDocPhotoSettingsRef settings = createPhotoSettings(settingsArchive);
  QVColorProfileRef profile = createExportColorProfile();
  QVDocRef native = nullptr;
  int err = QVDocCreateShallowCopy(source, &native);
  if (err == 0) {
    QVDocSetDensityX(native, resolution);
    QVDocSetDensityY(native, resolution);
    QVDocSetDensityUnit(native, densityUnit);
  }
  QVImageRef rendered = nullptr, composite = nullptr;
  if (err == 0) err = createCompositePixels(QString::fromLatin1(kQVCoreStackImageTypeFullStack), rendered);
  // The render is shared with the rest of the save: the conversion works on a copy.
  if (err == 0) err = QVImageCreateCopy(rendered, &composite);
  if (err == 0 && profile && QVColorProfileGetStandard(profile) != kQVColorProfileStandardProPhoto22) {
    QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
    err = pp22 ? QVColorProfileConvertProfile2(pp22, profile, composite, composite, QVImageGetBounds(composite),
                                               QVProcessGetNumProcessors(), kQVColorProfileRenderIntentRelative)
               : 1062;
    if (pp22) QVColorProfileRelease(pp22);
  }
  if (err == 0) err = QVDocCreateSmartPhotoDoc(native, settings, composite, profile, &outDoc);
  if (composite) QVImageRelease(composite);
  if (native) QVDocRelease(native);
  if (profile) QVColorProfileRelease(profile);
  QVDocPhotoSettingsRelease(settings);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

int QVCoreStackDocSave::createSaveDocExporter(QVProgressRef progress, QVDocRef& outDoc) {
  outDoc = nullptr;
  QVDocRef doc = nullptr;
  if (fRenderCache && *fRenderCache) {
    // The same photo made for an earlier export of the same profile, depth and size: its copy,
    // as the export's steps change it.
    if (const int err = QVDocCreateCopy(*fRenderCache, &doc)) {
      QV_LOG_EVENT(err);
      return err;
    }
  } else if (fGivenDoc) {
    // A finished document: its pixels as they are, with metadata and density of this export's own.
    if (const int err = QVDocCreateShallowCopy(fGivenDoc, &doc)) {
      QV_LOG_EVENT(err);
      return err;
    }
    // A reader's document of one layer: the layer is the composite the writers take.
    if (QVDocGetLayerCount(doc) == 1 && !QVDocGetCompositeImage(doc))
      QVDocSetCompositeImage(doc, QVLayerGetImage(QVDocGetLayerAtIndex(doc, 0)));
  } else {
    if (const int err = createExportDoc(progress, doc)) return err;
    if (fRenderCache && QVDocCreateCopy(doc, fRenderCache) != 0) *fRenderCache = nullptr;
  }
  if (resolution > 0) {
    QVDocSetDensityX(doc, resolution);
    QVDocSetDensityY(doc, resolution);
    QVDocSetDensityUnit(doc, densityUnit == 2 ? 2 : 1);
  }
  outDoc = doc;
  return 0;
}

int QVCoreStackDocSave::createExportDoc(QVProgressRef progress, QVDocRef& outDoc) {
  outDoc = nullptr;
  QVDocRef rendered = nullptr;
  if (fRenderedDocSource) {
    if (const int err = fRenderedDocSource(rendered)) {
      if (rendered) QVDocRelease(rendered);
      return err;
    }
    if (!rendered) {
      QV_LOG_EVENT(1026);
      return 1026;
    }
  } else if (const int err = createSaveDocQVPhoto(rendered)) {
    return err;
  }
  if (fRenderedDocStep)
    if (const int err = fRenderedDocStep(rendered)) {
      QVDocRelease(rendered);
      return err;
    }
  QVColorProfileRef profile = createExportColorProfile();
  int err = 0;
  QVDocRef doc = rendered;
  if (profile && !StackDocSaveSameProfile(QVDocGetColorProfile(rendered), profile)) {
    err = QVDocConvertColorProfile(rendered, profile, progress);
    // The composite is the converted layer's pixels again.
    if (err == 0 && QVDocGetLayerCount(rendered) == 1)
      QVDocSetCompositeImage(rendered, QVLayerGetImage(QVDocGetLayerAtIndex(rendered, 0)));
  }
  if (profile) QVColorProfileRelease(profile);
  // A step's document of one layer without a composite: the layer is the composite.
  if (err == 0 && QVDocGetLayerCount(rendered) == 1 && !QVDocGetCompositeImage(rendered))
    QVDocSetCompositeImage(rendered, QVLayerGetImage(QVDocGetLayerAtIndex(rendered, 0)));
  const bool layered = fWriteFormat == 4 || fWriteFormat == 7;
  // A JPEG is written from its one layer's pixels and keeps no transparency: a document whose one
  // layer is its composite goes as it is, without the flattened copy with an alpha plane added
  // that the other formats take (the same pixels, without a second copy of the whole photo).
  const bool asItIs = fWriteFormat == 2 && QVDocGetLayerCount(rendered) == 1 && QVDocGetCompositeImage(rendered) &&
                      QVLayerGetImage(QVDocGetLayerAtIndex(rendered, 0)) == QVDocGetCompositeImage(rendered);
  if (err == 0 && asItIs) {
    err = StackDocSaveApplyDepth(bitDepth, doc);
  } else if (err == 0 && !layered) {
    QVDocRef flat = nullptr;
    err = QVDocCreateNormalizedDoc(rendered, true, &flat);
    if (err == 0 && !flat) err = 1026;
    if (err == 0) {
      QVDocRelease(rendered);
      doc = flat;
    }
    // The depth asked of the file (a 16-bit render written as 8 bits when asked).
    if (err == 0) err = StackDocSaveApplyDepth(bitDepth, doc);
  } else if (err == 0) {
    // A layered format of one layer takes the depth asked too; several layers keep their own.
    err = StackDocSaveApplyDepth(bitDepth, doc);
  }
  if (err != 0) {
    QVDocRelease(doc);
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  outDoc = doc;
  return 0;
}

int QVCoreStackDocSave::addExportText(QVDocRef doc) {
  if (!fDocCtrlr || !doc || fDocCtrlr->textSettings().empty()) return 0;
  const int layers = QVDocGetLayerCount(doc);
  QVLayerRef only = layers == 1 ? QVDocGetLayerAtIndex(doc, 0) : nullptr;
  QVImageRef under = only ? QVLayerGetImage(only) : QVDocGetCompositeImage(doc);
  if (!under) return 0;
  // What the document's pixels show: one layer the photo as the edit shows it (on its canvas, or
  // cropped), several layers the canvas; the areas are placed at the pixels' scale of it.
  _QVRectF shown = fDocCtrlr->canvasRect100();
  if (only || !(shown.width > 0)) shown = only ? fDocCtrlr->filteredImageRectAt100() : fDocCtrlr->origImageRectAt100();
  const _QVRect bounds = QVImageGetBounds(under);
  if (!(shown.width > 0) || bounds.width <= 0) return 0;
  QVRef<QVCoreImage> frame(new QVCoreImage(under, _QVRectF{0, 0, float(bounds.width), float(bounds.height)},
                                           QStringLiteral("QVCoreStackDocSave")));
  frame->setScale(float(bounds.width) / shown.width);
  int err = 0;
  if (only && fWriteFormat != 4 && fWriteFormat != 7) {
    // A flat file: the areas painted into its one layer, which is its composite.
    QVCoreImage* painted = nullptr;
    if ((err = QVCoreStackPaintTextOver(*fDocCtrlr, *frame.get(), QVProcessGetNumProcessors(), painted)) != 0 ||
        !painted)
      return err;
    QVRef<QVCoreImage> held(painted);
    QVLayerSetImage(only, painted->image());
    QVDocSetCompositeImage(doc, painted->image());
    setCompositePixels(painted->image());
    return 0;
  }
  // A layered file (or several layers to be flattened): the areas on a layer of their own on
  // top, and the composite of every layer with them.
  QVImageRef text = nullptr;
  if ((err = QVCoreStackCreateTextImage(*fDocCtrlr, *frame.get(), text)) != 0 || !text) return err;
  QVImageAdjustOrigin(text, _QVPoint{0, 0});
  QVLayerRef layer = QVLayerCreateWithParams(CFSTR("Text"), kQVColorSpaceRGB, 16, QVImageGetBounds(text), 1, 0);
  if (!layer) {
    QVImageRelease(text);
    QV_LOG_EVENT(1002);
    return 1002;
  }
  QVLayerSetImage(layer, text);
  QVLayerSetVisible(layer, 1);
  QVDocAddLayer(doc, layer, 0, 0);
  QVLayerRelease(layer);
  QVImageRelease(text);
  QVImageRef composite = nullptr;
  if ((err = QVCoreImageUtils::createCompositePixels(doc, QVProcessGetNumProcessors(), fProgress, &composite)) != 0)
    return err;
  if (composite) {
    QVDocSetCompositeImage(doc, composite);
    setCompositePixels(composite);
    QVImageRelease(composite);
  }
  return 0;
}
