// One TIFF directory: its entries (file order when read, sorted by tag when built), the
// next-directory offset, thumbnail data written after it, and its read and write walks.
#pragma once

#include <string>
#include <vector>

#include "CBaseCore.h"
#include "QVStream.h"
#include "QVUtilsValues.h"
#include "TiffCustomBehaviors.h"
#include "TiffIFDEntry.h"

class QV_EXPORT TiffIFD : public CBaseCore {
 public:
  using EntryFactory = TiffIFDEntry* (*)();

  TiffIFD();
  ~TiffIFD() override;

  virtual TiffIFDEntry* AddEntryWithTag(uint32_t tag);
  virtual TiffIFDEntry* AddEntryWithName(const char* name);
  // Inserts at the entry's sorted place; an entry with the same tag already there is
  // answered instead (the new one is not inserted). Borrowed.
  virtual TiffIFDEntry* AddEntry(TiffIFDEntry* entry);
  // Binary search by tag (built, sorted directories only).
  virtual TiffIFDEntry* FindEntry(uint32_t tag) const;

  // Reads the directory at the stream's position: entry count (at most 4096, else 1029),
  // entries, next-directory offset, then each entry's values.
  int Read(QVStreamRef stream, int32_t parentTag);
  // A new plain directory with these behaviours read at offset (the caller releases it).
  static int ReadIFDAtOffsetCopy(QVStreamRef stream, uint64_t offset, const TiffBehaviorList& rows,
                                 TiffIFD** outDirectory);
  // Entries, next-directory field (0), external data at even offsets, thumbnail.
  int Write(QVStreamRef stream);

  // The first entry with the tag, searching in order; by name through the field table.
  TiffIFDEntry* GetEntry(uint32_t tag) const;
  TiffIFDEntry* GetEntry(const char* name) const;
  size_t IndexOfEntry(const TiffIFDEntry* entry, bool* outFound) const;
  size_t GetEntryCount() const { return fEntries.size(); }
  TiffIFDEntry* GetEntryAt(size_t index) const { return index < fEntries.size() ? fEntries[index].get() : nullptr; }

  // Setters through the add operations; an unknown tag or name does nothing.
  void SetInt32(uint32_t tag, int32_t value);
  void SetInt32(const char* name, int32_t value);
  void SetString(uint32_t tag, const std::string& value);
  void SetString(const char* name, const std::string& value);
  void SetRational(uint32_t tag, QVRational value);
  void SetRational(const char* name, QVRational value);
  void SetGPSCoordinate(const char* name, const _QVGPSCoordinate& value);
  void SetIFD(const char* name, TiffIFD* directory);
  TiffIFD* GetIFD(const char* name) const;
  void SetJpegData(const std::vector<uint8_t>& data) { fThumbnail = data; }
  const std::vector<uint8_t>& GetJpegData() const { return fThumbnail; }
  // The sub-directories of every SubIFD entry, in entry and value order.
  std::vector<QVRef<TiffIFD>> GetSubIFDEntries() const;

  void SetTagBehaviors(const TiffBehaviorList& rows) { fBehaviors = rows; }
  const TiffBehaviorList& GetTagBehaviors() const { return fBehaviors; }
  void SetEntryFactory(EntryFactory factory) { fEntryFactory = factory; }
  void SetOffsetCorrection(int64_t correction) { fOffsetCorrection = correction; }
  int64_t GetOffsetCorrection() const { return fOffsetCorrection; }
  void SetLenient(bool lenient) { fLenient = lenient; }
  uint32_t GetNextOffset() const { return fNextOffset; }
  // Where the directory was read from (0 for a built one).
  uint64_t GetOffset() const { return fOffset; }
  uint64_t GetNextFieldPosition() const { return fNextFieldPosition; }
  // The limits of the read in progress and this directory's nesting depth (0 in the chain).
  void SetWalk(tiffio::Walk* walk, int depth) {
    fWalk = walk;
    fDepth = depth;
  }

 private:
  int ReadWithWalk(QVStreamRef stream, int32_t parentTag);

  EntryFactory fEntryFactory;
  std::vector<QVRef<TiffIFDEntry>> fEntries;
  uint64_t fOffset = 0;
  uint64_t fNextFieldPosition = 0;
  int64_t fOffsetCorrection = 0;
  uint32_t fNextOffset = 0;
  std::vector<uint8_t> fThumbnail;
  TiffBehaviorList fBehaviors;
  bool fLenient = false;
  tiffio::Walk* fWalk = nullptr;
  int fDepth = 0;
};
