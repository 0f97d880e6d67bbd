// Reading documents through the image-format C interface: a file (with the raw engine's
// fail-over), a stream, and images from data in memory.
#include <CoreFoundation/CFString.h>

#include "MetaData.h"
#include "QVDoc.h"
#include "QVFileMgr.h"
#include "QVGuard.h"
#include "QVImageFormatCalls.h"
#include "QVLog.h"
#include "QVSmartRSRC.h"

// Creates a reader, gives it progress and options, opens it, makes the document and closes it, for
// files and for streams. The file read has a second chance: when the raw engine declines, the
// function here tries a fixed other reader with the same options. Images from memory go through
// the stream read, and the smart resource lookup goes through the file read. Each public call
// clears its output first and hands out a reference that the caller must release.
int ImageFormatReadWithSecondReader(CFURLRef url, QVProgressRef progress, CImageFormatOptions* options,
                                    CImageDoc** outDoc) {
  CFStringRef ext = QVFileMgrGetNormalizedExtCopy(url);
  const bool dng = ext && CFStringCompare(ext, CFSTR("dng"), 0) == kCFCompareEqualTo;
  if (ext) CFRelease(ext);
  ImageFormatChoice choice;
  // The kind is fixed by the extension and goes straight to the factory, so the implementation set
  // in the options has no say and the engine that declined is not chosen again.
  choice.kind = dng ? ImageFormatKind::DNG : ImageFormatKind::LibRaw;
  choice.implementation = dng ? kQVImageFormatImplementationDNG : kQVImageFormatImplementationLibRaw;
  QVRef<CImageFormat> second(ImageFormatFactory::Make(choice));
  if (!second) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  second->SetFilePath(url);
  int err = ImageFormatCall([&] { return second->Open(url, CFSTR("r")); });
  // Returned without logging; both callers log it unless it is a cancel.
  if (err) return err;
  second->SetProgress(progress);
  second->SetOptions(options);
  err = ImageFormatCall([&] { return second->CreateDoc(outDoc); });
  ImageFormatCall([&] { return second->Close(); });
  // Noted only on success, so the options name the reader that really made the document.
  if (!err && options) options->fImplementation = choice.implementation;
  return err;
}

namespace {

// Options for a reader when the caller gave none: defaults, so readers always have some.
QVRef<CImageFormatOptions> OptionsOrDefault(QVImageFormatOptionsRef options) {
  // Retained, so that the holder's release at the end leaves the caller's own reference alone.
  if (options) return QVRef<CImageFormatOptions>::Retain(OptionsOf(options));
  return QVRef<CImageFormatOptions>(new CImageFormatOptions);
}
}  // namespace

int QVImageFormatCreateDocFromFile(CFURLRef url, QVProgressRef progress, QVImageFormatOptionsRef options,
                                   QVDocRef* outDoc) {
  QV_REQUIRE_ARG(outDoc, kQVResultBadParam);
  *outDoc = nullptr;
  QV_REQUIRE_ARG(url, kQVResultBadParam);
  return QVGuard([&]() -> int {
    QVRef<CImageFormatOptions> opts = OptionsOrDefault(options);
    QVImageFormatImplementation impl = opts->fImplementation;
    QVRef<CImageFormat> reader(CImageFormat::CreateFromFile(url, &impl, opts.get()));
    // Written back before the check below, so the options show the choice even when no reader
    // could be made.
    opts->fImplementation = impl;
    if (!reader) {
      QV_LOG_EVENT(kQVResultInvalidRequest);
      return kQVResultInvalidRequest;
    }
    reader->SetProgress(progress);
    reader->SetOptions(opts.get());
    reader->TakeRowSink(opts.get());
    if (progress) {
      // From here on the code has no return before the matching end call, so an error also closes
      // the progress.
      QVProgressDoProgress(progress, kQVProgressBegin);
      QVProgressSetRefcon(progress, reader->GetType());
    }
    ImageFormatReadingScope reading(url);
    CImageDoc* doc = nullptr;
    int err = ImageFormatCall([&] { return reader->Open(url, CFSTR("r")); });
    if (!err) {
      err = ImageFormatCall([&] { return reader->CreateDoc(&doc); });
      ImageFormatCall([&] { return reader->Close(); });
      // Only a decline from CreateDoc leads here; one from Open is reported as an error. The first
      // reader is already closed, and whatever it made is dropped before the second one fills doc.
      if (err == kQVDocErrRawEngineDeclines) {
        if (doc) doc->Release();
        doc = nullptr;
        err = ImageFormatReadWithSecondReader(url, progress, opts.get(), &doc);
      }
      if (!err && doc) {
        doc->SetPath(url);
        *outDoc = DocRef(doc);
        // The caller now owns the reference. Without this line the release below would take it
        // away again.
        doc = nullptr;
      } else if (!err) {
        // A reader that reports success but gives no document counts as a failure, so 0 from this
        // function means that outDoc is set.
        err = kQVResultInvalidRequest;
        QV_LOG_EVENT(err);
      } else if (err != kQVResultCancelled) {
        QV_LOG_EVENT(err);
      }
    }
    if (progress) QVProgressDoProgress(progress, kQVProgressEnd);
    if (doc) doc->Release();
    return err;
  });
}

int QVImageFormatCreateDocFromStream(QVStreamRef stream, QVImageFormatType type, QVProgressRef progress,
                                     QVImageFormatOptionsRef options, QVDocRef* outDoc) {
  QV_REQUIRE_ARG(outDoc, kQVResultBadParam);
  *outDoc = nullptr;
  QV_REQUIRE_ARG(stream, kQVResultBadParam);
  return QVGuard([&]() -> int {
    QVRef<CImageFormatOptions> opts = OptionsOrDefault(options);
    // The implementation is taken from the options but not written back.
    QVImageFormatImplementation impl = opts->fImplementation;
    // A stream has no path to judge by, so the type must come from the caller. There is no second
    // reader here either: a decline is returned like other errors.
    QVRef<CImageFormat> reader(CImageFormat::CreateFromType(type, &impl, opts.get()));
    int err = kQVResultOK;
    CImageDoc* doc = nullptr;
    if (!reader) {
      err = kQVResultInvalidRequest;
      QV_LOG_EVENT(err);
    } else {
      reader->SetProgress(progress);
      reader->SetOptions(opts.get());
      reader->TakeRowSink(opts.get());
      if (progress) {
        QVProgressDoProgress(progress, kQVProgressBegin);
        QVProgressSetRefcon(progress, reader->GetType());
      }
      err = ImageFormatCall([&] { return reader->Open(stream); });
      if (!err) {
        err = ImageFormatCall([&] { return reader->CreateDoc(&doc); });
        ImageFormatCall([&] { return reader->Close(); });
      }
      // As in the file read, success without a document becomes an error.
      if (!err && !doc) err = kQVResultInvalidRequest;
      if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
    }
    if (progress) QVProgressDoProgress(progress, kQVProgressEnd);
    if (!err) {
      *outDoc = DocRef(doc);
      // Cleared after the hand-over, so that the release below touches only a document that was
      // not given out.
      doc = nullptr;
    }
    if (doc) doc->Release();
    return err;
  });
}

namespace {
// Reads data of a type as a document and lends one of its images through pick.
template <class Pick>
int ImageFromData(CFDataRef data, QVImageFormatType type, QVProgressRef progress, QVImageFormatOptionsRef options,
                  QVImageRef* outImage, Pick pick) {
  QVStreamRef stream = QVStreamCreateForData(data);
  if (!stream) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  int err = QVStreamOpen(stream);
  QVDocRef doc = nullptr;
  // If the stream did not open this is skipped, doc stays null and the cleanup at the end still
  // runs.
  if (!err) err = QVImageFormatCreateDocFromStream(stream, type, progress, options, &doc);
  if (!err) {
    // The picked image belongs to the document, so it is retained before the document is released
    // below.
    QVImageRef image = pick(DocOf(doc));
    if (image) {
      *outImage = QVImageRetain(image);
    } else {
      err = kQVResultInvalidRequest;
      QV_LOG_EVENT(err);
    }
  }
  if (doc) DocOf(doc)->Release();
  QVStreamClose(stream);
  QVStreamRelease(stream);
  return err;
}

QVImageRef FirstLayerImage(CImageDoc* doc) {
  CImageLayer* layer = doc->GetLayerAtIndex(0);
  // Null for a document without layers, which ImageFromData turns into an error.
  return layer ? layer->GetImage() : nullptr;
}
}  // namespace

int QVImageFormatCreateImageFromData(CFDataRef data, QVImageFormatType type, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(data, kQVResultBadParam);
  // The null options make the stream read use defaults.
  return QVGuard([&] { return ImageFromData(data, type, nullptr, nullptr, outImage, FirstLayerImage); });
}

int QVImageFormatCreateImageFromJPEGData(CFDataRef data, _QVSize requestedSize, QVProgressRef progress,
                                         QVImageRef* outImage) {
  if (outImage) *outImage = nullptr;
  if (!data || !outImage) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  return QVGuard([&] {
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    options->fAddTransparency = 1;
    options->fRequestedPreviewSize = requestedSize;
    // The composite comes first; the first layer is used only when there is none.
    return ImageFromData(data, kQVImageFormatJPEG, progress, OptionsRef(options.get()), outImage, [](CImageDoc* doc) {
      return doc->GetCompositeImage() ? doc->GetCompositeImage() : FirstLayerImage(doc);
    });
  });
}

QVSmartRSRCRef QVImageFormatGetSmartRSRCCopy(CFURLRef url) {
  if (!url) return nullptr;
  const QVImageFormatType type = QVImageFormatGetTypeFromPath(url);
  // Only the two Photoshop types can go on, and a directory with such a name is refused before a
  // reader is made.
  if ((type != kQVImageFormatPSD && type != kQVImageFormatPSB) || QVFileMgrIsDir(url)) return nullptr;
  return QVGuardValue<QVSmartRSRCRef>(nullptr, [&]() -> QVSmartRSRCRef {
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    // The resource is part of the metadata, so no pixels are asked for.
    options->fMetaDataOnly = 1;
    QVDocRef doc = nullptr;
    if (QVImageFormatCreateDocFromFile(url, nullptr, OptionsRef(options.get()), &doc) || !doc) return nullptr;
    QVRef<CImageDoc> held(DocOf(doc));
    MetaData* meta = held->GetMetaData();
    QVSmartRSRCRef resource = meta ? meta->GetSmartRSRC() : nullptr;
    // The document is released when held goes out of scope, so the resource needs its own
    // reference, which the caller then owns.
    if (resource) QVSmartRSRCRetain(resource);
    return resource;
  });
}
