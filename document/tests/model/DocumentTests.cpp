// Image documents: initial values, the mode table, layer identifiers and order, the
// declared layer count, parts by kind and tile counts.
#include <gtest/gtest.h>

#include "CImageDoc.h"

namespace {

TEST(Document, NewDocumentValues) {
  QVRef<CImageDoc> doc(new CImageDoc());
  EXPECT_EQ(doc->GetImageMode(), 0);
  // A new document reports mode 0 but has no planes yet; calling SetImageMode(0) gives it three,
  // as the first row of ModeTable shows.
  EXPECT_EQ(doc->GetNumPlanes(), 0);
  EXPECT_EQ(doc->GetDepth(), 8);
  EXPECT_EQ(doc->GetColorSpaceType(), 0);
  EXPECT_EQ(doc->fDensityUnit, 1);
  EXPECT_EQ(doc->fDensityX, 72.0);
  EXPECT_EQ(doc->fDensityY, 72.0);
  EXPECT_EQ(doc->fInTileWidth, 512);
  EXPECT_EQ(doc->fInTileHeight, 512);
  EXPECT_EQ(doc->fOutTileWidth, 512);
  EXPECT_EQ(doc->fOutTileHeight, 512);
  EXPECT_EQ(doc->fStatus, 2);
  EXPECT_EQ(doc->GetLayerCount(), 0);
  EXPECT_EQ(doc->PeekNextLayerID(), 2);
  EXPECT_NE(doc->GetColorProfile(), nullptr);
  EXPECT_NE(doc->GetMetaData(), nullptr);
}

// Each row lists mode, planes, bytes per plane, depth in bits and colour space. Depth is eight
// times the plane bytes in every row. Mode 18 stands out with colour space 2 and a single 16-bit
// plane, and modes 19 and -1 give the same values as mode 0.
TEST(Document, ModeTable) {
  struct Case {
    int32_t mode, planes, planeBytes, depth, colorSpace;
  } table[] = {{0, 3, 1, 8, 0},   {1, 1, 1, 8, 1},   {2, 1, 1, 8, 0},   {3, 3, 1, 8, 2},   {4, 4, 1, 8, 3},
               {7, 3, 1, 8, 0},   {8, 1, 1, 8, 0},   {9, 3, 1, 8, 8},   {10, 1, 2, 16, 1}, {11, 3, 2, 16, 2},
               {12, 3, 2, 16, 8}, {13, 4, 2, 16, 3}, {15, 3, 2, 16, 0}, {16, 3, 4, 32, 2}, {17, 3, 4, 32, 0},
               {18, 1, 2, 16, 2}, {19, 3, 1, 8, 0},  {-1, 3, 1, 8, 0}};
  for (const Case& c : table) {
    QVRef<CImageDoc> doc(new CImageDoc());
    doc->SetImageMode(c.mode);
    EXPECT_EQ(doc->GetNumPlanes(), c.planes) << c.mode;
    EXPECT_EQ(doc->fPlaneBytes, c.planeBytes) << c.mode;
    EXPECT_EQ(doc->GetDepth(), c.depth) << c.mode;
    EXPECT_EQ(doc->GetColorSpaceType(), c.colorSpace) << c.mode;
    // The static lookups must agree with what SetImageMode stored in the document.
    EXPECT_EQ(CImageDoc::ImagePlanesFromMode(c.mode), c.planes);
    EXPECT_EQ(CImageDoc::PlaneBytesFromMode(c.mode), c.planeBytes);
  }
}

TEST(Document, ModeFromColourSpaceAndDepth) {
  struct Case {
    int32_t colorSpace, depth, mode;
  } table[] = {{1, 8, 1},   {1, 16, 10}, {2, 8, 3}, {2, 16, 11}, {2, 32, 16}, {3, 8, 4},
               {3, 16, 13}, {5, 8, 5},   {8, 8, 9}, {8, 16, 12}, {9, 16, 18}, {7, 8, 3}};
  for (const Case& c : table) {
    QVRef<CImageDoc> doc(new CImageDoc());
    doc->SetImageMode(c.colorSpace, c.depth);
    EXPECT_EQ(doc->GetImageMode(), c.mode) << c.colorSpace << "/" << c.depth;
  }
  // Colour space 9 is not kept: with depth 16 it selects mode 18, which reports colour space 2.
  // Feeding that 2 back in with depth 16 would select mode 11, so the pair does not round trip.
  QVRef<CImageDoc> doc(new CImageDoc());
  doc->SetImageMode(9, 16);
  EXPECT_EQ(doc->GetNumPlanes(), 1);
  EXPECT_EQ(doc->fPlaneBytes, 2);
  EXPECT_EQ(doc->GetColorSpaceType(), 2);
}

TEST(Document, LayersGetNewIdentifiersAndIndexZeroIsTheTop) {
  QVRef<CImageDoc> doc(new CImageDoc());
  doc->SetImageMode(3);
  CImageLayer* a = doc->AddLayer(CFSTR("a"), {0, 0, 4, 4}, false, 0, 0, -1);
  CImageLayer* b = doc->AddLayer(CFSTR("b"), {0, 0, 4, 4}, false, 0, 0, -1);
  // Index -1 appends and index 0 inserts at the top, so the order is now c, a, b while the
  // identifiers follow the order of the calls.
  CImageLayer* c = doc->AddLayer(CFSTR("c"), {0, 0, 4, 4}, true, 0, 0, 0);
  EXPECT_EQ(a->GetID(), 2);
  EXPECT_EQ(b->GetID(), 3);
  EXPECT_EQ(c->GetID(), 4);
  EXPECT_EQ(doc->GetLayerAtIndex(0), c);
  EXPECT_EQ(doc->GetLayerAtIndex(2), b);
  EXPECT_EQ(doc->GetTargetLayer(), c);
  EXPECT_EQ(doc->GetLayerWithID(3), b);
  EXPECT_EQ(doc->GetLayerWithID(99), nullptr);
  EXPECT_EQ(doc->GetIndexOfLayer(a), 1);
  // The layer takes its depth and colour space from the document's mode 3, so the mode has to be
  // set before layers are added.
  EXPECT_EQ(a->GetDepth(), 8);
  EXPECT_EQ(a->GetColorSpaceType(), 2);

  // The order goes from c, a, b to a, b, c.
  doc->MoveLayer(0, 2);
  EXPECT_EQ(doc->GetLayerAtIndex(2), c);
  EXPECT_EQ(doc->GetTargetLayer(), c) << "a moved target stays the target";
  EXPECT_EQ(c->GetID(), 4) << "moving keeps the identifier";
  // SetTargetLayer returns the layer that was the target before and moves the fTarget flag from it
  // to the new one.
  EXPECT_EQ(doc->SetTargetLayer(a), c);
  EXPECT_EQ(c->fTarget, 0);
  EXPECT_EQ(a->fTarget, 1);
  doc->RemoveLayer(a);
  // Removing the target leaves the document without one; no neighbour takes its place.
  EXPECT_EQ(doc->GetTargetLayer(), nullptr);
  EXPECT_EQ(doc->GetLayerCount(), 2);
  doc->RemoveAllLayers();
  EXPECT_EQ(doc->GetLayerCount(), 0);
  EXPECT_EQ(doc->GetNextLayerID(), 5) << "identifiers are never reused";
}

TEST(Document, DeclaredLayerCountOnlyWhileEmpty) {
  QVRef<CImageDoc> doc(new CImageDoc());
  EXPECT_EQ(doc->SetLayerCount(5), 0);
  EXPECT_EQ(doc->GetLayerCount(), 5);
  doc->AddLayer(nullptr, {0, 0, 1, 1}, false, 0, 0, -1);
  EXPECT_EQ(doc->SetLayerCount(7), kQVResultFailed);
  // With one real layer present the declared 5 is still the answer, and the refused 7 has not
  // replaced it.
  EXPECT_EQ(doc->GetLayerCount(), 5);
}

TEST(Document, PartsByKindAnswerNoneWhenMissing) {
  QVRef<CImageDoc> doc(new CImageDoc());
  doc->SetImageMode(3);
  CImageLayer* layer = doc->AddLayer(nullptr, {0, 0, 1025, 512}, false, 1, 0, -1);
  ASSERT_EQ(layer->CreateImage(), 0);
  // Identifier 99 belongs to no layer, and 0 and 6 lie on either side of the kinds 1 to 5, so a
  // wrong kind and a wrong identifier both answer null.
  for (int32_t kind : {1, 2, 3, 4, 5, 0, 6}) {
    EXPECT_EQ(doc->GetImage(kind, 99), nullptr) << kind;
    EXPECT_EQ(doc->GetDstImage(kind, 99), nullptr) << kind;
    EXPECT_EQ(doc->GetChannels(kind, 99), nullptr) << kind;
  }
  // Kind 1 finds a layer by its identifier, which is 2 for the first layer added. Kind 5 takes the
  // same identifier but answers with that layer's mask.
  EXPECT_EQ(doc->GetImage(1, 2), layer->GetImage());
  EXPECT_EQ(doc->GetChannels(1, 2), layer->GetChannels());
  EXPECT_EQ(doc->GetImage(5, 2), nullptr) << "no layer mask yet";
  ASSERT_EQ(layer->CreateLayerMask(nullptr), 0);
  EXPECT_EQ(doc->GetImage(5, 2), layer->GetLayerMask()->GetImage());

  QVRef<CImageAlpha> alpha(CImageAlpha::CreateWithParams({0, 0, 512, 512}, 8, 1));
  doc->SetAlphaGroup(alpha.get());
  QVRef<CImageSelection> selection(new CImageSelection());
  doc->SetSelection(selection.get());
  EXPECT_EQ(doc->GetImageCount(), 3);
  int32_t columns = 0, rows = 0;
  doc->GetTileInfo(&columns, &rows);
  // Tiles are counted per part, rounded up, and summed: a width of 1025 over 512 gives 3 columns,
  // the 512 wide alpha group gives 1 and the new selection 0. The layer mask adds nothing.
  EXPECT_EQ(columns, 3 + 1 + 0);
  EXPECT_EQ(rows, 1 + 1 + 0);
  // A tile width of zero cannot be divided by, so both counts come back as 0 although the tile
  // height is still 512.
  doc->fInTileWidth = 0;
  doc->GetTileInfo(&columns, &rows);
  EXPECT_EQ(columns, 0);
  EXPECT_EQ(rows, 0);
}

TEST(Document, PathNamesTheDocumentAndPreviewsListSmallestFirst) {
  QVRef<CImageDoc> doc(new CImageDoc());
  CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, CFSTR("/photos/beach.jpg"), kCFURLPOSIXPathStyle, false);
  doc->SetName(CFSTR("other"));
  // The path is set after the name on purpose: its last component replaces "other".
  doc->SetPath(url);
  CFRelease(url);
  EXPECT_TRUE(CFEqual(doc->GetName(), CFSTR("beach.jpg")));
  QVImageRef thumb = nullptr, full = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 2, 2}, 8, 3, 2, 0, 1, &thumb), 0);
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 8, 8}, 8, 3, 2, 0, 1, &full), 0);
  // The larger preview is set first, so a list that merely echoed the order of the calls would
  // fail.
  doc->SetFullSizePreview(full);
  doc->SetThumbnail(thumb);
  CFArrayRef previews = doc->GetAllPreviews();
  ASSERT_EQ(CFArrayGetCount(previews), 2);
  EXPECT_EQ(CFArrayGetValueAtIndex(previews, 0), thumb);
  EXPECT_EQ(CFArrayGetValueAtIndex(previews, 1), full);
  CFRelease(previews);
  QVImageRelease(thumb);
  QVImageRelease(full);
}

TEST(Document, OptionTwoPromotesAnEightBitDocument) {
  QVRef<CImageDoc> doc(new CImageDoc());
  doc->SetImageMode(3);
  CImageLayer* layer = doc->AddLayer(nullptr, {0, 0, 2, 2}, false, 0, 0, -1);
  // Option 2 turns mode 3 into its 16-bit counterpart 11, remembers the 8 bits it came from and
  // also deepens layers already in the document. The 32-bit document below keeps its mode.
  doc->SetOptions(2);
  EXPECT_EQ(doc->GetImageMode(), 11);
  EXPECT_EQ(doc->GetOriginalDepth(), 8);
  EXPECT_EQ(layer->GetDepth(), 16);
  QVRef<CImageDoc> deep(new CImageDoc());
  deep->SetImageMode(16);
  deep->SetOptions(2);
  EXPECT_EQ(deep->GetImageMode(), 16);
  EXPECT_EQ(deep->GetOriginalDepth(), 32);
}

}  // namespace
