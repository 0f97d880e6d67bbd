// The date record of byte streams: format number, seven 32-bit fields, the extra value and
// its flag, 36 bytes in the stream's byte order.
#include "QVDate.h"

#include "QVGuard.h"
#include "QVLog.h"
#include "QVStream.h"

namespace {
constexpr uint64_t kDateRecordBytes = 36;
constexpr int32_t kDateRecordFormat = 1;
}  // namespace

extern "C" {

int QVStreamWriteDate(QVStreamRef stream, QVDateRef date) {
  QV_REQUIRE_ARG(stream && date, kQVResultBadParam);
  QVDateComponents c;
  int result = QVDateGetComponents(date, &c);
  if (result != 0) return result;
  // Every value is attempted; the results are combined.
  result |= QVStreamWriteInt32(stream, kDateRecordFormat);
  result |= QVStreamWriteInt32(stream, c.year);
  result |= QVStreamWriteInt32(stream, c.month);
  result |= QVStreamWriteInt32(stream, c.day);
  result |= QVStreamWriteInt32(stream, c.hour);
  result |= QVStreamWriteInt32(stream, c.minute);
  result |= QVStreamWriteInt32(stream, c.second);
  result |= QVStreamWriteInt32(stream, c.carried);
  result |= QVStreamWriteInt16(stream, c.extraValue);
  result |= QVStreamWriteUInt16(stream, c.extraValueSet);
  QV_LOG_EVENT(result);
  return result;
}

int QVStreamReadDateCopy(QVStreamRef stream, QVDateRef* outDate) {
  QV_REQUIRE_ARG(stream && outDate, kQVResultBadParam);
  *outDate = nullptr;
  // A record cut short by the end of a file or memory stream is refused before anything is
  // read, so the stream is not left part way into it. Sockets (no position) wait for every
  // byte.
  uint64_t pos = 0, length = 0;
  if (QVStreamGetPos2(stream, &pos) == 0 && QVStreamGetLength2(stream, &length) == 0 &&
      (pos > length || length - pos < kDateRecordBytes)) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  int32_t format = 0;
  QVDateComponents c{};
  uint16_t flag = 0;
  int result = QVStreamReadInt32(stream, &format);
  result |= QVStreamReadInt32(stream, &c.year);
  result |= QVStreamReadInt32(stream, &c.month);
  result |= QVStreamReadInt32(stream, &c.day);
  result |= QVStreamReadInt32(stream, &c.hour);
  result |= QVStreamReadInt32(stream, &c.minute);
  result |= QVStreamReadInt32(stream, &c.second);
  result |= QVStreamReadInt32(stream, &c.carried);
  result |= QVStreamReadInt16(stream, &c.extraValue);
  result |= QVStreamReadUInt16(stream, &flag);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  c.extraValueSet = flag != 0;
  return QVDateCreate(&c, outDate);
}

}  // extern "C"
