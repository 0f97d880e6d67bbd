// Raw-data records of documents over stand-in engine records: the rectangle at 100 %, the
// flags, copies and releases through the raw engine, and missing arguments.
#include <gtest/gtest.h>

#include "CImageFormatLumora.h"
#include "DocTestLog.h"
#include "LumoraTestFiles.h"
#include "QVDoc.h"
#include "QVDocRawData.h"

namespace {

// Fixture for the document's wrapper around engine records. The three configuration files are
// named before each test because copying and releasing a record go through the raw engine, whose
// set-up answers 1026 without them.
class DocRawData : public ::testing::Test {
 protected:
  void SetUp() override {
    lumoratest::ConfigFiles files;
    ASSERT_EQ(CImageFormatLumora::SetConfigFiles(files.list.url, files.sizes.url, files.iso.url), 0);
  }

  // The orientation comes first here, since most tests vary only that, and moves to fourth place
  // in the helper's call.
  static QVLumoraData* Record(int32_t orientation, bool raw = true, bool rawProxy = false, bool chroma = false,
                              bool proxy = true) {
    return lumoratest::StandInRecord(raw, rawProxy, chroma, orientation, proxy);
  }
};

TEST_F(DocRawData, RectangleAt100FollowsTheOrientation) {
  struct Case {
    // Orientations 6 and 8 are quarter turns and swap the sides of the 6000 x 4000 frame. 3 is a
    // half turn and 1 is upright, so both keep them, and so does 0, which names no orientation.
    int32_t orientation, width, height;
  } table[] = {{6, 4000, 6000}, {8, 4000, 6000}, {3, 6000, 4000}, {1, 6000, 4000}, {0, 6000, 4000}};
  for (const Case& c : table) {
    QVDocRawDataRef raw = QVDocRawDataCreate(Record(c.orientation));
    // The nines make sure a field the call leaves untouched is noticed, including x and y, which
    // must become 0.
    _QVRect r{9, 9, 9, 9};
    ASSERT_EQ(QVDocRawDataCalcRawOrigImageRectAt100(raw, &r), 0);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, c.width) << c.orientation;
    EXPECT_EQ(r.height, c.height) << c.orientation;
    _QVSize size{};
    ASSERT_EQ(QVDocRawDataGetFullFrameSize(raw, &size), 0);
    // The full frame size ignores the orientation: the width stays 6000 even where the rectangle
    // above is 4000 wide.
    EXPECT_EQ(size.width, 6000);
    QVDocRawDataRelease(raw);
  }
}

TEST_F(DocRawData, FlagsOfRawNonRawProxyAndChromaRecords) {
  struct Case {
    bool raw, rawProxy, chroma;
  } table[] = {{true, false, false}, {false, false, false}, {true, true, false}, {true, false, true}};
  for (const Case& c : table) {
    QVDocRawDataRef raw = QVDocRawDataCreate(Record(1, c.raw, c.rawProxy, c.chroma));
    // The proxy and chroma flags start as the opposite of what is expected, so a getter that
    // answers 0 without setting them fails.
    bool nonRaw = true, rawProxy = !c.rawProxy, chroma = !c.chroma;
    ASSERT_EQ(QVDocRawDataIsNonRaw(raw, &nonRaw), 0);
    ASSERT_EQ(QVDocRawDataIsRawProxy(raw, &rawProxy), 0);
    ASSERT_EQ(QVDocRawDataIsChroma(raw, &chroma), 0);
    EXPECT_EQ(nonRaw, !c.raw);
    EXPECT_EQ(rawProxy, c.rawProxy);
    EXPECT_EQ(chroma, c.chroma);
    QVDocRawDataRelease(raw);
  }
}

TEST_F(DocRawData, CopyHoldsTheEngineCopyAndReleasesGiveTheObjectsBack) {
  QVLumoraData* record = Record(6, true, true, true);
  // This extra reference keeps the proxy alive after the last release, so that its count can still
  // be read. The counts run from 2 (record and test) to 3 with the copy, then back to 2 and 1.
  CFTypeRef proxy = CFRetain(record->proxyData);
  QVDocRawDataRef raw = QVDocRawDataCreate(record);
  QVDocRawDataRef copy = nullptr;
  ASSERT_EQ(QVDocRawDataCreateCopy(raw, &copy), 0);
  ASSERT_NE(copy, nullptr);
  QVLumoraData* copied = nullptr;
  ASSERT_EQ(QVDocRawDataGetLumoraData(copy, &copied), 0);
  // The copy has an engine record of its own, though both records point to the same proxy object.
  EXPECT_NE(copied, record);
  const void* copiedProxy = nullptr;
  ASSERT_EQ(QVDocRawDataGetProxy(copy, &copiedProxy), 0);
  EXPECT_EQ(copiedProxy, proxy);
  EXPECT_EQ(CFGetRetainCount(proxy), 3);
  QVDocRawDataRelease(copy);
  EXPECT_EQ(CFGetRetainCount(proxy), 2);
  QVDocRawDataRelease(raw);
  EXPECT_EQ(CFGetRetainCount(proxy), 1) << "the engine's release gave the record's objects back";
  CFRelease(proxy);
}

TEST_F(DocRawData, DocumentIsStagedWithProxyAndSource) {
  for (bool proxy : {true, false}) {
    QVDocRef doc = QVDocCreate();
    QVDocRawDataRef raw = QVDocRawDataCreate(Record(1, true, false, false, proxy));
    ASSERT_EQ(QVDocSetRawData(doc, raw), 0);
    // The document keeps the object alive from here on. Below, raw serves only for comparing
    // addresses, and lent stays the document's and is not released.
    QVDocRawDataRelease(raw);
    EXPECT_TRUE(QVDocIsRaw(doc));
    QVDocRawDataRef lent = nullptr;
    ASSERT_EQ(QVDocGetRawData(doc, &lent), 0);
    EXPECT_EQ(lent, raw);
    // Starting from the opposite value proves that the call sets the flag: a document is staged
    // exactly when its record has a proxy.
    bool staged = !proxy;
    ASSERT_EQ(QVDocGetStagedForGPU(doc, &staged), 0);
    EXPECT_EQ(staged, proxy);
    QVDocRelease(doc);
  }
}

TEST_F(DocRawData, MissingArgumentsAreLoggedAndRefused) {
  DocLogCapture log;
  bool flag = true;
  EXPECT_EQ(QVDocRawDataIsChroma(nullptr, &flag), 1005);
  // A refused query still clears its result, so a caller that ignores the code sees false.
  EXPECT_FALSE(flag);
  QVDocRawDataRef raw = QVDocRawDataCreate(Record(1));
  EXPECT_EQ(QVDocRawDataCalcRawOrigImageRectAt100(raw, nullptr), 1005);
  EXPECT_EQ(QVDocRawDataCreateCopy(raw, nullptr), 1005);
  EXPECT_EQ(QVDocRawDataGetSource(nullptr, nullptr), 1005);
  // Each of the four refused calls logs one event.
  EXPECT_EQ(log.Events(1005), 4);
  QVDocRawDataRelease(raw);
}

}  // namespace
