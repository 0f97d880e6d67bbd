// Image record: new records made from a record (copy, crop, added plane), resizing in
// place, comparison and the raw dump.
#include <cstring>
#include <vector>

#include "CBaseStreamFile.h"
#include "CImageRec.h"
#include "CImageTile.h"
#include "ImageBuffer.h"
#include "ImageRects.h"
#include "QVFileMgr.h"
#include "QVLog.h"

namespace {

// One axis of a centring resize: a shrinking axis keeps the middle of the old content, a
// growing one puts the old content in the middle of the new extent.
void CentreAxis(int32_t oldPos, int32_t oldLen, int32_t newPos, int32_t newLen, int32_t* srcPos, int32_t* srcLen,
                int32_t* dstPos, int32_t* dstLen) {
  // Going from 100 to 60, the source starts 20 in and both lengths are 60; going from 60 to 100,
  // the destination starts 20 in and both are 60. Source and destination lengths therefore match
  // on either path, and nothing is scaled. An odd difference rounds down: with 5 to drop or add, 2
  // fall before the content and 3 after it.
  if (newLen < oldLen) {
    *srcPos = oldPos + (oldLen - newLen) / 2;
    *srcLen = newLen;
    *dstPos = newPos;
    *dstLen = newLen;
  } else {
    *srcPos = oldPos;
    *srcLen = oldLen;
    *dstPos = newPos + (newLen - oldLen) / 2;
    *dstLen = oldLen;
  }
}

}  // namespace

// The pixels pass through a tile one row high, so the working memory is a single row whatever the
// height. The caller gets a record only when each row has been copied; on failure *outRecord stays
// null.
int CImageRec::CreateCopy(CImageRec** outRecord) {
  if (!outRecord) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outRecord = nullptr;
  StMutexLocker lock(fMutex);
  CImageRec* copy = nullptr;
  // The call is virtual, so the record decides what kind of copy it gets: a CImageRecFile makes
  // another paged record with the same asked tile size.
  if (int err = CreateInstance(fBounds, fDepth, GetNumPlanes(), fColorSpace, fTransparency, true, &copy)) return err;
  // Owns the new record from here on, so an early return releases it; Detach hands that reference
  // to the caller at the end.
  QVRef<CImageRec> held(copy);
  copy->SetType(fType);
  CImageTile row(fBounds.x, fBounds.y, fBounds.width, 1, GetNumPlanes(), fDepth);
  row.SetAllocKind(kTileAllocHeap);
  for (int32_t y = 0; y < fBounds.height && fColBytes > 0; ++y) {
    // The copy has the same bounds as this record, so one position serves both the read and the
    // write.
    row.SetY(fBounds.y + y);
    if (int err = GetImageTile(&row, fLoPlane, -1, 0)) return err;
    if (int err = copy->SetImageTile(&row, copy->GetLoPlane(), -1, 0)) return err;
  }
  *outRecord = held.Detach();
  return 0;
}

// The crop starts at (0, 0) whatever the origin of rect, and rect may reach outside the record.
// The whole crop is filled first, then the overlapping part is drawn over it.
int CImageRec::CreateCrop(const _QVRect& rect, CImageRec** outRecord) {
  if (!outRecord || RectIsEmpty(rect)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outRecord = nullptr;
  StMutexLocker lock(fMutex);
  const int32_t planes = GetNumPlanes();
  CImageRec* crop = nullptr;
  const _QVRect cropBounds = {0, 0, rect.width, rect.height};
  if (int err = CreateInstance(cropBounds, fDepth, planes, fColorSpace, fTransparency, true, &crop)) return err;
  QVRef<CImageRec> held(crop);
  // One value for each plane, with at least one element so that setting values[0] is valid even
  // with no planes. Areas of the crop that the record does not reach keep this fill: 1.0 in the
  // first value, 0 in the others.
  std::vector<float> values(size_t(planes > 0 ? planes : 1), 0.0f);
  values[0] = 1.0f;
  if (planes > 0)
    if (int err = crop->FillColor(values.data(), crop->GetLoPlane(), -1)) return err;
  const _QVRect visible = ClipRect(rect, fBounds);
  if (!RectIsEmpty(visible)) {
    // Moves the overlap into the crop's coordinates. With bounds (0, 0, 100, 100) and rect (-10,
    // 0, 50, 50), visible is (0, 0, 40, 50) and lands at (10, 0), leaving the 10 left columns
    // filled. Both sizes are equal, so the blit does not scale.
    const _QVRect at = {visible.x - rect.x, visible.y - rect.y, visible.width, visible.height};
    if (int err = crop->Blit2(at, this, visible, 0, kQVBlitModeBilinear, nullptr)) return err;
  }
  *outRecord = held.Detach();
  return 0;
}

// Widens each pixel by one plane placed after the existing ones. Only a count of 1 is accepted.
int CImageRec::CreateCopyAddingChannels(int32_t count, CImageRec** outRecord) {
  if (!outRecord || count != 1) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outRecord = nullptr;
  // The loop below moves whole bytes per pixel, which needs samples of at least one byte.
  if (fDepth < 8) return kQVResultUnsupportedFormat;
  StMutexLocker lock(fMutex);
  const int32_t planes = GetNumPlanes();
  CImageRec* copy = nullptr;
  if (int err = CreateInstance(fBounds, fDepth, planes + count, fColorSpace, fTransparency, true, &copy)) return err;
  QVRef<CImageRec> held(copy);
  ImageBuffer in, out;
  const size_t inPixel = size_t(fColBytes), outPixel = size_t(copy->GetColBytes());
  // Sized in 64 bits, so a wide row cannot overflow the product.
  if (!in.Reserve(uint64_t(inPixel) * fBounds.width) || !out.Reserve(uint64_t(outPixel) * fBounds.width)) {
    QV_LOG_EVENT(kQVResultNoMemory);
    return kQVResultNoMemory;
  }
  for (int32_t y = 0; y < fBounds.height; ++y) {
    const _QVRect r = {fBounds.x, fBounds.y + y, fBounds.width, 1};
    if (int err = Read(r, fLoPlane, -1, in.data(), 0, 0)) return err;
    for (int32_t x = 0; x < fBounds.width; ++x) {
      uint8_t* d = out.data() + x * outPixel;
      std::memcpy(d, in.data() + x * inPixel, inPixel);
      // The bytes behind the old pixel become the new plane, with all bits set. When a pixel grows
      // from 3 bytes to 4, bytes 0 to 2 are copied and byte 3 becomes 0xFF.
      std::memset(d + inPixel, 0xFF, outPixel - inPixel);
    }
    if (int err = copy->Write(r, copy->GetLoPlane(), -1, out.data(), 0, 0)) return err;
  }
  *outRecord = held.Detach();
  return 0;
}

// Changes the bounds and puts the old pixels back from a temporary copy. The mutex is held across
// CreateCopy, which takes it again, so it has to be recursive.
int CImageRec::Resize(const _QVRect& rect, QVResizeMode mode) {
  if (RectIsEmpty(rect) || mode < kQVResizeKeep || mode > kQVResizeDrop) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  StMutexLocker lock(fMutex);
  QVRef<CImageRec> copy;
  // The copy must be made before AdjustBounds, which can throw the pixels away with the old grid.
  // Drop mode keeps nothing and saves that work.
  if (mode != kQVResizeDrop) {
    CImageRec* made = nullptr;
    if (int err = CreateCopy(&made)) return err;
    copy = QVRef<CImageRec>(made);
  }
  // A copy by value, because AdjustBounds overwrites fBounds and the placement below needs the
  // former position and size.
  const _QVRect old = fBounds;
  if (int err = AdjustBounds(rect, fLoPlane, fHiPlane)) return err;
  if (mode == kQVResizeDrop) return 0;
  // Clears the whole new area first, since the blit covers only the part where old content lands.
  if (int err = FillTransparent()) return err;
  _QVRect src, dst;
  if (mode == kQVResizeCenter) {
    // The axes are independent: one resize can trim the width on both sides while it pads the
    // height above and below.
    CentreAxis(old.x, old.width, rect.x, rect.width, &src.x, &src.width, &dst.x, &dst.width);
    CentreAxis(old.y, old.height, rect.y, rect.height, &src.y, &src.height, &dst.y, &dst.height);
  } else {
    // Content stays at its coordinates: the part of the old bounds inside the new ones.
    src = dst = ClipRect(old, rect);
    // Old and new bounds do not overlap, so there is nothing to bring back and the record stays
    // transparent.
    if (RectIsEmpty(src)) return 0;
  }
  return Blit2(dst, copy.get(), src, 0, kQVBlitModeBilinear, nullptr);
}

// Compares geometry, depth and bytes per pixel first, then the pixels row by row up to the first
// difference. Colour space and transparency do not take part. A failed read or allocation also
// gives false, so false does not prove that the pixels differ.
bool CImageRec::Equal(CImageRec* other) {
  if (!other) return false;
  if (!RectEquals(fBounds, other->GetBounds())) return false;
  if (fDepth != other->GetDepth() || fColBytes != other->GetColBytes()) return false;
  StMutexLocker lock(fMutex);
  ImageBuffer mine, theirs;
  if (!mine.Reserve(static_cast<uint64_t>(fRowBytes)) || !theirs.Reserve(static_cast<uint64_t>(fRowBytes)))
    return false;
  for (int32_t y = 0; y < fBounds.height; ++y) {
    const _QVRect r = {fBounds.x, fBounds.y + y, fBounds.width, 1};
    if (Read(r, fLoPlane, -1, mine.data(), 0, 0) != 0) return false;
    if (other->Read(r, other->GetLoPlane(), -1, theirs.data(), 0, 0) != 0) return false;
    if (std::memcmp(mine.data(), theirs.data(), static_cast<size_t>(fRowBytes)) != 0) return false;
  }
  return true;
}

// Writes the rows one after another with no header; the dimensions and depth are found only in the
// file name. Errors are not reported to the caller.
void CImageRec::Dump(CFStringRef prefix, CFURLRef folder) {
  if (!folder || fColBytes <= 0) return;
  const char* label = "";
  if (fColorSpace == kQVColorSpaceCMYK)
    label = "CMYK";
  else if (fColorSpace == kQVColorSpaceRGB)
    label = GetNumPlanes() < 4 ? "RGB" : "CMYK";
  else if (fColorSpace == kQVColorSpaceGray)
    label = "GRAY";
  // The part of the bounds left of x = 0 and above y = 0 is left out.
  const _QVRect shown = ClipRect(fBounds, {0, 0, INT32_MAX, INT32_MAX});
  if (RectIsEmpty(shown)) return;
  CFStringRef name;
  // A prefix "a" with an RGB record of 100 x 50 at depth 8 gives "a-RGB100x50x8bit.raw"; without a
  // prefix the name starts at the label. A colour space not handled above leaves the label empty.
  if (prefix && CFStringGetLength(prefix) > 0)
    name = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%@-%s%dx%dx%dbit.raw"), prefix, label,
                                    shown.width, shown.height, fDepth);
  else
    name = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%s%dx%dx%dbit.raw"), label, shown.width,
                                    shown.height, fDepth);
  if (!name) return;
  CFURLRef url = CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, folder, name, false);
  CFRelease(name);
  if (!url) return;
  QVFileMgrDeleteFile(url);
  QVRef<CBaseStreamFile> stream(new (std::nothrow) CBaseStreamFile());
  if (stream) {
    stream->SetPath(url);
    stream->SetMode(CFSTR("wb"));
    stream->SetPrivate(true);
    if (stream->Open() == 0) {
      StMutexLocker lock(fMutex);
      CImageTile row(shown.x, shown.y, shown.width, 1, GetNumPlanes(), fDepth);
      row.SetAllocKind(kTileAllocHeap);
      for (int32_t y = 0; y < shown.height; ++y) {
        row.SetY(shown.y + y);
        // A row that cannot be read or written ends the dump, leaving the rows before it in the
        // file.
        if (GetImageTile(&row, fLoPlane, -1, 0) != 0) break;
        uint64_t count = uint64_t(row.GetRowBytes());
        if (stream->WriteChunk(row.GetDataPtr(), &count) != 0) break;
      }
    }
  }
  CFRelease(url);
}
