// Tagged-block framing: writing with the two padding rules, reading a run of blocks.
#include "PSDTaggedBlock.h"

#include <algorithm>

#include "PSDSupport.h"
#include "QVLog.h"

namespace {

// Frames data as blocks of signature, key, length and data, and walks runs of them. The length is
// unknown until the data is out, so a begin step leaves a zero placeholder, the caller writes the
// data, and an end step patches the length through PatchLength and pads. The end step measures
// from the stream's position, which must then be the end of the data. For reading, ReadTagBlocks
// loops over ReadTagBlock, which hands the data to a callback, and realigns with ValidateTagBlock
// between blocks.
constexpr uint32_t kSig8BIM = PSDKey("8BIM");
constexpr uint32_t kSig8B64 = PSDKey("8B64");

bool IsSignature(uint32_t value) { return value == kSig8BIM || value == kSig8B64; }

// Back-patches the length field at lengthPos (width bytes) with the data written after it,
// adding one counted zero byte for odd data; answers the data length.
int PatchLength(QVStreamRef stream, uint64_t lengthPos, int32_t width, uint64_t* outLength) {
  uint64_t end = 0;
  int err = QVStreamGetPos(stream, &end);
  if (err) return err;
  // A stream standing before the end of its own length field would make the subtraction below
  // wrap.
  if (end < lengthPos + width) return kQVResultInconsistent;
  uint64_t length = end - lengthPos - width;
  if (length & 1) {
    if ((err = QVStreamWritePad(stream, 1))) return err;
    ++length;
  }
  // UpdatePSDValue returns to the end of the data, so the callers can write their padding straight
  // after this.
  err = width == 8 ? UpdatePSDValue(stream, 2, lengthPos, length) : UpdatePSDValue(stream, 1, lengthPos, length);
  *outLength = length;
  return err;
}

}  // namespace

bool PSDTagHasLongLength(uint32_t key) {
  // The keys that carry large data in version 2 files. Besides the layer, mask and alpha keys,
  // linked files and filter data ("lnk2", "FEid", "FXid", "PxSD") and the 32-bit keys keep an
  // 8-byte length there too; reading them with 4 would lose the block run.
  static constexpr uint32_t kKeys[] = {PSDKey("LMsk"), PSDKey("Lr16"), PSDKey("Layr"), PSDKey("Mt16"), PSDKey("Mtrn"),
                                       PSDKey("Alph"), PSDKey("FMsk"), PSDKey("cinf"), PSDKey("Lr32"), PSDKey("Mt32"),
                                       PSDKey("lnk2"), PSDKey("FEid"), PSDKey("FXid"), PSDKey("PxSD")};
  return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

PSDTagBlock::PSDTagBlock(QVStreamRef stream, uint32_t key) : fStream(stream), fKey(key) {
  if (fStream) QVStreamRetain(fStream);
}

// The destructor gives back the reference taken in the constructor but does not finish the block;
// without a call to End the length in the file stays 0.
PSDTagBlock::~PSDTagBlock() {
  if (fStream) QVStreamRelease(fStream);
}

int PSDTagBlock::Begin(bool padTo4) {
  if (!fStream) return kQVResultBadParam;
  fPad = padTo4;
  int err = QVStreamWriteUInt32(fStream, kSig8BIM);
  err |= QVStreamWriteUInt32(fStream, fKey);
  // The position is taken between the key and the placeholder, because End patches exactly there.
  err |= QVStreamGetPos(fStream, &fLengthPos);
  err |= QVStreamWriteUInt32(fStream, 0);
  fBegun = err == 0;
  return err;
}

int PSDTagBlock::End() {
  // After a failed Begin, or on a second call, there is no open block and End answers 0 without
  // writing.
  if (!fBegun) return 0;
  fBegun = false;
  uint64_t length = 0;
  int err = PatchLength(fStream, fLengthPos, 4, &length);
  // The length is even by now, so this adds 0 or 2 bytes: 5 data bytes are counted as 6 and then
  // followed by 2 uncounted ones.
  if (err == 0 && fPad && (length % 4)) err = QVStreamWritePad(fStream, 4 - length % 4);
  return err;
}

// The caller holds the length position and must pass the same version to EndTagBlockLayer, as it
// sets the width of the field. In version 2 the key has to be one PSDTagHasLongLength knows, or
// ReadTagBlock would take the 8-byte length for a 4-byte one.
int BeginTagBlockLayer(QVStreamRef stream, int32_t version, uint32_t key, uint64_t* outLengthPos) {
  int err = QVStreamWriteUInt32(stream, kSig8BIM);
  err |= QVStreamWriteUInt32(stream, key);
  err |= QVStreamGetPos(stream, outLengthPos);
  err |= WritePSDValue(stream, version, 0);
  return err;
}

int EndTagBlockLayer(QVStreamRef stream, int32_t version, uint64_t lengthPos) {
  uint64_t length = 0;
  int err = PatchLength(stream, lengthPos, GetPSDValueLength(version), &length);
  if (err == 0 && (length % 4)) err = QVStreamWritePad(stream, 4 - length % 4);
  return err;
}

int WriteUnicodeStringTag(QVStreamRef stream, CFStringRef string) {
  PSDTagBlock block(stream, PSDKey("luni"));
  int err = block.Begin(false);
  if (err == 0) err = WriteUnicodeString(stream, string);
  // The block is closed even when the string failed, but the string's error is answered first.
  int endErr = block.End();
  return err ? err : endErr;
}

int ReadTagBlock(QVStreamRef stream, int32_t version, uint64_t end, const PSDTagCallback& callback,
                 uint64_t* consumed) {
  uint32_t signature = 0, key = 0;
  int err = QVStreamReadUInt32(stream, &signature);
  if (err) return err;
  if (!IsSignature(signature)) return kQVResultGeneric;
  if ((err = QVStreamReadUInt32(stream, &key))) return err;
  // The width depends on version and key together, making the header 16 bytes or 12; the count
  // added to *consumed follows the same choice.
  bool longLength = version == 2 && PSDTagHasLongLength(key);
  uint64_t length = 0;
  if ((err = longLength ? ReadPSDValue(stream, 2, &length) : ReadPSDValue(stream, 1, &length))) return err;
  uint64_t dataPos = 0;
  if ((err = QVStreamGetPos(stream, &dataPos))) return err;
  if (dataPos > end || length > end - dataPos) return PSD_LAYOUT_ERROR;  // the data runs past the run
  if (callback && (err = callback(stream, key, length))) return err;
  if ((err = QVStreamSetPos(stream, dataPos + length))) return err;
  uint64_t pad = (4 - length % 4) % 4;
  // The last block of a run may lack its padding, so the skip is cut at the end of the run.
  pad = std::min(pad, end - dataPos - length);
  if (pad && (err = QVStreamSkip(stream, pad))) return err;
  *consumed += (longLength ? 16 : 12) + length + pad;
  return 0;
}

int ValidateTagBlock(QVStreamRef stream, uint64_t* steppedBack) {
  *steppedBack = 0;
  uint64_t pos = 0;
  int err = QVStreamGetPos(stream, &pos);
  if (err) return err;
  // ReadTagBlock skips padding that a writer may have left out. After 6 data bytes without padding
  // it stands 2 bytes too far, and the signature turns up at back = 2. Padding is at most 3 bytes,
  // hence the limit; the current position is tried first.
  for (uint64_t back = 0; back <= 3 && back <= pos; ++back) {
    uint32_t signature = 0;
    if (QVStreamSetPos(stream, pos - back) == 0 && QVStreamReadUInt32(stream, &signature) == 0 &&
        IsSignature(signature)) {
      *steppedBack = back;
      return QVStreamSetPos(stream, pos - back);
    }
  }
  return QVStreamSetPos(stream, pos);
}

int ReadTagBlocks(QVStreamRef stream, int32_t version, const PSDTagCallback& callback, uint64_t total) {
  uint64_t start = 0;
  int err = QVStreamGetPos(stream, &start);
  if (err) return err;
  uint64_t end = start + total;
  uint64_t consumed = 0;
  bool first = true;
  while (err == 0 && consumed < total) {
    // Before the first block no padding has been skipped, and stepping back would leave the run.
    if (!first) {
      uint64_t back = 0;
      if ((err = ValidateTagBlock(stream, &back))) break;
      // Bytes stepped over again are taken off the count, which keeps it in line with the stream's
      // position.
      consumed -= std::min(consumed, back);
    }
    first = false;
    if (total - consumed < 12) break;  // too short for a block header: trailing padding
    err = ReadTagBlock(stream, version, end, callback, &consumed);
  }
  // The stream is moved to the end of the run even after an error, so what follows the run can
  // still be reached; the first error is answered.
  int back = QVStreamSetPos(stream, end);
  return err ? err : back;
}
