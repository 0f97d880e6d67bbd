// Rewriting a JPEG file's metadata through the marker parser and a temporary file.
#include "QVMetaDataJpeg.h"

#include "CImageFormatTempFile.h"
#include "DocHandles.h"
#include "DocResultCodes.h"
#include "JpegMarkerParser.h"
#include "MetaData.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {

// An opened file stream, closed and released with this object.
struct FileStream {
  FileStream(CFURLRef url, CFStringRef mode) : ref(QVStreamCreateForFile(url, mode)) {
    rc = ref ? QVStreamOpen(ref) : kQVResultNoMemory;
  }
  ~FileStream() {
    if (ref) {
      QVStreamClose(ref);
      QVStreamRelease(ref);
    }
  }
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  QVStreamRef ref;
  int rc;
};

}  // namespace

int QVMetaDataWriteJpeg(CFURLRef url, QVMetaDataRef metaData) {
  if (!url) return Logged(kQVDocErrNoReaderOrDocument);
  QV_REQUIRE_ARG(metaData, kQVResultBadParam);
  return QVGuard([&]() -> int {
    FileStream source(url, CFSTR("r"));
    if (source.rc != 0) return Logged(source.rc);
    QVRef<QVJpegParser> parser(new QVJpegParser());
    if (int rc = parser->read(source.ref)) return Logged(rc);
    if (MetaData* found = parser->getMetaData()) {
      if (int rc = found->Merge(Of(metaData))) return Logged(rc);
    } else {
      parser->setMetaData(Of(metaData));
    }

    // The old file stays until the new one is complete on the disk.
    CImageFormatTempFile temp;
    if (int rc = temp.Create(url)) return rc;
    int rc = 0;
    {
      FileStream target(temp.GetURL(), CFSTR("w"));
      rc = target.rc;
      if (rc == 0) rc = parser->write(target.ref);
    }
    if (rc == 0) rc = temp.Commit();
    return Logged(rc);
  });
}
