// The edit-stack document saver: the copy to write, its profile and density, written through
// the image-format writer, which replaces the file safely.
#include "QVCoreStackDocSave.h"

#include <CoreFoundation/CFBase.h>
#include <QFileInfo>

#include "QVCoreImageUtils.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

// Everything one save holds, released on every path.
struct QVCoreStackDocSaveState {
  QVDocRef converted = nullptr;
  QVDocRef saved = nullptr;
  QVImageRef composite = nullptr;
  QVImageFormatOptionsRef options = nullptr;
  ~QVCoreStackDocSaveState() {
    if (saved) QVDocRelease(saved);
    if (converted) QVDocRelease(converted);
    if (composite) QVImageRelease(composite);
    if (options) QVImageFormatOptionsRelease(options);
  }
};

bool QVCoreStackDocSaveLayered(int format) { return format == 4 || format == 7 || format == 10; }

bool QVCoreStackDocSaveKnownFormat(int format) {
  return format == 2 || format == 3 || format == 4 || format == 7 || format == 8 || format == 10;
}

// Whether the document must be converted into the profile: it has another one.
bool QVCoreStackDocSaveNeedsConversion(QVDocRef doc, QVColorProfileRef profile) {
  if (!profile) return false;
  QVColorProfileRef own = QVDocGetColorProfile(doc);
  if (!own) return false;
  CFDataRef a = QVColorProfileCreateICCData(own);
  CFDataRef b = QVColorProfileCreateICCData(profile);
  const bool same = a && b && CFEqual(a, b);
  if (a) CFRelease(a);
  if (b) CFRelease(b);
  return !same;
}

int QVCoreStackDocSaveFail(int code) {
  if (code != 0 && code != 1007)
    QVLogWithParams(1, CFSTR("QVCoreStackDocSave"), code, CFSTR("QVCoreStackDocSave::saveFile() "));
  return code;
}

}  // namespace

QVCoreStackDocSave::~QVCoreStackDocSave() {
  if (fProfile) QVColorProfileRelease(fProfile);
}

void QVCoreStackDocSave::setSaveColorProfile(QVColorProfileRef profile) {
  if (profile) QVColorProfileRetain(profile);
  if (fProfile) QVColorProfileRelease(fProfile);
  fProfile = profile;
}

int QVCoreStackDocSave::saveFile(KTZHost* /*host*/, const QVQtPath& path, QVCoreStackDocCtrlr* controller,
                                 QVProgressRef progress) {
  fWritten = QVQtPath();
  QVDocRef doc = controller ? controller->doc() : nullptr;
  if (!doc || path.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVCoreStackDocSaveState state;
  QVQtCF::Ref<CFURLRef> destination(QVQtPathUtils::createURL(QVQtPath(QFileInfo(path.path()).absoluteFilePath())));
  const int format = fFormat != 0 ? fFormat : int(QVImageFormatGetTypeFromPath(destination.get()));
  if (!QVCoreStackDocSaveKnownFormat(format)) {
    QV_LOG_EVENT(1025);
    return 1025;
  }

  // The pixels to write: the document's, or a converted copy of them.
  QVDocRef source = doc;
  int err = 0;
  if (QVCoreStackDocSaveNeedsConversion(doc, fProfile)) {
    err = QVDocCreateCopy(doc, &state.converted);
    if (err == 0 && !state.converted) err = 1026;
    if (err == 0) err = QVDocConvertColorProfile(state.converted, fProfile, progress);
    if (err != 0) return QVCoreStackDocSaveFail(err);
    source = state.converted;
  }
  err = QVCoreImageUtils::createCompositePixels(source, QVProcessGetNumProcessors(), progress, &state.composite);
  if (err == 0 && !state.composite) err = 1003;
  if (err != 0) return QVCoreStackDocSaveFail(err);
  if (QVCoreStackDocSaveLayered(format))
    err = QVDocCreateShallowCopy(source, &state.saved);
  else
    err = QVDocCreateNormalizedDoc(source, true, &state.saved);
  if (err == 0 && !state.saved) err = 1026;
  if (err != 0) return QVCoreStackDocSaveFail(err);
  QVDocSetCompositeImage(state.saved, state.composite);
  if (fResolution > 0) {
    QVDocSetDensityX(state.saved, fResolution);
    QVDocSetDensityY(state.saved, fResolution);
    QVDocSetDensityUnit(state.saved, fResolutionUnit == 2 ? 2 : 1);
  }

  // The writer puts the new file beside the destination with the destination's permissions and
  // renames it over it once whole; it refuses a destination that is no regular file or that
  // the user may not write, before a byte is written.
  state.options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetJpegQuality(state.options, 100);
  err = QVImageFormatSaveDoc(destination.get(), QVImageFormatType(format), state.options, state.saved, progress);
  if (err != 0) return QVCoreStackDocSaveFail(err);
  fWritten = QVQtPath(QVQtPathUtils::pathFromURL(destination.get()));
  return 0;
}
