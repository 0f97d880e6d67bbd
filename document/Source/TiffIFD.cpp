// Reading, building and writing one TIFF directory.
#include "TiffIFD.h"

#include <algorithm>

#include "QVLog.h"
#include "TiffStreamIO.h"

namespace {
// Reads one TIFF directory, builds one entry by entry, and writes it with its values behind it.
// Reading collects the entries first and loads their values in a second pass; writing puts down
// the entry table first and patches in the value positions as they become known. AddEntry and
// FindEntry share a binary search and so need the entries in order of tag, while GetEntry scans
// the list and works in whatever order the entries were read.
TiffIFDEntry* NewPlainEntry() { return new TiffIFDEntry(); }
}  // namespace

TiffIFD::TiffIFD() : fEntryFactory(NewPlainEntry) {}
TiffIFD::~TiffIFD() = default;

// ---- reading ----

int TiffIFD::Read(QVStreamRef stream, int32_t parentTag) {
  if (fWalk) return ReadWithWalk(stream, parentTag);
  // A directory read on its own still keeps its sub-directories from looping.
  tiffio::Walk walk;
  uint64_t here = 0;
  QVStreamGetPos(stream, &here);
  // The directory's own offset counts as visited, so a sub-directory pointing back here can be
  // recognised.
  walk.visited.insert(here);
  fWalk = &walk;
  int rc = ReadWithWalk(stream, parentTag);
  fWalk = nullptr;
  return rc;
}

int TiffIFD::ReadWithWalk(QVStreamRef stream, int32_t parentTag) {
  uint16_t count = 0;
  QVStreamGetPos(stream, &fOffset);
  int rc = tiffio::Read16(stream, &count);
  if (rc != 0) return rc;
  if (count > tiffio::Walk::kMaxEntriesPerIFD) {
    QVLogUTF8("TIFF: directory with %u entries refused\n", count);
    return kQVDocErrTiffRange;
  }

  // First pass: the 12-byte entries and the next-directory offset.
  std::vector<QVRef<TiffIFDEntry>> collected;
  bool ended = false;
  for (uint32_t i = 0; i < count; ++i) {
    QVRef<TiffIFDEntry> entry(fEntryFactory());
    rc = entry->Read(stream, fOffsetCorrection);
    if (rc == kQVDocErrTiffRange) {
      // The stream stands inside this entry: no next-directory offset can be trusted.
      ended = true;
      break;
    }
    if (rc != 0) continue;
    if (entry->GetTag() == 0 && entry->GetType() == 0) {
      // An entry with tag and type 0 is taken as filler: lenient reading passes over it, strict
      // reading ends the table there. The stream may then be short of the table's end, so the next
      // offset stays 0.
      if (!fLenient) {
        ended = true;
        break;
      }
      continue;
    }
    // Entries with neither field information nor a matching behaviour row are dropped here, before
    // they cost anything from the value budget.
    if (entry->GetFieldInfo() || TiffCustomBehaviors::Find(fBehaviors, entry->GetTag(), parentTag)) {
      if (!fWalk->Take(1)) {
        QVLogUTF8("TIFF: more than %llu values in one structure\n", (unsigned long long)tiffio::Walk::kMaxValues);
        return kQVDocErrTiffRange;
      }
      collected.push_back(std::move(entry));
    }
  }
  fNextOffset = 0;
  // The offset follows the last entry, so it is read before the second pass goes after the values.
  if (!ended && tiffio::Read32(stream, &fNextOffset) != 0) fNextOffset = 0;

  // Second pass: the values of each collected entry.
  for (auto& entry : collected) {
    entry->SetTagBehaviors(fBehaviors);
    if (fOffsetCorrection != 0) entry->SetOffsetCorrection(fOffsetCorrection);
    entry->SetLenient(fLenient);
    entry->SetWalk(fWalk, fDepth);
    rc = entry->ReadData(stream, parentTag);
    entry->SetWalk(nullptr, 0);
    if (rc != 0) return rc;
    if (entry->GetValueCount() > 0) fEntries.push_back(std::move(entry));
  }
  return 0;
}

int TiffIFD::ReadIFDAtOffsetCopy(QVStreamRef stream, uint64_t offset, const TiffBehaviorList& rows,
                                 TiffIFD** outDirectory) {
  if (!outDirectory) return kQVResultBadParam;
  *outDirectory = nullptr;
  uint64_t length = 0;
  int rc = QVStreamGetLength(stream, &length);
  if (rc != 0) return rc;
  if (offset > length) return kQVDocErrTiffRange;
  QVRef<TiffIFD> directory(new TiffIFD());
  directory->SetTagBehaviors(rows);
  rc = QVStreamSetPos(stream, offset);
  if (rc == 0) rc = directory->Read(stream, 0);
  // The caller takes over the reference; on failure the directory is released here and the result
  // stays null.
  if (rc == 0) *outDirectory = directory.Detach();
  return rc;
}

// ---- lookup and building ----

TiffIFDEntry* TiffIFD::GetEntry(uint32_t tag) const {
  for (const auto& entry : fEntries) {
    if (entry->GetTag() == tag) return entry.get();
  }
  return nullptr;
}

TiffIFDEntry* TiffIFD::GetEntry(const char* name) const {
  const TiffFieldInfo* row = TiffSupport::GetFieldInfoForName(name);
  return row ? GetEntry(row->tag) : nullptr;
}

size_t TiffIFD::IndexOfEntry(const TiffIFDEntry* entry, bool* outFound) const {
  // With tags 256, 257 and 259, looking for 258 gives index 2 and not found, which is the place to
  // insert it; looking for 259 gives index 2 and found.
  auto it = std::lower_bound(
      fEntries.begin(), fEntries.end(), entry,
      [](const QVRef<TiffIFDEntry>& a, const TiffIFDEntry* b) { return TiffIFDEntry::Comparator(a.get(), b); });
  if (outFound) *outFound = it != fEntries.end() && (*it)->GetTag() == entry->GetTag();
  return size_t(it - fEntries.begin());
}

TiffIFDEntry* TiffIFD::FindEntry(uint32_t tag) const {
  TiffIFDEntry probe;
  TiffFieldInfo row{uint16_t(tag), "", 0};
  // The row keeps 16 bits of the tag, so without this test 0x10100 would be looked up as 0x100 and
  // could return the wrong entry.
  if (tag > 0xFFFF) return nullptr;
  probe.SetFieldInfo(&row);
  bool found = false;
  size_t index = IndexOfEntry(&probe, &found);
  return found ? fEntries[index].get() : nullptr;
}

TiffIFDEntry* TiffIFD::AddEntry(TiffIFDEntry* entry) {
  if (!entry) return nullptr;
  bool found = false;
  size_t index = IndexOfEntry(entry, &found);
  // A tag already present keeps its entry and the new one is not taken, so setting a tag twice
  // changes the value of the first entry.
  if (found) return fEntries[index].get();
  fEntries.insert(fEntries.begin() + ptrdiff_t(index), QVRef<TiffIFDEntry>::Retain(entry));
  return entry;
}

TiffIFDEntry* TiffIFD::AddEntryWithTag(uint32_t tag) {
  const TiffFieldInfo* row = TiffSupport::GetFieldInfoForTag(tag);
  // A tag missing from the field table yields null, and the setters below then do nothing.
  if (!row) return nullptr;
  QVRef<TiffIFDEntry> entry(fEntryFactory());
  entry->SetFieldInfo(row);
  return AddEntry(entry.get());
}

TiffIFDEntry* TiffIFD::AddEntryWithName(const char* name) {
  const TiffFieldInfo* row = TiffSupport::GetFieldInfoForName(name);
  return row ? AddEntryWithTag(row->tag) : nullptr;
}

void TiffIFD::SetInt32(uint32_t tag, int32_t value) {
  if (TiffIFDEntry* e = AddEntryWithTag(tag)) e->SetInt32(value);
}
void TiffIFD::SetInt32(const char* name, int32_t value) {
  if (TiffIFDEntry* e = AddEntryWithName(name)) e->SetInt32(value);
}
void TiffIFD::SetString(uint32_t tag, const std::string& value) {
  if (TiffIFDEntry* e = AddEntryWithTag(tag)) e->SetString(value);
}
void TiffIFD::SetString(const char* name, const std::string& value) {
  if (TiffIFDEntry* e = AddEntryWithName(name)) e->SetString(value);
}
void TiffIFD::SetRational(uint32_t tag, QVRational value) {
  if (TiffIFDEntry* e = AddEntryWithTag(tag)) e->SetRational(value);
}
void TiffIFD::SetRational(const char* name, QVRational value) {
  if (TiffIFDEntry* e = AddEntryWithName(name)) e->SetRational(value);
}
void TiffIFD::SetGPSCoordinate(const char* name, const _QVGPSCoordinate& value) {
  if (TiffIFDEntry* e = AddEntryWithName(name)) e->SetGPSCoordinate(value);
}
void TiffIFD::SetIFD(const char* name, TiffIFD* directory) {
  if (TiffIFDEntry* e = AddEntryWithName(name)) e->SetIFD(directory);
}

TiffIFD* TiffIFD::GetIFD(const char* name) const {
  TiffIFDEntry* e = GetEntry(name);
  return e ? e->GetIFD() : nullptr;
}

std::vector<QVRef<TiffIFD>> TiffIFD::GetSubIFDEntries() const {
  std::vector<QVRef<TiffIFD>> out;
  for (const auto& entry : fEntries) {
    if (entry->GetTag() != kTiffTagSubIFD) continue;
    for (const auto& d : entry->GetIFDs()) out.push_back(d);
  }
  return out;
}

// ---- writing ----

int TiffIFD::Write(QVStreamRef stream) {
  int rc = QVStreamWriteUInt16(stream, uint16_t(fEntries.size()));
  for (size_t i = 0; rc == 0 && i < fEntries.size(); ++i) rc = fEntries[i]->Write(stream);
  if (rc == 0) rc = QVStreamGetPos(stream, &fNextFieldPosition);
  // A 0 here ends the chain; TiffDoc::Write replaces it through fNextFieldPosition when another
  // directory follows. With 3 entries and the directory at 8, the field is at 8 + 2 + 36 = 46.
  if (rc == 0) rc = QVStreamWriteUInt32(stream, 0);
  for (size_t i = 0; rc == 0 && i < fEntries.size(); ++i) {
    TiffIFDEntry* e = fEntries[i].get();
    if (!e->HasExternalData()) continue;
    // Values start at word boundaries, as TIFF readers expect.
    uint64_t here = 0;
    rc = tiffio::PadToEven(stream);
    if (rc == 0) rc = QVStreamGetPos(stream, &here);
    // The entry was written before its values had a place, so their position goes into its value
    // field, 8 bytes in, now. Data ending at 61 is padded and the position stored is 62.
    if (rc == 0) rc = tiffio::Patch32(stream, e->GetPosition() + 8, uint32_t(here));
    if (rc == 0) rc = e->WriteData(stream);
  }
  if (rc == 0 && !fThumbnail.empty()) {
    uint64_t here = 0;
    rc = tiffio::PadToEven(stream);
    if (rc == 0) rc = QVStreamGetPos(stream, &here);
    if (rc == 0) {
      // The thumbnail comes after the values, and its position goes into the JPEG offset entry if
      // there is one; without that entry the bytes are still written.
      if (TiffIFDEntry* e = GetEntry(kTiffTagJpegIFOffset))
        rc = tiffio::Patch32(stream, e->GetPosition() + 8, uint32_t(here));
    }
    if (rc == 0) rc = QVStreamWrite(stream, fThumbnail.data(), fThumbnail.size());
  }
  return rc;
}
