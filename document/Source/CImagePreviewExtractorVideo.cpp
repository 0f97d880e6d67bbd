// Videos: nothing without a custom-size or metadata-only request; the first frame through the
// video reader, turned to the stream's orientation; the reader's metadata into the document's.
#include "CImagePreviewExtractorVideo.h"

#include <cmath>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "DocHandles.h"
#include "FFMpegDoc.h"
#include "MakerExtractorSupport.h"
#include "MetaData.h"
#include "QVLog.h"
#include "QVMetaData.h"

namespace {

// Opens the file at fPath with an FFMpegDoc, optionally turns its first frame into the
// intermediate preview, and copies the container's values into the metadata. The seven extensions
// share one factory. The values are reached through a reference into the reader, so copying has to
// finish before the reader is dropped, and Reconcile follows once they are set. A document is
// handed out only when these steps succeed.
constexpr int32_t kVideoModeRGB = 2;

PreviewExtractorFactory VideoFactory() {
  return []() -> CImagePreviewExtractor* { return new CImagePreviewExtractorVideo(); };
}
const PreviewExtractorRegistration kVideoAvi("avi", VideoFactory()), kVideoMov("mov", VideoFactory()),
    kVideoM4v("m4v", VideoFactory()), kVideoMpg("mpg", VideoFactory()), kVideoMpeg("mpeg", VideoFactory()),
    kVideoMp4("mp4", VideoFactory()), kVideoMts("mts", VideoFactory());

void VideoText(MetaData* metaData, void (MetaData::*set)(CFStringRef), const char* text) {
  // Null, empty or unconvertible text leaves the field as it was.
  if (!text || !*text) return;
  if (CFStringRef value = CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingASCII)) {
    (metaData->*set)(value);
    CFRelease(value);
  }
}

}  // namespace

CImagePreviewExtractorVideo::CImagePreviewExtractorVideo() { setLogPrefix("Video extractor: "); }

int CImagePreviewExtractorVideo::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  const bool frameWanted = getCustomSize();
  // Returns success with a null document, so callers must test the pointer as well as the code.
  if (!fOptions || (!frameWanted && !(fOptions->fPreviewTypes & kQVPreviewMetaDataOnly))) return 0;
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageMode(kVideoModeRGB, 8);
  MetaData* metaData = getOrCreateMetaData();
  if (!metaData) return kQVResultNotCreated;
  doc->SetMetaData(metaData);

  QVRef<FFMpegDoc> reader(new FFMpegDoc);
  FFMpegDoc::init();
  if (int err = reader->open(fPath)) return err;  // logged by the reader; the document goes
  const FFMpegVideoMetadata& video = reader->metadata();
  // While locating, the frame is not decoded, yet the metadata below is still filled.
  if (frameWanted && !isLocating()) {
    QVImageRef frame = nullptr;
    if (int err = reader->getFrame(0, &frame)) return err;
    // No frame without an error is accepted, and the document then carries metadata only.
    if (frame) {
      QVImageRef upright = nullptr;
      int err = CImageFormat::CreateOrientedImage(frame, video.orientation, kQVImageDataSourceMemory, &upright);
      // The source frame is released before the error test, so both outcomes free it.
      QVImageRelease(frame);
      if (err) {
        makernote::LogUnlessCancelled(err);
        return err;
      }
      logLine(2, "first frame %dx%d\n", QVImageGetWidth(upright), QVImageGetHeight(upright));
      doc->SetIntermediatePreview(upright);
      fIntermediateStored = true;
      QVImageRelease(upright);
    }
  }
  if (video.width > 0 && video.height > 0) {
    // The size is not swapped for the turn: a 1920x1080 stream with orientation 6 still records
    // 1920x1080.
    doc->SetImageBounds(_QVRect{0, 0, video.width, video.height});
    metaData->SetDimensions(_QVSize{video.width, video.height});
  }
  if (video.orientation != 0) {
    metaData->SetCameraOrientation(video.orientation);
    metaData->SetOrientation(video.orientation);
  }
  if (video.creationDate) metaData->SetDateTime(video.creationDate);
  if (video.duration != 0) metaData->SetDuration(video.duration);
  VideoText(metaData, &MetaData::SetMake, video.make);
  VideoText(metaData, &MetaData::SetModel, video.model);
  if (video.hasLocation) {
    // Zero values in the location text set no coordinate.
    if (video.longitudeRef != 0) {
      metaData->SetGPSLongitude(video.longitude);
      // A non-zero reference other than west is written as E; latitude below treats non-north as S
      // in the same way.
      metaData->SetGPSLongitudeRef(video.longitudeRef == kFFMpegLocationWest ? CFSTR("W") : CFSTR("E"));
    }
    if (video.latitudeRef != 0) {
      metaData->SetGPSLatitude(video.latitude);
      metaData->SetGPSLatitudeRef(video.latitudeRef == kFFMpegLocationNorth ? CFSTR("N") : CFSTR("S"));
    }
    // Below sea level is a positive altitude with reference 1.
    if (video.altitude != 0) {
      // An altitude of -12.5 is stored as 12.5 with reference 1.
      QVMetaDataSetGPSAltitude(Ref(metaData), QVUtilsFloatToRational(std::fabs(video.altitude)));
      QVMetaDataSetGPSAltitudeRef(Ref(metaData), video.altitude < 0 ? 1 : 0);
    }
  }
  reader = QVRef<FFMpegDoc>();
  if (int err = metaData->Reconcile()) {
    makernote::LogUnlessCancelled(err);
    return err;
  }
  *outDoc = doc.Detach();
  return 0;
}
