// Photo settings of a smart photo: fields, copies and the stream block.
#include "ImageDocPhotoSettings.h"

#include "CFSlot.h"
#include "QVLog.h"

namespace {
constexpr uint16_t kBlockVersion = 1;

// Logs the code and hands it back unchanged, so that callers can log and return in one statement.
int LoggedSettingsFailure(int err) {
  QV_LOG_EVENT(err);
  return err;
}
}  // namespace

// CFRelease must not be given null, and a field that was never set is null.
ImageDocPhotoSettings::~ImageDocPhotoSettings() {
  if (fData) CFRelease(fData);
  if (fVersion) CFRelease(fVersion);
  if (fDate) QVDateRelease(fDate);
}

void ImageDocPhotoSettings::setData(CFDataRef data) { ReplaceCF(&fData, data); }
void ImageDocPhotoSettings::setVersion(CFStringRef version) { ReplaceCF(&fVersion, version); }

void ImageDocPhotoSettings::setModificationDate(QVDateRef date) {
  // The new date is retained before the old one is released, so setting the date already held
  // cannot free it in between. Null clears the field.
  if (date) QVDateRetain(date);
  if (fDate) QVDateRelease(fDate);
  fDate = date;
}

// The order is block version, version string, date, data length, data bytes; read() takes them in
// the same order, so a change here needs the same change there.
int ImageDocPhotoSettings::write(QVStreamRef stream) const {
  int err = QVStreamWriteUInt16(stream, kBlockVersion);
  if (err) return LoggedSettingsFailure(err);
  // A record without a version string writes a zero count.
  err = fVersion ? QVStreamWriteUnicodeStringWithLen(stream, fVersion) : QVStreamWriteUInt32(stream, 0);
  if (err) return LoggedSettingsFailure(err);
  err = QVStreamWriteDate(stream, fDate);
  if (err) return LoggedSettingsFailure(err);
  // Missing data and empty data both write a length of 0 and no bytes.
  int64_t length = fData ? CFDataGetLength(fData) : 0;
  err = QVStreamWriteInt64(stream, length);
  if (!err && length > 0) err = QVStreamWrite(stream, CFDataGetBytePtr(fData), static_cast<uint64_t>(length));
  return err ? LoggedSettingsFailure(err) : 0;
}

int ImageDocPhotoSettings::read(QVStreamRef stream) {
  uint16_t blockVersion = 0;
  int err = QVStreamReadUInt16(stream, &blockVersion);  // read, not checked
  if (err) return LoggedSettingsFailure(err);
  CFStringRef version = nullptr;
  err = QVStreamReadUnicodeStringWithLenCopy(stream, &version);
  if (err) return LoggedSettingsFailure(err);
  QVDateRef date = nullptr;
  err = QVStreamReadDateCopy(stream, &date);
  if (err) {
    if (version) CFRelease(version);
    return LoggedSettingsFailure(err);
  }
  setModificationDate(date);
  // The setter took its own reference, so the one from the read is given up here.
  QVDateRelease(date);
  int64_t length = 0;
  err = QVStreamReadInt64(stream, &length);
  // With 120 bytes in the stream and the position at 40, a length of 100 is refused because only
  // 80 are left. Negative lengths are caught before the cast, which would turn them into huge
  // values.
  uint64_t pos = 0, total = 0;
  // The length is checked against what the stream holds before anything is allocated.
  if (!err && (length < 0 || (QVStreamGetPos(stream, &pos) == 0 && QVStreamGetLength(stream, &total) == 0 &&
                              static_cast<uint64_t>(length) > total - pos)))
    err = kQVResultInconsistent;
  CFMutableDataRef data = nullptr;
  if (!err) err = QVStreamReadDataCopy(stream, static_cast<uint64_t>(length), &data);
  // Reached by a failed length read, a refused length or a failed data read, so either object may
  // still be null.
  if (err) {
    if (version) CFRelease(version);
    if (data) CFRelease(data);
    return LoggedSettingsFailure(err);
  }
  // Version and data are replaced only after the last read has succeeded; the local references are
  // then released.
  setVersion(version);
  setData(data);
  if (version) CFRelease(version);
  if (data) CFRelease(data);
  return 0;
}

// The bool argument has no effect. The caller owns the new object, which shares the date by
// holding its own reference.
ImageDocPhotoSettings* ImageDocPhotoSettings::createCopy(bool) const {
  auto* copy = new ImageDocPhotoSettings();
  copy->setData(fData);
  copy->setVersion(fVersion);
  copy->setModificationDate(fDate);
  return copy;
}
