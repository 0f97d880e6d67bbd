// A standard stream buffer over the rows of an image.
#include "StreamBufQVImage.h"

#include "QVLog.h"

// Presents the rows of an image to std::streambuf callers, with a running byte total as the
// cursor. A transfer divides the total by the packed row size to find its row, passes that row to
// or from the image and moves the total on when it succeeds. The row size depends on the channel
// range, so initialize stores the range before it sets the image.
StreamBufQVImage::StreamBufQVImage(bool write, QVImageRef image, int32_t firstChannel, int32_t lastChannel,
                                   QVProgressRef progress) {
  initialize(write, image, firstChannel, lastChannel, progress);
}

StreamBufQVImage::~StreamBufQVImage() {
  if (fImage) QVImageRelease(fImage);
  if (fProgress) QVProgressRelease(fProgress);
}

void StreamBufQVImage::initialize(bool write, QVImageRef image, int32_t firstChannel, int32_t lastChannel,
                                  QVProgressRef progress) {
  fWrite = write;
  fFirstChannel = firstChannel;
  fLastChannel = lastChannel;
  fTotal = 0;
  setImage(image);
  setProgress(progress);
}

int32_t StreamBufQVImage::ChannelCount() const {
  if (!fImage) return 0;
  // A negative last channel means up to the last plane: 4 planes from channel 1 give 3 - 1 + 1 = 3
  // channels. An inverted range counts as none, which makes the row size 0 and stops transfers.
  int32_t last = fLastChannel < 0 ? QVImageGetNumPlanes(fImage) - 1 : fLastChannel;
  return last >= fFirstChannel ? last - fFirstChannel + 1 : 0;
}

void StreamBufQVImage::setImage(QVImageRef image) {
  // Retaining first keeps the object alive when the same one is set again.
  if (image) QVImageRetain(image);
  if (fImage) QVImageRelease(fImage);
  fImage = image;
  fRowSize = fImage ? int64_t(QVImageGetWidth(fImage)) * ChannelCount() * QVImageGetPlaneBytes(fImage) : 0;
}

void StreamBufQVImage::setProgress(QVProgressRef progress) {
  if (progress) QVProgressRetain(progress);
  if (fProgress) QVProgressRelease(fProgress);
  fProgress = progress;
}

int32_t StreamBufQVImage::CurrentRow() const {
  if (!fImage || fRowSize <= 0) return -1;
  // With rows of 600 bytes, a total of 1200 is row 2; in an image of 2 rows that is past the end.
  int64_t row = fTotal / fRowSize;
  return row < QVImageGetHeight(fImage) ? int32_t(row) : -1;
}

int StreamBufQVImage::TransferRow(int32_t row, const char* in, char* out) {
  _QVRect bounds = QVImageGetBounds(fImage);
  _QVRect rect = {bounds.x, bounds.y + row, bounds.width, 1};
  int32_t last = fFirstChannel + ChannelCount() - 1;
  return in ? QVImageWrite(fImage, rect, fFirstChannel, last, in, 0)
            : QVImageRead(fImage, rect, fFirstChannel, last, out, 0);
}

std::streamsize StreamBufQVImage::xsputn(const char* bytes, std::streamsize count) {
  int32_t row = CurrentRow();
  // One row of the channels is taken from the bytes, packed; a short count is not a row.
  if (!fWrite || row < 0 || count < fRowSize) return 0;
  if (TransferRow(row, bytes, nullptr) != 0) return 0;
  fTotal += count;
  return count;
}

std::streamsize StreamBufQVImage::xsgetn(char* bytes, std::streamsize count) {
  int32_t row = CurrentRow();
  if (fWrite || row < 0) return 0;
  if (count != fRowSize) {
    QVLog(CFSTR("StreamBufQVImage: should not be here (read of %lld bytes, rows are %lld).\n"),
          static_cast<long long>(count), static_cast<long long>(fRowSize));
    return 0;
  }
  if (TransferRow(row, nullptr, bytes) != 0) return 0;
  fTotal += count;
  return count;
}
