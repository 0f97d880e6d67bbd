// zlib streams over byte streams: deflate at level 1 (of bytes in one piece or handed in
// pieces) into 64 KiB pieces written to the output; inflate from 16 KiB pieces read from the input.
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "QVGuard.h"
#include "QVLog.h"
#include "QVStream.h"
#include "QVUtilsValues.h"

namespace {

constexpr size_t kOutPiece = 65536;
constexpr uint64_t kInPiece = 16384;
constexpr size_t kMaxZlibChunk = size_t(1) << 30;  // zlib counts in unsigned int

int Fail(int code, int line) {
  QVLogEvent(code, __FILE__, line);
  return code;
}

}  // namespace

extern "C" {

int QVUtilsLZWCompressPieces(QVUtilsLZWPieceCallback next, void* refCon, QVStreamRef output) {
  if (!next || !output) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&]() -> int {
    z_stream zs{};
    if (deflateInit(&zs, 1) != Z_OK) return Fail(-1, __LINE__);
    std::vector<Bytef> out(kOutPiece);
    const Bytef* in = nullptr;
    size_t left = 0;
    bool ended = false;
    int rc;
    do {
      if (zs.avail_in == 0 && left == 0 && !ended) {
        const void* bytes = nullptr;
        if (int stop = next(refCon, &bytes, &left)) {
          deflateEnd(&zs);
          return stop;
        }
        if (left > 0 && !bytes) {
          deflateEnd(&zs);
          return Fail(kQVResultBadParam, __LINE__);
        }
        in = static_cast<const Bytef*>(bytes);
        ended = left == 0;
      }
      if (zs.avail_in == 0 && left > 0) {
        const size_t piece = std::min(left, kMaxZlibChunk);
        zs.next_in = const_cast<Bytef*>(in);
        zs.avail_in = uInt(piece);
        in += piece;
        left -= piece;
      }
      const int flush = (ended && zs.avail_in == 0) ? Z_FINISH : Z_NO_FLUSH;
      zs.next_out = out.data();
      zs.avail_out = uInt(out.size());
      rc = deflate(&zs, flush);
      if (rc != Z_OK && rc != Z_BUF_ERROR && rc != Z_STREAM_END) {
        deflateEnd(&zs);
        return Fail(-1, __LINE__);
      }
      const size_t have = out.size() - zs.avail_out;
      if (have) {
        if (int w = QVStreamWrite(output, out.data(), have)) {
          deflateEnd(&zs);
          return Fail(w, __LINE__);
        }
      }
    } while (rc != Z_STREAM_END);
    deflateEnd(&zs);
    return 0;
  });
}

int QVUtilsLZWCompress(const void* bytes, size_t length, QVStreamRef output) {
  if ((!bytes && length) || !output) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // One piece, then the end.
  struct Whole {
    const void* bytes;
    size_t length;
    bool given;
  } whole{bytes, length, false};
  return QVUtilsLZWCompressPieces(
      [](void* refCon, const void** outBytes, size_t* outLength) -> int {
        auto* w = static_cast<Whole*>(refCon);
        *outBytes = w->given ? nullptr : w->bytes;
        *outLength = w->given ? 0 : w->length;
        w->given = true;
        return 0;
      },
      &whole, output);
}

int QVUtilsLZWDecompress(QVStreamRef input, uint64_t compressedLength, void* destination, size_t destinationSize) {
  if (!input || (!destination && destinationSize)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&]() -> int {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return Fail(-1, __LINE__);
    std::vector<Bytef> in(kInPiece);
    Bytef* out = static_cast<Bytef*>(destination);
    size_t outLeft = destinationSize;
    uint64_t inLeft = compressedLength;
    Bytef none = 0;  // inflate refuses a null output pointer even when it has nothing to write
    zs.next_out = out ? out : &none;
    zs.avail_out = 0;
    for (;;) {
      if (zs.avail_in == 0 && inLeft > 0) {
        uint64_t got = 0;
        if (int r = QVStreamRead(input, in.data(), std::min(inLeft, kInPiece), &got)) {
          inflateEnd(&zs);
          return Fail(r, __LINE__);
        }
        if (got == 0) {  // the stream ended before the compressed length
          inflateEnd(&zs);
          return Fail(-1, __LINE__);
        }
        inLeft -= got;
        zs.next_in = in.data();
        zs.avail_in = uInt(got);
      }
      if (zs.avail_out == 0 && outLeft > 0) {
        const size_t piece = std::min(outLeft, kMaxZlibChunk);
        zs.next_out = out;
        zs.avail_out = uInt(piece);
        out += piece;
        outLeft -= piece;
      }
      const int flush = inLeft > 0 ? Z_PARTIAL_FLUSH : Z_FINISH;
      const int rc = inflate(&zs, flush);
      if (rc == Z_STREAM_END) {
        inflateEnd(&zs);
        return 0;
      }
      // Z_OK means progress; anything else (damaged data, a destination too small,
      // input that ends before the zlib stream does) is a failure.
      if (rc != Z_OK) {
        inflateEnd(&zs);
        return Fail(-1, __LINE__);
      }
    }
  });
}

}  // extern "C"
