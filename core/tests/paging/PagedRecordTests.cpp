// Paged record: the tile grid, lazy storage, reads and writes across tiles, zeroed fresh
// storage, re-shaping and moving, the tile map dump.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PagingTestSupport.h"
#include "QVLog.h"

// Writes pixels into paged records and reads them back, checking along the way the shape of the
// tile grid, which tiles hold storage and how many bytes the manager counts. Tiles are numbered
// row by row from the record's origin, so in a grid of two columns tile 3 is row 1, column 1. The
// manager is shared by the whole process, so memory is compared with a count taken earlier in the
// same test. A tile fetched with GetNativeTile stays in use until ReleaseUse, and the tests that
// fetch one give it back.
TEST(PagedGrid, ThousandBySixHundredIsTwoByTwoFullSquares) {
  QVRef<CImageRecFile> record = MakePaged({-30, 40, 1000, 600}, 8, 3);
  EXPECT_EQ(record->GetTileRows(), 2);
  EXPECT_EQ(record->GetTileColumns(), 2);
  EXPECT_EQ(record->GetTileCount(), 4);
  const _QVRect last = record->GetTileAt(3)->GetBounds();
  EXPECT_EQ(last.x, -30 + 512);
  EXPECT_EQ(last.y, 40 + 512);
  EXPECT_EQ(last.width, 512);
  EXPECT_EQ(last.height, 512);
  EXPECT_EQ(record->GetTileAt(3)->GetTileRow(), 1);
  EXPECT_EQ(record->GetTileAt(3)->GetTileColumn(), 1);
  EXPECT_EQ(record->GetTileAt(2)->GetParent(), record.get());
}

TEST(PagedGrid, NothingIsAllocatedUntilTouchedAndOnePixelAllocatesOneTile) {
  QVRef<CImageRecFile> record = MakePaged({0, 0, 2000, 1500}, 16, 4);
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  const int64_t before = manager.GetCacheMemUsed();
  for (int32_t i = 0; i < record->GetTileCount(); ++i) ASSERT_FALSE(record->GetTileAt(i)->HasStorage());
  const uint16_t pixel[4] = {1, 2, 3, 4};
  // Column 1200 / 512 = 2 and row 700 / 512 = 1, so this single pixel lands in tile (1, 2).
  ASSERT_EQ(record->Write({1200, 700, 1, 1}, 0, -1, pixel, 0, 0), 0);
  int loaded = 0;
  for (int32_t r = 0; r < record->GetTileRows(); ++r)
    for (int32_t c = 0; c < record->GetTileColumns(); ++c) loaded += record->GetTileLoaded(r, c);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(record->GetTileLoaded(1, 2));
  // The whole tile is allocated for one pixel: 512 x 512 pixels of four 16-bit samples, 8 bytes
  // each.
  EXPECT_EQ(manager.GetCacheMemUsed() - before, 512 * 512 * 8);
}

TEST(PagedGrid, FreshStorageReadsZeroInsideAndBeyondTheBounds) {
  QVRef<CImageRecFile> record = MakePaged({0, 0, 600, 600}, 8, 4);
  for (uint8_t v : ReadRect<uint8_t>(record.get(), {0, 0, 600, 600})) ASSERT_EQ(v, 0);
  CImageTile* tile = nullptr;
  // Reading alone makes no storage, so the tile is fetched with loading to get real memory. Tile
  // (1, 1) covers 512 to 1024 both ways while the image ends at 600, so most of it lies beyond the
  // bounds and must be zero too.
  ASSERT_EQ(record->GetNativeTile(1, 1, 0, &tile), 0);
  const uint8_t* p = tile->GetDataPtr();
  for (int32_t i = 0; i < tile->GetAllocatedSize(); ++i) ASSERT_EQ(p[i], 0) << i;
  tile->ReleaseUse();
}

TEST(PagedGrid, RectangleOverFourTilesKeepsTheCallersLayout) {
  QVRef<CImageRecFile> record = MakePaged({10, 10, 1100, 1100}, 16, 3);
  // The origin of 10 puts the first inner edges at 10 + 512 = 522, inside both 400 to 700 and 450
  // to 650.
  const _QVRect rect = {400, 450, 300, 200};  // crosses the tile edges at 522
  // A row holds 300 pixels of three 16-bit samples, 1800 bytes, and 10 bytes of padding that
  // belong to the caller.
  const int64_t rowBytes = 300 * 6 + 10;
  std::vector<uint8_t> in(size_t(rowBytes) * 200, 0xEE);
  const auto samples = Pattern<uint16_t>(300 * 200 * 3, 3);
  for (int y = 0; y < 200; ++y) std::memcpy(in.data() + y * rowBytes, samples.data() + y * 900, 1800);
  ASSERT_EQ(record->Write(rect, 0, -1, in.data(), rowBytes, 0), 0);
  EXPECT_FALSE(record->TileInUse());
  std::vector<uint8_t> out(in.size(), 0x11);
  ASSERT_EQ(record->Read(rect, 0, -1, out.data(), rowBytes, 0), 0);
  for (int y = 0; y < 200; ++y) {
    ASSERT_EQ(std::memcmp(out.data() + y * rowBytes, in.data() + y * rowBytes, 1800), 0) << y;
    // The first padding byte keeps the output's own filler. Had the padding been carried through
    // from the input, it would read 0xEE.
    ASSERT_EQ(out[size_t(y * rowBytes + 1800)], 0x11);
  }
  EXPECT_FALSE(record->TileInUse());
  // One pixel of plane 2, across the grid, through the plane selection.
  uint16_t one = 0;
  // This is the rectangle's last pixel, 299 across and 199 down from its corner, so plane 2 is the
  // very last sample, index 179999.
  ASSERT_EQ(record->Read({699, 649, 1, 1}, 2, 2, &one, 0, 0), 0);
  EXPECT_EQ(one, samples[(199 * 300 + 299) * 3 + 2]);
}

TEST(PagedGrid, WholeTilesMoveThroughCallerBuffersAtAnyOffset) {
  QVRef<CImageRecFile> record = MakePaged({0, 0, 1024, 512}, 16, 4);
  const size_t bytes = size_t(512) * 512 * 8;
  const auto samples = Pattern<uint8_t>(bytes, 21);
  for (size_t offset : {size_t(1), size_t(16), size_t(2064)}) {
    SCOPED_TRACE(offset);
    // The output gets 8 more bytes in front than the input, so the write and the read meet
    // different buffer offsets. An offset of 1 also puts 16-bit samples at an odd distance from
    // the start of the buffer.
    std::vector<uint8_t> in(bytes + offset), out(bytes + offset + 8, 0x33);
    std::memcpy(in.data() + offset, samples.data(), bytes);
    ASSERT_EQ(record->Write({512, 0, 512, 512}, 0, -1, in.data() + offset, 0, 0), 0);
    ASSERT_EQ(record->Read({512, 0, 512, 512}, 0, -1, out.data() + offset + 8, 0, 0), 0);
    EXPECT_EQ(std::memcmp(out.data() + offset + 8, samples.data(), bytes), 0);
    // The byte just before the destination must keep its filler, which shows that the read didn't
    // start early.
    EXPECT_EQ(out[offset + 7], 0x33);
  }
}

TEST(PagedGrid, NativeTilesOutsideTheGridAndWithoutLoading) {
  QVRef<CImageRecFile> record = MakePaged({0, 0, 600, 100}, 8, 1);
  // A non-null start value proves that the failing call itself clears the pointer.
  CImageTile* tile = reinterpret_cast<CImageTile*>(1);
  // A width of 600 makes columns 0 and 1 only, so column 2 is the first one outside.
  EXPECT_EQ(record->GetNativeTile(0, 2, 0, &tile), -1);
  EXPECT_EQ(tile, nullptr);
  EXPECT_EQ(record->GetNativeTile(-1, 0, 0, &tile), -1);
  // Without loading, the tile still comes back held, so the use has to be released even though no
  // storage was made.
  ASSERT_EQ(record->GetNativeTile(0, 1, kQVImageNativeTileNoLoad, &tile), 0);
  EXPECT_FALSE(tile->HasStorage());
  EXPECT_NE(tile->GetLock(), 0);
  EXPECT_TRUE(record->TileInUse());
  tile->ReleaseUse();
  EXPECT_FALSE(record->TileInUse());
  EXPECT_FALSE(record->GetTileLoaded(0, 1));
}

TEST(PagedGrid, SameSizeAtANewOriginKeepsPixelsOtherSizesDropThem) {
  QVRef<CImageRecFile> record = MakePaged({0, 0, 700, 300}, 8, 2);
  const auto samples = Pattern<uint8_t>(700 * 300 * 2, 9);
  ASSERT_EQ(record->Write({0, 0, 700, 300}, 0, -1, samples.data(), 0, 0), 0);
  // The size is unchanged, so the tiles keep their storage and only their positions move.
  ASSERT_EQ(record->AdjustBounds({-100, 50, 700, 300}, 0, 1), 0);
  EXPECT_EQ(record->GetTileAt(1)->GetX(), -100 + 512);
  EXPECT_EQ(ReadRect<uint8_t>(record.get(), {-100, 50, 700, 300}), samples);
  record->AdjustOrigin({5, 6});
  EXPECT_EQ(record->GetTileAt(1)->GetY(), 6);
  EXPECT_EQ(ReadRect<uint8_t>(record.get(), {5, 6, 700, 300}), samples);
  const int64_t used = CImageRecMgr::GetSharedInstance().GetCacheMemUsed();
  // Swapping the sides still needs two tiles, now one above the other, but the old ones aren't
  // reused: the count falls by both, at 512 x 512 x 2 bytes apiece, and the new grid reads zero.
  ASSERT_EQ(record->AdjustBounds({0, 0, 300, 700}, 0, 1), 0);
  EXPECT_EQ(record->GetTileRows(), 2);
  EXPECT_EQ(record->GetTileColumns(), 1);
  EXPECT_EQ(CImageRecMgr::GetSharedInstance().GetCacheMemUsed(), used - 2 * 512 * 512 * 2);
  for (uint8_t v : ReadRect<uint8_t>(record.get(), {0, 0, 300, 700})) ASSERT_EQ(v, 0);
}

TEST(PagedGrid, DestroyingARecordGivesItsTilesBack) {
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  const int64_t used = manager.GetCacheMemUsed();
  {
    QVRef<CImageRecFile> record = MakePaged({0, 0, 1024, 1024}, 8, 4);
    // Filling reaches all four tiles, each 512 x 512 x 4 bytes, which is 1 MiB.
    ASSERT_EQ(record->Fill(7), 0);
    EXPECT_EQ(manager.GetCacheMemUsed() - used, 4 * 1024 * 1024);
  }
  EXPECT_EQ(manager.GetCacheMemUsed(), used);
  EXPECT_EQ(manager.CalcCacheSize(), manager.GetCacheMemUsed());
}

TEST(PagedGrid, TileMapShowsEachTilesState) {
  QVRef<CImageRecFile> record = MakePaged({0, 0, 1500, 600}, 8, 1);
  const uint8_t pixel = 1;
  // The grid is three columns by two rows. The written tile 0 shows as s, the texture-dirty tile 1
  // as v, tile 2 as C, and tile 3, given a value that is no known state, as a question mark. Tiles
  // 4 and 5 stay blank as never accessed.
  ASSERT_EQ(record->Write({0, 0, 1, 1}, 0, -1, &pixel, 0, 0), 0);
  record->GetTileAt(1)->SetTextureDirty(true);
  record->GetTileAt(2)->SetCoherenceState(0x7469436F);
  record->GetTileAt(3)->SetCoherenceState(5);
  // The capture has to exist before the dump, since the map is read from what was logged.
  zelktest::LogCapture sink;
  record->DumpCoherenceStateTileMap();
  const std::string t = sink.All();
  EXPECT_NE(t.find("Coherence state for image "), std::string::npos);
  EXPECT_NE(
      t.find(
          "\n+++++\n+svC+   ' ' = tile not yet accessed\n+?  +   's' = tile's RAM representation most recent\n+++++\n"),
      std::string::npos)
      << t;
  // Legend texts stand beside the first five rows only.
  QVRef<CImageRecFile> tall = MakePaged({0, 0, 512, 6 * 512}, 8, 1);
  zelktest::LogCapture tallSink;
  tall->DumpCoherenceStateTileMap();
  EXPECT_NE(tallSink.All().find("\n+++\n"
                                "+ +   ' ' = tile not yet accessed\n"
                                "+ +   's' = tile's RAM representation most recent\n"
                                "+ +   'v' = tile's VRAM representation most recent\n"
                                "+ +   'C' = tile's RAM and VRAM are identical (coherent)\n"
                                "+ +   '?' = error state. Unknown coherence value\n"
                                "+ +\n"
                                "+++\n"),
            std::string::npos)
      << tallSink.All();
}

// A record smaller than a tile each way holds one tile of its own size (rounded up to 16), so a
// small layer's memory follows its pixels; from a tile's side on the grid is of whole tiles.
TEST(PagedGrid, SmallImagesGetOneTileOfTheirOwnSize) {
  // The larger side decides: 100 rounds up to 112, 1 to 16 and 511 to 512. In the 300 x 600 case
  // the height alone passes 512, so the grid is of whole tiles.
  struct Case {
    _QVRect bounds;
    int32_t tile;
  } cases[] = {{{0, 0, 100, 100}, 112}, {{5, -7, 1, 1}, 16}, {{0, 0, 511, 40}, 512}, {{0, 0, 300, 600}, 512},
               {{0, 0, 2000, 100}, 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bounds.width);
    // Built without MakePaged, which passes a tile size to the constructor, so that the record
    // picks its size from the bounds.
    QVRef<CImageRecFile> record(new CImageRecFile());
    ASSERT_EQ(record->Initialize(c.bounds, 8, 4, 0, 0, 2, true), 0);
    EXPECT_EQ(record->GetTileSize(), c.tile);
    EXPECT_EQ(record->GetTileAt(0)->GetBounds().x, c.bounds.x);
    EXPECT_EQ(record->GetTileAt(0)->GetBounds().width, c.tile);
  }
  // A layer of 100 x 100 written whole: 112 x 112 x 4 bytes resident, the pixels read back.
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  const int64_t before = manager.GetCacheMemUsed();
  QVRef<CImageRecFile> layer(new CImageRecFile());
  ASSERT_EQ(layer->Initialize({40, 30, 100, 100}, 8, 4, 0, 1, 2, true), 0);
  const auto samples = Pattern<uint8_t>(100 * 100 * 4, 5);
  ASSERT_EQ(layer->Write({40, 30, 100, 100}, 0, -1, samples.data(), 0, 0), 0);
  EXPECT_EQ(manager.GetCacheMemUsed() - before, 112 * 112 * 4);
  EXPECT_EQ(ReadRect<uint8_t>(layer.get(), {40, 30, 100, 100}), samples);
  // Another size makes a grid for it: a full-size layer gets whole tiles again.
  ASSERT_EQ(layer->AdjustBounds({0, 0, 1500, 900}, 0, 3), 0);
  EXPECT_EQ(layer->GetTileSize(), 512);
  EXPECT_EQ(layer->GetTileColumns(), 3);
  // Records made like it are sized for their own bounds.
  CImageRec* made = nullptr;
  // The larger side, 50, rounds up to 64. The new record comes back as a plain pointer, so it is
  // released by hand below.
  ASSERT_EQ(layer->CreateInstance({0, 0, 50, 20}, 8, 4, 0, 1, true, &made), 0);
  EXPECT_EQ(static_cast<CImageRecFile*>(made)->GetTileSize(), 64);
  made->Release();
}

// A read of tiles never written gives zeros and makes no storage; the first write makes it.
TEST(PagedGrid, TilesAreMadeWhenFirstWrittenNotWhenRead) {
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  const int64_t before = manager.GetCacheMemUsed();
  QVRef<CImageRecFile> record = MakePaged({0, 0, 1024, 1024}, 16, 3);
  // Room for four rows of three samples, prefilled with a non-zero value so that the zeros must
  // come from the read.
  std::vector<uint16_t> out(1024 * 3 * 4, 0xABCD);
  // Rows 500 to 503 stay within the upper row of tiles, so the read spans tiles 0 and 1. Byte
  // swapping leaves zeros as they are.
  ASSERT_EQ(record->Read({0, 500, 1024, 4}, 0, -1, out.data(), 0, kQVImageIOByteSwap), 0);
  for (uint16_t v : out) ASSERT_EQ(v, 0);
  for (int32_t i = 0; i < record->GetTileCount(); ++i) EXPECT_FALSE(record->GetTileAt(i)->HasStorage()) << i;
  EXPECT_EQ(manager.GetCacheMemUsed(), before);
  // One pixel written in tile 1: the read of both rows of tiles makes none other.
  const uint16_t pixel[3] = {7, 8, 9};
  ASSERT_EQ(record->Write({600, 10, 1, 1}, 0, -1, pixel, 0, 0), 0);
  std::vector<uint16_t> row(1024 * 3);
  // This row crosses tile 0, which has no storage, and tile 1, which has, so zeros and stored
  // pixels are joined in one result.
  ASSERT_EQ(record->Read({0, 10, 1024, 1}, 0, -1, row.data(), 0, 0), 0);
  EXPECT_EQ(row[600 * 3 + 2], 9);
  EXPECT_EQ(row[0], 0);
  EXPECT_FALSE(record->GetTileAt(0)->HasStorage());
  EXPECT_TRUE(record->GetTileAt(1)->HasStorage());
  EXPECT_EQ(manager.GetCacheMemUsed() - before, 512 * 512 * 6);
}

// A small tile goes to the scratch store and comes back with its pixels.
TEST(PagedGrid, SmallTilesAreSavedAndLoadedBack) {
  QVRef<CImageRecFile> record(new CImageRecFile());
  ASSERT_EQ(record->Initialize({0, 0, 90, 70}, 16, 3, 0, 0, 2, true), 0);
  const auto samples = Pattern<uint16_t>(90 * 70 * 3, 8);
  ASSERT_EQ(record->Write({0, 0, 90, 70}, 0, -1, samples.data(), 0, 0), 0);
  // The written tile is dirty, so its pixels have to reach the store before the storage is
  // dropped. The storage check that follows ensures that the last read can't be served from
  // memory.
  ASSERT_EQ(record->Purge(), 0);
  EXPECT_FALSE(record->GetTileAt(0)->HasStorage());
  EXPECT_EQ(ReadRect<uint16_t>(record.get(), {0, 0, 90, 70}), samples);
}
