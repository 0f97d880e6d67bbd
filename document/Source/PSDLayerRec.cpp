// Layer records of layered files: the record's fields, its channel entries and the
// pixels of its channels, read in parallel tasks when asked.
#include "PSDLayerRec.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "CBaseTask.h"
#include "CBaseTaskQueue.h"
#include "CChannelGroup.h"
#include "CImageLayer.h"
#include "CImageMask.h"
#include "PSDPixelStorage.h"
#include "PSDSupport.h"
#include "PSDTaggedBlock.h"
#include "QVLog.h"

namespace {

// Reads and writes one layer of a layered file in two separate steps: the record with its channel
// table, and later the pixel data, which the file keeps behind all the records. When reading, Read
// fills the rectangle, channels, mask fields and block keys, and ReadPixels then uses them to fill
// the images of the attached layer. When writing, Write leaves zero lengths, WritePixels measures
// the channels, and UpdateChannelDataLengths patches the table, so the three must run in that
// order. Packed channels are decoded into buffers, in parallel if more than one thread is allowed,
// and stored into the images afterwards on the calling thread.
constexpr int kLayerRecLayout = kQVResultGeneric;

// Reads the four sides top, left, bottom, right into a rectangle. No side may pass the
// layout's longest side (-1). Sides that cross (bottom above top, right left of left) give an
// empty rectangle and *crossed: such a record holds no pixels that could be placed.
int ReadSides(QVStreamRef stream, int32_t version, _QVRect* rect, bool* crossed) {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  int err = QVStreamReadInt32(stream, &top);
  if (err == 0) err = QVStreamReadInt32(stream, &left);
  if (err == 0) err = QVStreamReadInt32(stream, &bottom);
  if (err == 0) err = QVStreamReadInt32(stream, &right);
  if (err) return err;
  const int64_t maxSide = version == 2 ? kPSDMaxSideV2 : kPSDMaxSideV1;
  // The differences are taken in 64 bits, since two 32-bit sides far apart would overflow. Sides
  // 10, 20, 110, 220 become x 20, y 10, width 200, height 100.
  if (std::abs(int64_t(bottom) - top) > maxSide || std::abs(int64_t(right) - left) > maxSide) return PSD_LAYOUT_ERROR;
  *crossed = bottom < top || right < left;
  *rect = *crossed ? _QVRect{left, top, 0, 0} : _QVRect{left, top, right - left, bottom - top};
  return 0;
}

// The inverse of ReadSides: bottom and right are one past the last row and column.
int WriteSides(QVStreamRef stream, _QVRect rect) {
  int err = QVStreamWriteInt32(stream, rect.y);
  err |= QVStreamWriteInt32(stream, rect.x);
  err |= QVStreamWriteInt32(stream, rect.y + rect.height);
  err |= QVStreamWriteInt32(stream, rect.x + rect.width);
  return err;
}

bool IsEmpty(_QVRect rect) { return rect.width <= 0 || rect.height <= 0; }

// One channel's decode, on the reader's stream or on a task's own copy of it.
struct ChannelJob {
  uint64_t dataPos = 0;  // after the compression field
  uint64_t dataLength = 0;
  int16_t compression = 0;
  QVImageRef image = nullptr;  // borrowed; the layer keeps it
  int32_t plane = 0;
  bool mask = false;
  // A copy of the plane's dimensions, so that decoding needs no access to the image.
  PSDPlaneFormat format;
  std::vector<uint8_t> bytes;
  // A task writes only to its own job, so results and bytes need no lock; the wait in RunJobs
  // makes them visible to the caller.
  int result = 0;
  bool damaged = false;  // packed rows that did not unpack to whole rows
};

// Passes no row counts, because in a layer channel the count table is part of the channel's own
// data, behind the compression code. PSDImage, by contrast, reads one table for all planes
// beforehand.
int DecodeJob(QVStreamRef stream, ChannelJob* job) {
  int err = QVStreamSetPos(stream, job->dataPos);
  if (err == 0)
    err = PSDDecodeChannel(stream, job->compression, job->dataLength, job->format, nullptr, &job->bytes, &job->damaged);
  return err;
}

// Waits for the tasks of one layer: each finished task lowers the pending count.
struct PendingTasks {
  std::mutex mutex;
  std::condition_variable done;
  int32_t pending = 0;
};

class ReadChannelTask : public CBaseTask {
 public:
  ReadChannelTask(QVStreamRef stream, ChannelJob* job, PendingTasks* pending)
      : fStream(stream), fJob(job), fPending(pending) {}
  ~ReadChannelTask() override {
    // The copy belongs to the task from construction on, so it is also released when the task
    // could not be queued.
    if (fStream) QVStreamRelease(fStream);
  }
  void Run() override { fJob->result = DecodeJob(fStream, fJob); }
  void TaskComplete() override {
    std::lock_guard<std::mutex> lock(fPending->mutex);
    // Notifies while holding the lock. The PendingTasks object lives on the waiting thread's
    // stack, and the waiter cannot leave its wait before notify_all has returned.
    if (--fPending->pending == 0) fPending->done.notify_all();
  }

 private:
  QVStreamRef fStream;  // the task's own copy
  ChannelJob* fJob;
  PendingTasks* fPending;
};

// Decodes the jobs one after the other on the given stream, or on a task queue with a copy of the
// stream for each job. The tasks keep pointers into the jobs vector, so it must not grow or go
// away until the wait below is over.
int RunJobs(QVStreamRef stream, std::vector<ChannelJob>& jobs, int32_t threadCount) {
  if (threadCount <= 1 || jobs.size() <= 1) {
    for (ChannelJob& job : jobs)
      if ((job.result = DecodeJob(stream, &job))) break;
  } else {
    PendingTasks pending;
    QVRef<CBaseTaskQueue> queue(new CBaseTaskQueue());
    // More threads than jobs would stay idle: 8 allowed threads and 4 channels start 4.
    queue->Initialize(CFSTR("PSDLayerRec"), 100, std::min<int32_t>(threadCount, int32_t(jobs.size())));
    int err = queue->Start();
    for (ChannelJob& job : jobs) {
      QVStreamRef copy = nullptr;
      // Decoding moves the stream position, so tasks cannot share one stream. Once starting the
      // queue or making a copy fails, the error stays set and the remaining jobs are marked with
      // it instead of being queued.
      if (err == 0) err = QVStreamCreateCopy(stream, &copy);
      if (err) {
        job.result = err;
        continue;
      }
      {
        std::lock_guard<std::mutex> lock(pending.mutex);
        // Counted before the push, since a task may finish before Push returns and would otherwise
        // lower a count that does not include it.
        ++pending.pending;
      }
      QVRef<ReadChannelTask> task(new ReadChannelTask(copy, &job, &pending));
      if (int pushed = queue->Push(task.get())) {
        job.result = pushed;
        std::lock_guard<std::mutex> lock(pending.mutex);
        // A task that was not queued will not report completion, so its count is taken back here;
        // otherwise the wait below would not end.
        --pending.pending;
      }
    }
    {
      std::unique_lock<std::mutex> lock(pending.mutex);
      // Runs even after a failure, because tasks already queued still use the jobs and this
      // counter. With nothing queued the count is 0 and it returns at once.
      pending.done.wait(lock, [&] { return pending.pending == 0; });
    }
    queue->Stop();
  }
  // The first failure in channel order is returned, whichever task finished first.
  for (const ChannelJob& job : jobs)
    if (job.result) return job.result;
  return 0;
}

// Keys of records that carry no plain pixels: type, effects, adjustments, patterns, vector
// strokes, placed and annotation content.
constexpr uint32_t kInvalidKeys[] = {PSDKey("TySh"), PSDKey("tySh"), PSDKey("lrFX"), PSDKey("levl"), PSDKey("curv"),
                                     PSDKey("brit"), PSDKey("blnc"), PSDKey("hue "), PSDKey("hue2"), PSDKey("selc"),
                                     PSDKey("thrs"), PSDKey("nvrt"), PSDKey("post"), PSDKey("Patt"), PSDKey("Pat2"),
                                     PSDKey("lfx2"), PSDKey("vstk"), PSDKey("SoLd"), PSDKey("Anno")};

}  // namespace

// ---- channel entries ----

int PSDChannelRec::Read(QVStreamRef stream) {
  int err = QVStreamReadInt16(stream, &fID);
  // The length covers the two bytes of the compression code as well as the data behind it.
  if (err == 0) err = ReadPSDValue(stream, fVersion, &fLength);
  return err;
}

// Writes a zero length and remembers its position; the true length is known only after the pixels
// are written, when Update patches it.
int PSDChannelRec::Write(QVStreamRef stream) {
  int err = QVStreamWriteInt16(stream, fID);
  err |= QVStreamGetPos(stream, &fLengthPos);
  err |= WritePSDValue(stream, fVersion, 0);
  return err;
}

// Needs fLengthPos from Write and fLength from the record's WritePixels.
int PSDChannelRec::Update(QVStreamRef stream) { return UpdatePSDValue(stream, fVersion, fLengthPos, fLength); }

// Maps the channel types to file ids, so that types 1 and 4 both give id 0 and type 7 gives id 3.
// Unlisted types also become 0. PSDDoc::PrepareWrite replaces the result for colour channels with
// a running number.
void PSDChannelRec::SetChannelIDFromPSDType(int32_t psType) {
  switch (psType) {
    case 1:
    case 4:
      fID = 0;
      break;
    case 2:
    case 5:
      fID = 1;
      break;
    case 3:
    case 6:
      fID = 2;
      break;
    case 7:
      fID = 3;
      break;
    case 16:
      fID = kPSDChannelTransparency;
      break;
    case 17:
      fID = kPSDChannelUserMask;
      break;
    default:
      fID = 0;
      break;
  }
}

// ---- the record ----

PSDLayerRec::PSDLayerRec() : fChannels(DocNewCoreArray()) {}

PSDLayerRec::~PSDLayerRec() {
  CFRelease(fChannels);
  if (fName) CFRelease(fName);
  if (fLayer) fLayer->Release();
  if (fSmartItems) CFRelease(fSmartItems);
  if (fUniqueID) CFRelease(fUniqueID);
  if (fLinearInfo) QVLinearImageInfoRelease(fLinearInfo);
  if (fCFAInfo) QVCFAImageInfoRelease(fCFAInfo);
}

void PSDLayerRec::SetName(CFStringRef name) {
  // Retains the new name before releasing the old one, so that setting the same string again does
  // not free it. The other setters follow the same order, and null clears the value.
  if (name) CFRetain(name);
  if (fName) CFRelease(fName);
  fName = name;
}

void PSDLayerRec::AddChannel(PSDChannelRec* channel) {
  CFArrayAppendValue(fChannels, channel);
  // The counters depend on the id, so it must be set before the channel is added. Read appends
  // skipped entries to the array directly, so that a repeated mask or transparency entry is not
  // counted.
  if (channel->fID == kPSDChannelTransparency) ++fTransparencyCount;
  if (channel->fID == kPSDChannelUserMask) ++fUserMaskCount;
}

void PSDLayerRec::SetLayer(CImageLayer* layer) {
  if (layer) layer->AddRef();
  if (fLayer) fLayer->Release();
  fLayer = layer;
}

void PSDLayerRec::SetSmartItems(CFArrayRef items) {
  if (items) CFRetain(items);
  if (fSmartItems) CFRelease(fSmartItems);
  fSmartItems = items;
}

void PSDLayerRec::SetUniqueID(CFStringRef identifier) {
  if (identifier) CFRetain(identifier);
  if (fUniqueID) CFRelease(fUniqueID);
  fUniqueID = identifier;
}

void PSDLayerRec::SetLinearImageInfo(QVLinearImageInfoRef info) {
  if (info) QVLinearImageInfoRetain(info);
  if (fLinearInfo) QVLinearImageInfoRelease(fLinearInfo);
  fLinearInfo = info;
}

void PSDLayerRec::SetCFAImageInfo(QVCFAImageInfoRef info) {
  if (info) QVCFAImageInfoRetain(info);
  if (fCFAInfo) QVCFAImageInfoRelease(fCFAInfo);
  fCFAInfo = info;
}

bool PSDLayerRec::IsSupportedBlend(uint32_t key) {
  static constexpr uint32_t kKeys[] = {PSDKey("colr"), PSDKey("dark"), PSDKey("diff"), PSDKey("div "), PSDKey("dkCl"),
                                       PSDKey("hLit"), PSDKey("hMix"), PSDKey("hue "), PSDKey("idiv"), PSDKey("lbrn"),
                                       PSDKey("lddg"), PSDKey("lgCl"), PSDKey("lite"), PSDKey("llit"), PSDKey("lum "),
                                       PSDKey("mul "), PSDKey("norm"), PSDKey("over"), PSDKey("pLit"), PSDKey("sLit"),
                                       PSDKey("sat "), PSDKey("scrn"), PSDKey("smud"), PSDKey("vLit")};
  return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

bool PSDLayerRec::IsValidLayer() const {
  // A record with an empty rectangle is a valid, transparent layer over the document.
  if (GetPixelDataIrrelevantToAppearanceOfDoc() || fCrossedRect) return false;
  // One listed key among the blocks that no reader handled is enough to rule the layer out;
  // ReadTaggedBlock collects these keys.
  for (uint32_t key : kInvalidKeys)
    if (fUnknownKeys.count(key)) return false;
  return true;
}

// Includes skipped channels, because their data still lies in the stream and must be passed over
// to reach the next layer.
uint64_t PSDLayerRec::GetChannelDataLength() const {
  uint64_t total = 0;
  for (CFIndex i = 0, n = CFArrayGetCount(fChannels); i < n; ++i)
    total += static_cast<const PSDChannelRec*>(CFArrayGetValueAtIndex(fChannels, i))->fLength;
  return total;
}

// Reads the record up to the end of its extra data, but no pixels. fVersion and fColorPlanes must
// be set before, as they decide the width of the length fields and which channel ids count as
// colour.
int PSDLayerRec::Read(QVStreamRef stream, uint64_t end) {
  int err = ReadSides(stream, fVersion, &fRect, &fCrossedRect);
  int16_t channelCount = 0;
  if (err == 0) err = QVStreamReadInt16(stream, &channelCount);
  if (err) return err;
  if (channelCount < 0 || channelCount > kPSDMaxChannels) return PSD_LAYOUT_ERROR;
  const uint64_t entryBytes = 2 + uint64_t(GetPSDValueLength(fVersion));
  // Compares the whole channel table with the bytes left before reading it: 5 entries of 2 + 4
  // bytes need 30.
  if (uint64_t(channelCount) * entryBytes > PSDBytesLeft(stream, end)) return PSD_LAYOUT_ERROR;
  bool logged = false;
  uint64_t seen = 0;  // ids -2 .. 61 met so far, as bits
  for (int16_t i = 0; i < channelCount; ++i) {
    QVRef<PSDChannelRec> channel(new PSDChannelRec());
    channel->fVersion = fVersion;
    if ((err = channel->Read(stream))) return err;
    // A colour plane is its id; -1 transparency and -2 the user mask; any other id and a
    // repeated id are skipped by their length.
    const int16_t id = channel->fID;
    bool known = (id >= 0 && id < fColorPlanes) || id == kPSDChannelTransparency || id == kPSDChannelUserMask;
    // Shifted by two so that the negative ids fit: id -2 uses bit 0, -1 bit 1 and colour plane 0
    // bit 2.
    uint64_t bit = known ? uint64_t(1) << (id + 2) : 0;
    if (!known || (seen & bit)) {
      channel->fSkip = true;
      if (!logged) QVLog(CFSTR("PSDLayerRec: channel id %d skipped.\n"), int(id));
      logged = true;
    } else {
      seen |= bit;
      // Transparency follows the colour planes in the layer image, so with three colours it is
      // plane 3. The user mask is plane 0 of its own image.
      channel->fPlane = id >= 0 ? id : id == kPSDChannelTransparency ? fColorPlanes : 0;
    }
    if (channel->fSkip) {
      // Skipped entries stay in the list because ReadPixels needs their lengths to locate the
      // channels behind them.
      CFArrayAppendValue(fChannels, channel.get());
    } else {
      AddChannel(channel.get());
    }
  }
  uint32_t signature = 0, blendKey = 0, extraLength = 0;
  uint8_t bytes[4] = {};
  uint64_t got = 0;
  if ((err = QVStreamReadUInt32(stream, &signature)) || (err = QVStreamReadUInt32(stream, &blendKey))) return err;
  if (signature != PSDKey("8BIM")) return PSD_LAYOUT_ERROR;
  fBlendKey = blendKey;
  if ((err = QVStreamRead(stream, bytes, 4, &got)) || got != 4) return err ? err : PSD_LAYOUT_ERROR;
  fOpacity = bytes[0];
  fClipping = bytes[1];
  fFlags = bytes[2];
  fFiller = bytes[3];
  if ((err = QVStreamReadUInt32(stream, &extraLength))) return err;
  if (extraLength > PSDBytesLeft(stream, end)) return PSD_LAYOUT_ERROR;
  if (extraLength == 0) return 0;
  uint64_t extraStart = 0;
  if ((err = QVStreamGetPos(stream, &extraStart))) return err;
  const uint64_t extraEnd = extraStart + extraLength;
  err = ReadExtraData(stream, extraEnd);
  // Moves to the declared end however much of the extra data was understood, since the next record
  // starts there. An error from the extra data takes precedence over one from this seek.
  int back = QVStreamSetPos(stream, extraEnd);
  return err ? err : back;
}

int PSDLayerRec::ReadExtraData(QVStreamRef stream, uint64_t extraEnd) {
  uint32_t maskLength = 0;
  int err = QVStreamReadUInt32(stream, &maskLength);
  if (err) return err;
  if (maskLength > PSDBytesLeft(stream, extraEnd)) return PSD_LAYOUT_ERROR;
  uint64_t maskStart = 0;
  QVStreamGetPos(stream, &maskStart);
  // Eighteen bytes are the four sides (16) plus the default colour and the flags. Shorter mask
  // data is passed over and the mask fields keep their values.
  if (maskLength >= 18) {
    uint8_t colourAndFlags[2] = {};
    uint64_t got = 0;
    bool crossed = false;
    if ((err = ReadSides(stream, fVersion, &fMaskRect, &crossed))) return err;  // crossed: empty, no mask
    if ((err = QVStreamRead(stream, colourAndFlags, 2, &got)) || got != 2) return err ? err : PSD_LAYOUT_ERROR;
    fMaskDefaultColor = colourAndFlags[0];
    fMaskRelative = colourAndFlags[1] & 0x01;
    // The file's bit means disabled, so it is inverted here. Flags of 0x05 give a relative,
    // inverted and enabled mask.
    fMaskEnabled = !(colourAndFlags[1] & 0x02);
    fMaskInverted = colourAndFlags[1] & 0x04;
  }
  // Continues from the declared length, which passes over mask fields that are not read here.
  if ((err = QVStreamSetPos(stream, maskStart + maskLength))) return err;
  uint32_t rangesLength = 0;
  if ((err = QVStreamReadUInt32(stream, &rangesLength))) return err;
  if (rangesLength > PSDBytesLeft(stream, extraEnd)) return PSD_LAYOUT_ERROR;
  // The blending ranges are not kept; Write puts out an empty range block.
  if ((err = QVStreamSkip(stream, rangesLength))) return err;
  CFStringRef name = nullptr;
  if ((err = ReadPascalStringCopy(stream, &name, 4))) return err;
  SetName(name);
  // SetName has taken its own reference, so the one from reading the string is given up.
  CFRelease(name);
  uint64_t pos = 0;
  QVStreamGetPos(stream, &pos);
  // The name is read without a limit, so the position is checked afterwards; this also keeps the
  // subtraction below from wrapping around.
  if (pos > extraEnd) return PSD_LAYOUT_ERROR;
  if (pos == extraEnd) return 0;
  return ReadTagBlocks(
      stream, fVersion,
      [this](QVStreamRef s, uint32_t key, uint64_t length) { return ReadTaggedBlock(s, key, length); }, extraEnd - pos);
}

int PSDLayerRec::ReadTaggedBlock(QVStreamRef stream, uint32_t key, uint64_t length) {
  // The Unicode name comes after the Pascal one and replaces it when it can be read.
  if (key == PSDKey("luni")) {
    CFStringRef name = nullptr;
    int err = ReadUnicodeStringCopy(stream, false, &name);
    if (err == 0) {
      SetName(name);
      CFRelease(name);
    }
    return err == 1003 || err == kLayerRecLayout ? 0 : err;  // a name too long or cut keeps the Pascal name
  }
  if (key == PSDKey("lsct") || key == PSDKey("lsdk")) {
    uint32_t type = 0;
    // Types 1 to 3 mark a group record; type 0, or a block too short to hold a type, leaves the
    // record an ordinary layer.
    if (length >= 4 && QVStreamReadUInt32(stream, &type) == 0 && type >= 1 && type <= 3) fGroupRecord = true;
    return 0;
  }
  bool handled = false;
  int err = ReadQVPhotoLayerBlock(stream, key, length, &handled);
  // Keys that nothing claims are remembered, and IsValidLayer later searches them for content that
  // plain pixels cannot represent.
  if (err == 0 && !handled) fUnknownKeys.insert(key);
  return err;
}

// Mirrors the mask part of ReadExtraData. The block has 20 bytes: 16 for the sides, then the
// default colour, the flags and two bytes of padding. Without a mask it is just a zero length.
int PSDLayerRec::WriteMaskData(QVStreamRef stream) {
  if (!HasUserMask()) return QVStreamWriteUInt32(stream, 0);
  int err = QVStreamWriteUInt32(stream, 20);
  err |= WriteSides(stream, fMaskRect);
  uint8_t flags = uint8_t((fMaskRelative ? 0x01 : 0) | (fMaskEnabled ? 0 : 0x02) | (fMaskInverted ? 0x04 : 0));
  uint8_t tail[4] = {fMaskDefaultColor, flags, 0, 0};
  err |= QVStreamWrite(stream, tail, 4);
  return err;
}

// Writes the record with zeros for the channel lengths and the extra data length. The latter is
// patched at the end of this method, the former only once the pixels are out.
int PSDLayerRec::Write(QVStreamRef stream) {
  int err = WriteSides(stream, fRect);
  err |= QVStreamWriteInt16(stream, int16_t(CFArrayGetCount(fChannels)));
  for (CFIndex i = 0, n = CFArrayGetCount(fChannels); i < n; ++i)
    err |= static_cast<PSDChannelRec*>(const_cast<void*>(CFArrayGetValueAtIndex(fChannels, i)))->Write(stream);
  err |= QVStreamWriteUInt32(stream, PSDKey("8BIM"));
  err |= QVStreamWriteUInt32(stream, fBlendKey);
  uint8_t bytes[4] = {fOpacity, fClipping, fFlags, fFiller};
  err |= QVStreamWrite(stream, bytes, 4);
  err |= QVStreamGetPos(stream, &fExtraLengthPos);
  err |= QVStreamWriteUInt32(stream, 0);
  if (err) return err;
  if ((err = WriteMaskData(stream))) return err;
  if ((err = QVStreamWriteUInt32(stream, 0))) return err;  // blending ranges
  if ((err = WritePascalString(stream, fName, 4))) return err;
  // The Pascal name is followed by a Unicode copy, which ReadTaggedBlock prefers on reading; a
  // layer without a name gets an empty one.
  if ((err = WriteUnicodeStringTag(stream, fName ? fName : CFSTR("")))) return err;
  if ((err = WriteQVPhotoLayerBlocks(stream))) {
    QV_LOG_EVENT(err);
    return err;
  }
  uint64_t end = 0;
  if ((err = QVStreamGetPos(stream, &end))) return err;
  // Version 1 is passed on purpose here, as this field has four bytes in both file versions. The 4
  // takes the field itself out of the count: a field at 200 and an end at 300 give 96.
  return UpdatePSDValue(stream, 1, fExtraLengthPos, end - fExtraLengthPos - 4);
}

QVImageRef PSDLayerRec::TargetImage(const PSDChannelRec* channel, int32_t* outPlane) const {
  *outPlane = channel->fPlane;
  // The image returned is borrowed from the layer or its mask. Null means that the channel has no
  // destination, and ReadPixels then passes over its data.
  if (channel->fSkip || !fLayer) return nullptr;
  if (channel->fID == kPSDChannelUserMask) {
    CImageMask* mask = fLayer->GetLayerMask();
    return mask ? mask->GetImage() : nullptr;
  }
  QVImageRef image = fLayer->GetImage();
  // Covers a channel beyond the image's planes, such as transparency at plane 3 when the layer
  // image has only three.
  if (!image || channel->fPlane >= QVImageGetNumPlanes(image)) return nullptr;
  return image;
}

// Rebuilds the mask image so that it covers exactly the layer's rectangle. Where the old mask did
// not reach, the new one holds the mask's default colour.
void PSDLayerRec::NormalizeMask() {
  CImageMask* mask = fLayer ? fLayer->GetLayerMask() : nullptr;
  QVImageRef old = mask ? mask->GetImage() : nullptr;
  if (!old) return;
  _QVRect maskRect = mask->GetBounds();
  _QVRect layerRect = fLayer->GetBounds();
  if (maskRect.x == layerRect.x && maskRect.y == layerRect.y && maskRect.width == layerRect.width &&
      maskRect.height == layerRect.height)
    return;
  // Without a layer area there is nothing to fit the mask to, so it keeps its own bounds.
  if (IsEmpty(layerRect)) return;
  const int32_t depth = QVImageGetDepth(old);
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams2({0, 0, layerRect.width, layerRect.height}, depth, 1, QVImageGetColorSpaceType(old), 0,
                               kQVImageDataSourceTiled, &image))
    return;
  // Fills the whole image first, because the copy below touches only the overlap.
  QVImageFill(image, mask->fDefaultColor);
  // The overlap of the two rectangles, in document coordinates.
  int32_t left = std::max(maskRect.x, layerRect.x), top = std::max(maskRect.y, layerRect.y);
  int32_t right = std::min(maskRect.x + maskRect.width, layerRect.x + layerRect.width);
  int32_t bottom = std::min(maskRect.y + maskRect.height, layerRect.y + layerRect.height);
  if (right > left && bottom > top) {
    const int32_t sampleBytes = depth / 8;
    std::vector<uint8_t> rows(size_t(right - left) * size_t(bottom - top) * size_t(sampleBytes));
    const int64_t rowBytes = int64_t(right - left) * sampleBytes;
    // Each side subtracts its own origin. For a layer at x 100, 50 wide, and a mask at x 120, 100
    // wide, the overlap runs from 120 to 150: 30 columns are read from mask column 0 and written
    // at column 20.
    if (QVImageRead2(old, {left - maskRect.x, top - maskRect.y, right - left, bottom - top}, 0, 0, rows.data(),
                     rowBytes, 0) == 0)
      QVImageWrite2(image, {left - layerRect.x, top - layerRect.y, right - left, bottom - top}, 0, 0, rows.data(),
                    rowBytes, 0);
  }
  QVImageSetType(image, QVImageGetType(old));
  mask->SetImage(image);
  QVImageRelease(image);
  // The bounds have to change together with the image, which now starts at the layer's origin.
  mask->AdjustBounds(layerRect);
}

// Expects the stream at the first channel of this layer. Each successful path leaves it behind the
// last channel, computed from the lengths in the record, so that the next layer can be read from
// there.
int PSDLayerRec::ReadPixels(QVStreamRef stream, QVProgressRef progress, _QVRect docRect, int32_t threadCount,
                            uint64_t end) {
  uint64_t start = 0;
  int err = QVStreamGetPos(stream, &start);
  if (err) return err;
  const uint64_t total = GetChannelDataLength();
  if (total > PSDBytesLeft(stream, end)) return PSD_LAYOUT_ERROR;
  const CFIndex channelCount = CFArrayGetCount(fChannels);
  auto step = [&](int* counter) {
    if (progress) QVProgressDoProgressUpdateStage(progress, ++*counter);
  };
  int counter = progress ? QVProgressGetStageValue(progress) : 0;
  // The pixels of such layers are passed over, but the progress still advances by their channels
  // so that the stage adds up.
  if (GetPixelDataIrrelevantToAppearanceOfDoc() || !IsValidLayer() || !fLayer) {
    for (CFIndex i = 0; i < channelCount; ++i) step(&counter);
    return QVStreamSetPos(stream, start + total);
  }
  if (IsEmpty(fRect)) {
    // The layer lies over the whole document, transparent; its channels hold nothing, and it
    // takes no image.
    for (CFIndex i = 0; i < channelCount; ++i) step(&counter);
    return QVStreamSetPos(stream, start + total);
  }
  if ((err = fLayer->CreateImage())) return err;
  PSDPixelStorage storage(fLoad8As16, false);
  PSDPixelStorage maskStorage(fLoad8As16, false);
  // Complementing is set on the layer's storage only. The mask has its own storage object, because
  // its plane 0 would otherwise be complemented like cyan.
  if (fColorMode == 4) storage.SetComplementPlanes(4);
  std::vector<ChannelJob> jobs;
  jobs.reserve(size_t(channelCount));
  std::vector<int32_t> keepResident;
  uint64_t pos = start;
  for (CFIndex i = 0; i < channelCount && err == 0; ++i) {
    const auto* channel = static_cast<const PSDChannelRec*>(CFArrayGetValueAtIndex(fChannels, i));
    const uint64_t channelPos = pos;
    // Advances by the recorded length before the channel is looked at, so the skips below cannot
    // misplace the channels that follow.
    pos += channel->fLength;
    if (channel->fLength == 0) continue;
    if (channel->fLength < 2) return PSD_LAYOUT_ERROR;
    int32_t plane = 0;
    QVImageRef image = TargetImage(channel, &plane);
    if (!image || QVImageGetWidth(image) <= 0 || QVImageGetHeight(image) <= 0) {
      step(&counter);
      continue;
    }
    int16_t compression = 0;
    if ((err = QVStreamSetPos(stream, channelPos)) || (err = ReadCompression(stream, &compression))) break;
    if (compression == kPSDCompressionJPEG || compression == kPSDCompressionJPEG2000) {
      // JPEG forms are decoded at once on the caller's stream and written straight to the image.
      // The other forms are only collected here and decoded together after the loop.
      err = storage.ReadChannelPixels(stream, image, compression, plane, channel->fLength - 2, nullptr, fVersion);
    } else if (compression >= kPSDCompressionRaw && compression <= kPSDCompressionZipPrediction) {
      ChannelJob job;
      job.dataPos = channelPos + 2;
      job.dataLength = channel->fLength - 2;
      job.compression = compression;
      job.image = image;
      job.plane = plane;
      job.mask = channel->fID == kPSDChannelUserMask;
      // Taken from the destination image, since a mask can differ in size from the layer.
      job.format = storage.FormatFor(image, fVersion);
      jobs.push_back(std::move(job));
    }
    // Any other code leaves the plane unfilled; the next channel starts after this one's
    // data in every case.
    step(&counter);
  }
  if (err == 0) err = RunJobs(stream, jobs, threadCount);
  for (ChannelJob& job : jobs) {
    // Images are filled one job after the other on this thread, once decoding has ended. After an
    // error nothing more is stored, though the damage marks are still gathered.
    if (err == 0) err = (job.mask ? maskStorage : storage).PutPlane(job.image, job.plane, job.bytes);
    fPixelsDamaged = fPixelsDamaged || job.damaged;
  }
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  // Comes after the jobs, because it replaces the mask image that they borrow.
  NormalizeMask();
  if (fToneCurve) {
    QVImageRef image = fLayer->GetImage();
    // Applies to 16-bit images with at least three planes, and uses the opposite direction from
    // the one in WritePixels.
    if (image && QVImageGetDepth(image) == 16 && QVImageGetNumPlanes(image) >= 3) QVImageApplyGamma(image, 1);
  }
  (void)docRect;
  return QVStreamSetPos(stream, start + total);
}

// Writes the channels in the order of the record's table and notes the length of each. It must
// follow Write, as the lengths go into the entries written there.
int PSDLayerRec::WritePixels(QVStreamRef stream, QVProgressRef progress, int32_t) {
  if (!fLayer) return kQVResultInvalidRequest;
  QVImageRef layerImage = fLayer->GetImage();
  QVRef<CBaseCore> keep;
  QVImageRef encoded = nullptr;  // a gamma-encoded copy for the tone-curve flag
  if (fToneCurve && fLinearInfo && layerImage && QVImageGetDepth(layerImage) == 16 &&
      QVImageGetNumPlanes(layerImage) >= 3 && QVImageCreateCopy(layerImage, &encoded) == 0) {
    // The curve is applied to a copy, so the layer in the open document keeps its own values.
    QVImageApplyGamma(encoded, 0);
    layerImage = encoded;
  }
  PSDPixelStorage storage(fLoad8As16, false);
  PSDPixelStorage maskStorage(fLoad8As16, false);
  if (fColorMode == 4) storage.SetComplementPlanes(4);
  const bool jpeg = fCompression == kPSDCompressionJPEG || fCompression == kPSDCompressionJPEG2000;
  // Planes a JPEG stream cannot carry (transparency, masks, a fourth colour plane) are
  // written losslessly so that they read back.
  const int16_t lossless = layerImage && QVImageGetDepth(layerImage) == 16 && !fLoad8As16 ? kPSDCompressionZipPrediction
                                                                                          : kPSDCompressionRLE;
  int err = 0;
  int counter = progress ? QVProgressGetStageValue(progress) : 0;
  for (CFIndex i = 0, n = CFArrayGetCount(fChannels); i < n && err == 0; ++i) {
    auto* channel = static_cast<PSDChannelRec*>(const_cast<void*>(CFArrayGetValueAtIndex(fChannels, i)));
    QVImageRef image = layerImage;
    QVImageRef converted = nullptr;  // the mask at the file's depth, when its own differs
    struct ReleaseConverted {
      QVImageRef& image;
      // Holds a reference to the variable, so it sees the image assigned later in the loop body.
      // The converted mask is therefore released on every way out of the iteration, including
      // continue and break.
      ~ReleaseConverted() {
        if (image) QVImageRelease(image);
      }
    } releaseConverted{converted};
    if (channel->fID == kPSDChannelUserMask) {
      CImageMask* mask = fLayer->GetLayerMask();
      image = mask ? mask->GetImage() : nullptr;
      // The reader takes a mask's samples at the file's depth: a mask of another depth (an 8-bit
      // mask over 16-bit layers) is written converted. Widened 8-bit layers read every depth as 8.
      if (image && !fLoad8As16 && (fDepth == 8 || fDepth == 16) && QVImageGetDepth(image) != fDepth) {
        if ((err = QVImageConvertToDepth(image, fDepth, &converted))) break;
        image = converted;
      }
    }
    // Reset first, so that a channel left out below is recorded with length 0, which ReadPixels
    // passes over.
    channel->fLength = 0;
    // With a JPEG form the colours travel together in the stream of channel 0, so channels 1 and 2
    // stay empty.
    if (!image || (jpeg && (channel->fID == 1 || channel->fID == 2))) continue;
    int16_t compression = fCompression;
    // For a CMYK layer this means that id 0 is written as JPEG, while id 3, the transparency and
    // the mask use the lossless form.
    if (jpeg && channel->fID != 0) compression = lossless;
    uint64_t begin = 0, countsPos = 0;
    err = QVStreamGetPos(stream, &begin);
    if (err == 0) err = QVStreamWriteInt16(stream, compression);
    const int32_t height = QVImageGetHeight(image);
    if (err == 0 && compression == kPSDCompressionRLE) {
      QVStreamGetPos(stream, &countsPos);
      // Each channel carries its own row count table, reserved here and filled in after the rows
      // are packed.
      err = QVStreamWritePad(stream, uint64_t(height) * GetPSDRowByteCountLength(fVersion));
    }
    std::vector<uint32_t> counts;
    const PSDPixelStorage& coder = channel->fID == kPSDChannelUserMask ? maskStorage : storage;
    if (err == 0)
      err = coder.WriteChannelPixels(stream, image, compression, fJpegQuality, channel->fPlane, fVersion, &counts);
    uint64_t end = 0;
    if (err == 0) err = QVStreamGetPos(stream, &end);
    if (err == 0 && compression == kPSDCompressionRLE) {
      err = QVStreamSetPos(stream, countsPos);
      for (uint32_t count : counts)
        if (err == 0) err = WritePSDRowByteCount(stream, fVersion, count);
      if (err == 0) err = QVStreamSetPos(stream, end);
    }
    // Includes the compression code and the count table: a raw 8-bit channel of 100 by 50 pixels
    // has length 5002.
    channel->fLength = end - begin;
    if (progress && err == 0) err = QVProgressDoProgressUpdateStage(progress, ++counter);
  }
  // The copy is released after the loop, which is left by break and not by return so that this
  // line is reached.
  if (encoded) QVImageRelease(encoded);
  return err;
}

// Called when the pixels of all layers are out. Patching needs the positions noted by Write and
// the lengths measured by WritePixels.
int PSDLayerRec::UpdateChannelDataLengths(QVStreamRef stream) {
  int err = 0;
  for (CFIndex i = 0, n = CFArrayGetCount(fChannels); i < n && err == 0; ++i)
    err = static_cast<PSDChannelRec*>(const_cast<void*>(CFArrayGetValueAtIndex(fChannels, i)))->Update(stream);
  return err;
}
