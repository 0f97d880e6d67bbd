// Channels and channel groups: names by layered-file type, what adding a channel gives the
// group, tile counts, rotation of rectangles and images, alpha groups made from parameters.
#include <gtest/gtest.h>

#include <vector>

#include "CImageAlpha.h"
#include "CImageSelection.h"

namespace {

// Sets the fields directly and returns a new object whose reference the caller owns; the tests
// hand it to a QVRef.
CImageChannel* NewChannel(_QVRect rect, int32_t depth, int32_t type = kChannelColor) {
  auto* c = new CImageChannel();
  c->fRect = rect;
  c->fDepth = depth;
  c->fType = type;
  return c;
}

// Null gives an empty string. The string is only read and not released, so it fits getters that
// lend their string.
std::string Str(CFStringRef s) {
  char buf[256] = {};
  if (s) CFStringGetCString(s, buf, sizeof buf, kCFStringEncodingUTF8);
  return buf;
}

bool SameRect(_QVRect a, _QVRect b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

// Besides the named types, the table probes the unnamed stretch at 11, 12 and 15 and the values
// just outside, 0, -3 and 18, which must all fall back to "Untitled".
TEST(ChannelNames, FollowTheLayeredFileType) {
  const std::pair<int32_t, const char*> table[] = {{1, "Red"},       {2, "Green"},
                                                   {3, "Blue"},      {4, "Cyan"},
                                                   {5, "Magenta"},   {6, "Yellow"},
                                                   {7, "Black"},     {8, "L"},
                                                   {9, "A"},         {10, "B"},
                                                   {11, "Untitled"}, {12, "Untitled"},
                                                   {15, "Untitled"}, {16, "Transparency"},
                                                   {17, "Mask"},     {0, "Untitled"},
                                                   {-3, "Untitled"}, {18, "Untitled"}};
  for (auto [type, name] : table) EXPECT_EQ(Str(CImageChannel::GetPSNameFromPSType(type)), name) << type;
}

// The group is made without a size or depth and takes both from the channel added to it.
TEST(ChannelGroup, AddingAChannelGivesTheGroupItsDepthAndRectangle) {
  QVRef<CChannelGroup> group(new CChannelGroup());
  QVRef<CImageChannel> channel(NewChannel({10, 10, 50, 50}, 16));
  group->AddChannel(channel.get());
  EXPECT_EQ(group->GetDepth(), 16);
  EXPECT_TRUE(SameRect(group->GetBounds(), {10, 10, 50, 50}));
  EXPECT_EQ(group->ChannelCount(), 1);
  // One reference is the test's QVRef, the other the group's.
  EXPECT_EQ(channel->RefCount(), 2);  // the group holds one
}

// 1025 pixels in tiles of 512 are two full tiles and one pixel, so 3 columns, while exactly 512
// stays at 1. If either tile side is 0, both counts are 0, even for the side that could be
// divided.
TEST(ChannelGroup, TileInfoRoundsUpAndNeverDividesByZero) {
  struct Case {
    _QVRect rect;
    int32_t tw, th, columns, rows;
  } table[] = {{{0, 0, 1025, 512}, 512, 512, 3, 1},
               {{0, 0, 512, 512}, 512, 512, 1, 1},
               {{0, 0, 0, 0}, 512, 512, 0, 0},
               {{0, 0, 1025, 512}, 0, 512, 0, 0},
               {{0, 0, 1025, 512}, 512, 0, 0, 0}};
  for (const Case& c : table) {
    QVRef<CChannelGroup> group(new CChannelGroup());
    QVRef<CImageChannel> channel(NewChannel(c.rect, 8));
    group->AddChannel(channel.get());
    // Starting at -1 shows that the zero results are really written.
    int32_t columns = -1, rows = -1;
    group->GetTileInfo(c.tw, c.th, &columns, &rows);
    EXPECT_EQ(columns, c.columns) << c.rect.width << " / " << c.tw;
    EXPECT_EQ(rows, c.rows) << c.rect.height << " / " << c.th;
  }
}

// The canvas is 100 x 50. For {10, 5, 20, 10}, direction 2 gives x = 50 - 5 - 10 = 35 and y = 10;
// direction 3 gives x = 5 and y = 100 - 10 - 20 = 70; both swap width and height. Direction 4
// gives x = 70 and y = 35 and keeps the size, and direction 1 changes nothing.
TEST(ChannelGroup, QuarterTurnsMoveTheRectangleWithinTheCanvas) {
  struct Case {
    _QVRect rect;
    int32_t direction;
    _QVRect expected;
  } table[] = {{{0, 0, 100, 50}, 2, {0, 0, 50, 100}},
               {{10, 5, 20, 10}, 2, {35, 10, 10, 20}},
               {{10, 5, 20, 10}, 3, {5, 70, 10, 20}},
               {{10, 5, 20, 10}, 4, {70, 35, 20, 10}},
               {{10, 5, 20, 10}, 1, {10, 5, 20, 10}}};
  for (const Case& c : table) {
    QVRef<CChannelGroup> group(new CChannelGroup());
    // Two channels, so that the check on b shows the turn reaching more than the first one.
    QVRef<CImageChannel> a(NewChannel(c.rect, 8)), b(NewChannel(c.rect, 8));
    group->AddChannel(a.get());
    group->AddChannel(b.get());
    ASSERT_EQ(group->Rotate({0, 0, 100, 50}, c.direction), 0);
    EXPECT_TRUE(SameRect(group->GetBounds(), c.expected)) << c.direction;
    EXPECT_TRUE(SameRect(b->fRect, c.expected)) << "channels follow the group";
  }
}

// A rectangle that fills the canvas lands on itself after a half turn, so only the swapped pixels,
// 10 and 20 becoming 20 and 10, prove that the image was turned.
TEST(ChannelGroup, HalfTurnOfAGroupCoveringTheCanvasKeepsItsRectangleAndRotatesTheImage) {
  QVRef<CChannelGroup> group(new CChannelGroup());
  QVRef<CImageChannel> channel(NewChannel({0, 0, 2, 1}, 8));
  group->AddChannel(channel.get());
  ASSERT_EQ(group->CreateImage(), 0);
  const uint8_t pixels[2] = {10, 20};
  ASSERT_EQ(QVImageWrite2(group->GetImage(), {0, 0, 2, 1}, 0, 0, pixels, 2, 0), 0);
  ASSERT_EQ(group->Rotate({0, 0, 2, 1}, 4), 0);
  EXPECT_TRUE(SameRect(group->GetBounds(), {0, 0, 2, 1}));
  uint8_t out[2] = {};
  ASSERT_EQ(QVImageRead2(group->GetImage(), {0, 0, 2, 1}, 0, 0, out, 2, 0), 0);
  EXPECT_EQ(out[0], 20);
  EXPECT_EQ(out[1], 10);
}

// Three colour channels and one transparency channel make four planes. The channels lie at 5, 5,
// but the image itself starts at 0, 0 and takes only their size.
TEST(ChannelGroup, CreateImageHasOnePlanePerChannelAndTransparency) {
  QVRef<CChannelGroup> group(new CChannelGroup(kGroupPlain, 2));
  for (int32_t type : {kChannelColor, kChannelColor, kChannelColor, kChannelTransparency}) {
    QVRef<CImageChannel> c(NewChannel({5, 5, 40, 30}, 16, type));
    group->AddChannel(c.get());
  }
  ASSERT_EQ(group->CreateImage(), 0);
  QVImageRef image = group->GetImage();
  EXPECT_EQ(QVImageGetNumPlanes(image), 4);
  EXPECT_EQ(QVImageGetDepth(image), 16);
  EXPECT_EQ(QVImageGetTransparency(image), 1);
  // The 2 is the second constructor argument, handed on to the image.
  EXPECT_EQ(QVImageGetColorSpaceType(image), 2);
  EXPECT_TRUE(SameRect(QVImageGetBounds(image), {0, 0, 40, 30}));
  // A second call succeeds without making anything, so pixels already written are not lost.
  ASSERT_EQ(group->CreateImage(), 0);
  EXPECT_EQ(group->GetImage(), image) << "an existing image is kept";
  EXPECT_EQ(group->CreateDstImage(), 0);
  EXPECT_NE(group->GetDstImage(), nullptr);
}

// The destination image depends on the group's image, so asking for it first is a bad parameter
// and leaves it null.
TEST(ChannelGroup, DestinationImageWithoutAnImageIsRefused) {
  QVRef<CChannelGroup> group(new CChannelGroup());
  EXPECT_EQ(group->CreateDstImage(), kQVResultBadParam);
  EXPECT_EQ(group->GetDstImage(), nullptr);
}

// Depth and the dirty flag are passed down to the channels, and the flag is also read back up from
// them.
TEST(ChannelGroup, DepthAndDirtyReachEveryChannel) {
  QVRef<CChannelGroup> group(new CChannelGroup());
  QVRef<CImageChannel> a(NewChannel({0, 0, 4, 4}, 8)), b(NewChannel({0, 0, 4, 4}, 8));
  group->AddChannel(a.get());
  group->AddChannel(b.get());
  EXPECT_FALSE(group->GetDirty());
  // Marks the second channel directly, past the group: one dirty channel is enough to make the
  // whole group dirty.
  b->fDirty = true;
  EXPECT_TRUE(group->GetDirty());
  group->SetDirty(false);
  EXPECT_FALSE(b->fDirty);
  group->SetDepth(16);
  EXPECT_EQ(a->fDepth, 16);
  EXPECT_EQ(b->fDepth, 16);
  QVRef<CChannelGroup> other(new CChannelGroup());
  other->SetID(5);
  group->SetID(3);
  // The lower ID comes first: 3 against 5 gives -1, the reverse gives 1, and equal IDs give 0.
  EXPECT_EQ(group->CompareByID(other.get()), -1);
  EXPECT_EQ(other->CompareByID(group.get()), 1);
  EXPECT_EQ(group->CompareByID(group.get()), 0);
}

// Checks everything that creation fills in for each channel: the number in the names counts from 0
// and matches fIndex, and the external ID has the same text as the name.
TEST(AlphaGroup, MadeFromParametersNamesItsChannels) {
  QVRef<CImageAlpha> alpha(CImageAlpha::CreateWithParams({0, 0, 64, 32}, 8, 2));
  EXPECT_EQ(alpha->GetKind(), 4);
  // Stops the test here if channels are missing, because the loop uses ChannelAt without a null
  // check.
  ASSERT_EQ(alpha->ChannelCount(), 2);
  for (int i = 0; i < 2; ++i) {
    CImageChannel* c = alpha->ChannelAt(i);
    std::string expected = "Alpha-" + std::to_string(i);
    EXPECT_EQ(Str(c->GetName()), expected);
    EXPECT_EQ(Str(c->GetExternalID()), expected);
    EXPECT_EQ(c->fIndex, i);
    EXPECT_EQ(c->fPSType, 19);
    EXPECT_EQ(c->fType, kChannelAlpha);
    EXPECT_EQ(c->fTileSize.width, 512);
    EXPECT_EQ(c->fTileSize.height, 512);
  }
  EXPECT_EQ(QVRef<CImageSelection>(new CImageSelection())->GetKind(), 0);
}

// After a shallow copy both groups point at one image and neither counts it as private. Changing
// the copy's bounds has to give the copy an image of its own first, otherwise the source would be
// resized with it.
TEST(ChannelGroup, ShallowCopySharesPixelsUntilOneSideChangesItsBounds) {
  QVRef<CImageAlpha> source(CImageAlpha::CreateWithParams({0, 0, 16, 16}, 8, 1));
  ASSERT_EQ(source->CreateImage(), 0);
  ASSERT_EQ(QVImageFill(source->GetImage(), 77), 0);
  // Kept as a plain pointer without a retain, so it is valid only while a group still holds the
  // image.
  QVImageRef original = source->GetImage();
  CImageAlpha* raw = nullptr;
  ASSERT_EQ(source->CreateCopy(&raw, true), 0);
  // Takes over the reference that CreateCopy returned through raw.
  QVRef<CImageAlpha> copy(raw);
  EXPECT_EQ(copy->GetImage(), original);
  EXPECT_FALSE(copy->HasPrivatePixels());
  EXPECT_FALSE(source->HasPrivatePixels());
  ASSERT_EQ(copy->SetBounds({0, 0, 8, 8}), 0);
  EXPECT_NE(copy->GetImage(), original);
  EXPECT_TRUE(copy->HasPrivatePixels());
  EXPECT_EQ(source->GetImage(), original);
  EXPECT_EQ(QVImageGetWidth(original), 16) << "the source's image is untouched";
  uint8_t sample = 0;
  // The point 3, 3 lies inside both the old and the new bounds and must still hold the fill value.
  ASSERT_EQ(QVImageRead2(original, {3, 3, 1, 1}, 0, 0, &sample, 1, 0), 0);
  EXPECT_EQ(sample, 77);
}

// With false as the second argument the copy gets its own image and its own channel objects, while
// the ID is carried over.
TEST(ChannelGroup, DeepCopyDuplicatesPixelsAndChannels) {
  QVRef<CImageAlpha> source(CImageAlpha::CreateWithParams({0, 0, 16, 16}, 8, 2));
  source->SetID(4);
  ASSERT_EQ(source->CreateImage(), 0);
  CImageAlpha* raw = nullptr;
  ASSERT_EQ(source->CreateCopy(&raw, false), 0);
  QVRef<CImageAlpha> copy(raw);
  EXPECT_NE(copy->GetImage(), source->GetImage());
  // Needed next to the comparison above, which a copy without any image would pass too.
  EXPECT_NE(copy->GetImage(), nullptr);
  EXPECT_TRUE(source->HasPrivatePixels());
  EXPECT_EQ(copy->GetID(), 4);
  ASSERT_EQ(copy->ChannelCount(), 2);
  EXPECT_NE(copy->ChannelAt(1), source->ChannelAt(1));
  // Compares the string pointers, not the text: both channels hold the same string object.
  EXPECT_EQ(copy->ChannelAt(1)->GetName(), source->ChannelAt(1)->GetName()) << "names are shared";
}

// Level 0 is the group's own image and not a duplicate, so writing to that level would change the
// image.
TEST(ChannelGroup, MipLevelsStartWithTheImage) {
  QVRef<CImageAlpha> group(CImageAlpha::CreateWithParams({0, 0, 64, 64}, 8, 1));
  ASSERT_EQ(group->CreateImage(), 0);
  ASSERT_EQ(group->CreateMips(), 0);
  // More than one entry means that at least one reduced level was made, and it also guards the
  // access to index 0 below.
  ASSERT_GT(CFArrayGetCount(group->GetMips()), 1);
  EXPECT_EQ(CFArrayGetValueAtIndex(group->GetMips(), 0), group->GetImage());
  EXPECT_EQ(group->PurgeMips(), 0);
  group->ClearMips();
  // Clearing leaves an empty array and not a null one, so its count can still be asked for.
  EXPECT_EQ(CFArrayGetCount(group->GetMips()), 0);
}

}  // namespace
