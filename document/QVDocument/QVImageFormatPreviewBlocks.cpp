// The preview blocks of a raw file through the C interface: the extraction run in its
// locating form, its list copied out.
#include "QVImageFormatPreviewBlocks.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "CImagePreviewExtractor.h"
#include "QVGuard.h"
#include "QVLog.h"

// Runs the preview extractor so that it fills a list of candidates, then copies that list into one
// C array for the caller. Both outputs are cleared before the arguments are checked, so a refused
// call leaves null and zero behind. The array comes from calloc and goes back through the free
// function at the end.
int QVImageFormatLocatePreviews(CFURLRef url, QVPreviewBlock** outBlocks, size_t* outCount) {
  if (outBlocks) *outBlocks = nullptr;
  if (outCount) *outCount = 0;
  if (!url || !outBlocks || !outCount) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] {
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    options->fPreviewTypes = kQVPreviewAny | kQVPreviewNoSidecar;
    std::vector<PreviewCandidate> found;
    int result = locatePreviews(url, options.get(), &found);
    // The extractor's code is passed on either way: blocks found before an error are still handed
    // out together with that error.
    if (found.empty()) return result;
    auto* blocks = static_cast<QVPreviewBlock*>(std::calloc(found.size(), sizeof(QVPreviewBlock)));
    if (!blocks) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return int(kQVResultNotCreated);
    }
    for (size_t i = 0; i < found.size(); ++i) {
      // One byte less than the field is copied; calloc has zeroed the last one, so a cut name
      // still ends in a null.
      std::strncpy(blocks[i].directory, found[i].directory.c_str(), sizeof blocks[i].directory - 1);
      blocks[i].tag = found[i].tag;
      blocks[i].offset = found[i].offset;
      blocks[i].length = found[i].length;
      blocks[i].jpeg = found[i].jpeg;
    }
    *outBlocks = blocks;
    *outCount = found.size();
    return result;
  });
}

void QVImageFormatFreePreviewBlocks(QVPreviewBlock* blocks) { std::free(blocks); }
