// The export preset's records: unit conversions, every resize type's size, the JSON of the
// preset and its sections with their read defaults, the job data, and the presets as the preset
// service keeps them.
#include "HMExportJobData.h"
#include "HMExportMgr.h"
#include "HMExportParams2.h"
#include "HMSettings.h"
#include "QVNDService.h"
#include "SettingsTestSupport.h"
#include "ZelkTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds export records from setters or JSON and compares what they calculate, write and read
// back, then sends presets through the shared export manager. Records are held in QVRef, while the
// raw pointers the manager hands out are released by hand after use. The ExportPresets tests share
// the preset store, so their fixture empties it after each test, and ExportPrevious changes the
// shared settings. Text that is not a JSON object gives an empty one here, so a slip in a table
// row reads as missing keys.
QJsonObject Json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

TEST(ExportUnits, LengthsAndResolutionsConvertInSinglePrecision) {
  // At 300 per inch, 2.54 of unit 3 give 1 of unit 2 and 300 of unit 1, and 25.4 of unit 4 also
  // give 300. The other way, 600 of unit 1 divided by 300 give 2 of unit 2.
  EXPECT_FLOAT_EQ(HMExportMgr::convertFromToDimensionUnit(3, 2.54f, 2, 300.0, 0), 1.0f);
  EXPECT_FLOAT_EQ(HMExportMgr::convertFromToDimensionUnit(3, 2.54f, 1, 300.0, 0), 300.0f);
  EXPECT_FLOAT_EQ(HMExportMgr::convertFromToDimensionUnit(4, 25.4f, 1, 300.0, 0), 300.0f);
  EXPECT_FLOAT_EQ(HMExportMgr::convertFromToDimensionUnit(1, 600.0f, 2, 300.0, 0), 2.0f);
  // From unit 2 to unit 1 the value is multiplied by 2.54, so 100 becomes 254, and the way back
  // divides. The double results are narrowed to float so that the comparison allows for
  // single-precision rounding.
  EXPECT_FLOAT_EQ(float(HMExportMgr::convertResizeFromToResolutionUnits(2, 100.0, 1)), 254.0f);
  EXPECT_FLOAT_EQ(float(HMExportMgr::convertResizeFromToResolutionUnits(1, 254.0, 2)), 100.0f);
  // The comparison is exact: 0.1 as a double differs from 0.1 that has passed through a float, so
  // returning the argument untouched for equal units would fail here.
  EXPECT_EQ(HMExportMgr::convertResizeFromToResolutionUnits(1, 0.1, 1), double(0.1f)) << "equal units narrow";
}

// One row of the resize table: the JSON to read, the source size, and the expected return code and
// size. Where the code is not 0, w and h are not compared.
struct SizeCase {
  const char* what;
  const char* json;
  int sourceW, sourceH;
  int code, w, h;
};

TEST(ExportResize, EveryTypeGivesTheSizeTheRunWrites) {
  // Sizes taken from one edge, a percentage or megapixels keep the source's aspect and round to
  // the nearest pixel. A short edge of 1000 from 4000 x 3000 gives 4000 * 1000 / 3000 = 1333.3, so
  // 1333. For 12 megapixels from 6000 x 4000 the scale is the root of 12 / 24, about 0.7071,
  // giving 4242.6 x 2828.4, so 4243 x 2828; 150 megapixels scale by 2.5. Half of 1001 is 500.5 and
  // goes up to 501.
  const SizeCase cases[] = {
      {"long edge, landscape", R"({"type":2,"resizeByLongEdge":1000})", 4000, 3000, 0, 1000, 750},
      {"long edge, portrait", R"({"type":2,"resizeByLongEdge":1000})", 3000, 4000, 0, 750, 1000},
      {"short edge", R"({"type":3,"resizeByShortEdge":1000})", 4000, 3000, 0, 1333, 1000},
      {"long edge in inches", R"({"type":2,"resizeByLongEdge":10,"resizeByLongEdgeUnits":2})", 4000, 3000, 0, 3000, 2250},
      {"ppcm resolution", R"({"type":2,"resizeByLongEdge":1,"resizeByLongEdgeUnits":2,"resUnits":2,"resolution":118.11})",
       4000, 3000, 0, 300, 225},
      {"width", R"({"type":4,"fixedDimensions":{"width":1000,"height":0}})", 3000, 2000, 0, 1000, 667},
      {"height", R"({"type":5,"fixedDimensions":{"width":0,"height":500}})", 3000, 2000, 0, 750, 500},
      {"percentage rounds halves away", R"({"type":7,"percentage":50})", 1001, 999, 0, 501, 500},
      {"percentage 0", R"({"type":7,"percentage":0})", 1001, 999, 1005, 0, 0},
      {"percentage 401", R"({"type":7,"percentage":401})", 1001, 999, 1005, 0, 0},
      {"megapixels", R"({"type":6,"megapixels":12})", 6000, 4000, 0, 4243, 2828},
      {"megapixels 0 is out of range", R"({"type":6,"megapixels":0})", 6000, 4000, 1005, 0, 0},
      {"megapixels 151 is out of range", R"({"type":6,"megapixels":151})", 6000, 4000, 1005, 0, 0},
      {"megapixels 150 enlarge", R"({"type":6,"megapixels":150})", 6000, 4000, 0, 15000, 10000},
      {"megapixels ignore the percentage", R"({"type":6,"megapixels":12,"percentage":0})", 6000, 4000, 0, 4243, 2828},
      {"box of another aspect, no crop", R"({"type":1,"fixedDimensions":{"width":1000,"height":1000}})", 4000, 3000,
       1025, 0, 0},
      {"box of the same aspect", R"({"type":1,"fixedDimensions":{"width":1000,"height":1000}})", 3000, 3000, 0, 1000, 1000},
      {"box filled", R"({"type":1,"crop":1,"fixedDimensions":{"width":800,"height":600}})", 3000, 3000, 0, 800, 600},
      {"no resize", R"({"type":0})", 3000, 3000, 1025, 0, 0},
      {"grows without the flag", R"({"type":2,"resizeByLongEdge":5000})", 4000, 3000, 0, 5000, 3750},
      {"dontEnlarge keeps the source", R"({"type":2,"resizeByLongEdge":5000,"dontEnlarge":true})", 4000, 3000, 0, 4000, 3000},
      {"long edge 0", R"({"type":2,"resizeByLongEdge":0})", 4000, 3000, 1029, 0, 0},
  };
  for (const SizeCase& c : cases) {
    // Each row needs a new record, because a read without fixedDimensions keeps the width and
    // height already there and a reused record would carry them into the next row.
    QVRef<HMExportResizeParams> resize(new HMExportResizeParams());
    ASSERT_EQ(resize->fromJson(Json(c.json)), 0);
    // No row expects -1, so a failed calculation that wrote zeros can be told from one that left
    // the output alone.
    _QVRect out{-1, -1, -1, -1};
    EXPECT_EQ(resize->calculate(_QVRect{0, 0, c.sourceW, c.sourceH}, out), c.code) << c.what;
    if (c.code == 0) {
      EXPECT_EQ(out.width, c.w) << c.what;
      EXPECT_EQ(out.height, c.h) << c.what;
      EXPECT_EQ(out.x, 0) << c.what;
    } else {
      EXPECT_EQ(out.width, -1) << c.what << ": the output is written on success only";
    }
  }
}

TEST(ExportResize, ReadDefaultsDescriptionAndCopy) {
  QVRef<HMExportResizeParams> made(new HMExportResizeParams());
  EXPECT_TRUE(made->rotateToMatch());
  EXPECT_EQ(made->description(), QStringLiteral("0px x 0px @ 300 ppi"));
  // Set before the read so that the width check below can tell a kept value from a reset one.
  made->setWidth(640);
  made->setHeight(480);
  // Neither rotateToMatch nor fixedDimensions is in this object. The read resets the first and
  // leaves the box size alone, so a missing key does not mean the same thing for both.
  ASSERT_EQ(made->fromJson(QJsonObject{{"type", 6}, {"megapixels", 12}}), 0);
  EXPECT_FALSE(made->rotateToMatch()) << "missing reads false although a new record has it on";
  QVRef<HMExportResizeParams> mistyped(new HMExportResizeParams());
  ASSERT_EQ(mistyped->fromJson(QJsonObject{{"type", 2}, {"rotateToMatch", "yes"}}), 0);
  EXPECT_FALSE(mistyped->rotateToMatch()) << "a value of another type reads as the key missing";
  EXPECT_EQ(made->width(), 640.0f) << "no fixedDimensions: width and height kept";
  EXPECT_EQ(made->method(), 3);
  // With the mark set on the source, a clean copy proves that copy() does not carry it over.
  made->setDirty(true);
  QVRef<HMExportResizeParams> copy(made->copy());
  EXPECT_EQ(copy->megapixels(), 12);
  EXPECT_FALSE(copy->dirty());
  EXPECT_EQ(copy->description(), QStringLiteral("12 Megapixels @ 300 ppi"));
  EXPECT_EQ(copy->toJson(), made->toJson());
}

TEST(ExportMetadata, TheFilterReadsOffWhenMissingOrMistyped) {
  QVRef<HMExportMetadata> made(new HMExportMetadata());
  const QJsonObject json = made->toJson();
  EXPECT_FALSE(json.value("enabled").toBool());
  EXPECT_EQ(json.value("presetGuid"), QJsonValue(QString()));
  ASSERT_EQ(json.value("filter").toObject().size(), 11);
  for (const QJsonValue& block : json.value("filter").toObject()) EXPECT_TRUE(block.toBool());
  // One object has no filter and the other has a string in its place. Both must switch the blocks
  // off, the opposite of a new record, which writes all eleven as on.
  for (const QJsonObject& read : {QJsonObject{{"enabled", true}}, QJsonObject{{"filter", "keywords"}}}) {
    QVRef<HMExportMetadata> metadata(new HMExportMetadata());
    ASSERT_EQ(metadata->fromJson(read), 0);
    EXPECT_EQ(metadata->filter().count(), 0);
  }
  made->filter().EXIF_GPS = false;
  made->setDirty(true);
  QVRef<HMExportMetadata> copy(made->copy());
  EXPECT_FALSE(copy->dirty());
  EXPECT_EQ(copy->filter(), made->filter());
  // Eleven blocks less the one switched off make 10, so the copy took the changed filter and not a
  // new record's.
  EXPECT_EQ(copy->filter().count(), 10);
}

TEST(ExportParams, ANewRecordAndTheReadDefaultsOfAnEmptyObject) {
  QVRef<HMExportParams2> made(new HMExportParams2());
  const QJsonObject fresh = made->toJson();
  // Pins how many keys a new record writes, so a key added to toJson() changes this number. The
  // sections named next are not among them.
  EXPECT_EQ(fresh.size(), 21);
  for (const char* absent : {"resize", "rename", "metadata", "watermark", "sharpening", "finishActions"})
    EXPECT_FALSE(fresh.contains(absent)) << absent;
  // Switching this on is what brings finishActions into the JSON, as a single action of type 2.
  made->setCreateZIP(true);
  const QJsonArray actions = made->toJson().value("finishActions").toArray();
  ASSERT_EQ(actions.size(), 1);
  EXPECT_EQ(actions[0].toObject(), (QJsonObject{{"order", 0}, {"type", 2}, {"basis", 1}, {"time", 2}, {"data1", "Zelk-Export"}}));

  QVRef<HMExportParams2> read(new HMExportParams2());
  // The only key is a quality of the wrong type, so the other values checked below are the read
  // defaults of missing keys. Those defaults are not uniformly off: preserveTransparency and
  // saveTo16Bit read true.
  ASSERT_EQ(read->fromJson(QJsonObject{{"quality", "high"}}), 0);
  EXPECT_EQ(read->fileType(), 0);
  EXPECT_EQ(read->quality(), 90) << "a value of another type reads a new record's quality, not 0";
  EXPECT_EQ(read->compressionType(), -1);
  EXPECT_FALSE(read->embedMetadata());
  EXPECT_FALSE(read->mergeLayers());
  EXPECT_FALSE(read->processIn16Bit());
  EXPECT_EQ(read->threads(), 1);
  EXPECT_EQ(read->dest(), 1);
  EXPECT_TRUE(read->preserveTransparency());
  EXPECT_TRUE(read->saveTo16Bit());
}

// A preset stored without a usable "quality" writes at a new record's quality; a stored number,
// even 0, is what the photographer chose and is kept.
TEST(ExportParams, AMissingOrMistypedQualityReadsANewRecordsAndAStoredOneIsKept) {
  const struct {
    const char* json;
    int quality;
  } cases[] = {
      {R"({})", 90},
      {R"({"fileType":2})", 90},
      {R"({"quality":null})", 90},
      {R"({"quality":"80"})", 90},
      {R"({"quality":[80]})", 90},
      {R"({"quality":0})", 0},
      {R"({"quality":45})", 45},
      {R"({"quality":100})", 100},
  };
  for (const auto& c : cases) {
    QVRef<HMExportParams2> read(new HMExportParams2());
    // 12 appears in no row, so a 90 below has to come from the read and not from the value the
    // constructor left.
    read->setQuality(12);
    ASSERT_EQ(read->fromJson(Json(c.json)), 0) << c.json;
    EXPECT_EQ(read->quality(), c.quality) << c.json;
  }
}

TEST(ExportParams, SectionsCompanionsAndActionsRoundTrip) {
  QVRef<HMExportParams2> params(new HMExportParams2());
  params->setName("Web");
  // The results of these two accessors are dropped. Like resizeParams() below, they can be called
  // on a new record although its JSON has no such optional section yet.
  params->generateSubfolders();
  params->renameRules();
  params->resizeParams()->setEnabled(true);
  params->resizeParams()->setType(HMExportResizeParams::kLongEdge);
  params->resizeParams()->setResizeByLongEdge(2048);
  params->setDirty(false);
  // The second argument decides whether the change marks the record. The mark is cleared just
  // before, since the setters above would otherwise hide the difference.
  params->setDestFolder(QVQtPath("/tmp/out", true), false);
  EXPECT_FALSE(params->dirty()) << "the folder without the mark";
  const QJsonObject json = params->toJson();
  EXPECT_EQ(json.value("generateSubfoldersStyleGuid"), QJsonValue(QString())) << "written even when empty";
  EXPECT_FALSE(json.contains("renameRulesStyleGuid")) << "left out when empty";
  QVRef<HMExportParams2> back(new HMExportParams2());
  // The temporary Ref lives until the end of the full expression, so the data behind get() stays
  // valid while deserialize() reads it.
  ASSERT_EQ(back->deserialize(QVQtCF::Ref<CFDataRef>(params->serialize()).get()), 0);
  EXPECT_EQ(back->toJson(), json);
  EXPECT_EQ(back->destFolder().path(), QStringLiteral("/tmp/out"));

  QVRef<HMExportParams2> actions(new HMExportParams2());
  // This puts one action in the list before the read. The two read from JSON are added to it,
  // which makes 3, so reading twice into the same record would double its actions.
  actions->setShowFilesWhenDone(true);
  actions->setDirty(false);
  ASSERT_EQ(actions->fromJson(Json(R"({"finishActions":[{"type":2},{"type":4,"order":3}]})")), 0);
  EXPECT_EQ(actions->actionCount(), 3u) << "the read appends";
  EXPECT_TRUE(actions->dirty());
  actions->setOpenInApp("/usr/bin/gimp");
  std::vector<int> order;
  for (HMExportAction* action : actions->finishActions()) order.push_back(action->type());
  // Type 4 was read with order 3 and comes first, while type 2 was read without an order and comes
  // last. The list is therefore sorted by order and does not follow the sequence of insertion.
  EXPECT_EQ(order, (std::vector<int>{4, 1, 3, 2})) << "highest order first";

  QVRef<HMExportParams2> jpeg(new HMExportParams2());
  jpeg->setExportOriginal(true);
  EXPECT_EQ(jpeg->fileType(), 0);
  EXPECT_TRUE(jpeg->dirty());
  // Cleared so that the second call, with the same value, can show that only a real change sets
  // the mark.
  jpeg->setDirty(false);
  jpeg->setExportOriginal(true);
  EXPECT_FALSE(jpeg->dirty()) << "unchanged";

  params->generateSubfoldersStyleGuid = "style";
  params->setDirty(true);
  // With false the copy drops the name and the style guid but keeps the sections, as the long edge
  // of 2048 shows.
  QVRef<HMExportParams2> copy(params->copy(false));
  EXPECT_TRUE(copy->name().isEmpty());
  EXPECT_TRUE(copy->generateSubfoldersStyleGuid.empty());
  EXPECT_FALSE(copy->dirty());
  EXPECT_EQ(copy->resizeParams()->resizeByLongEdge(), 2048.0);
}

TEST(ExportParams, BytesThatDoNotParseLeaveTheRecordAndAnArrayReadsDefaults) {
  QVRef<HMExportParams2> params(new HMExportParams2());
  params->setName("Kept");
  EXPECT_EQ(params->deserializeBytes("{not json"), 1001);
  EXPECT_EQ(params->name(), QStringLiteral("Kept"));
  // Valid JSON that is not an object succeeds and reads like an empty one, so the name is wiped.
  // The broken text above fails with 1001 before anything is changed.
  EXPECT_EQ(params->deserializeBytes("[1, 2]"), 0);
  EXPECT_TRUE(params->name().isEmpty());
  EXPECT_EQ(params->quality(), 90);
}

TEST(ExportRename, MissingAndMistypedKeysReadTheNewSetsValues) {
  QVRef<HMRenameRules> rules(new HMRenameRules());
  ASSERT_EQ(rules->fromJson(QJsonObject{{"enabled", "yes"}, {"rename", 5}, {"sequenceStart", 7}}), 0);
  EXPECT_FALSE(rules->enabled());
  EXPECT_TRUE(rules->rename().isEmpty());
  EXPECT_EQ(rules->sequenceStart(), 7);
  // The same set is read again: the start of 7 goes back to 1, so missing keys overwrite earlier
  // values here.
  ASSERT_EQ(rules->fromJson(QJsonObject{}), 0);
  EXPECT_EQ(rules->sequenceStart(), 1);
}

TEST(ExportJobData, HoldsItsSetsAndTellsABackgroundRun) {
  QVRef<HMExportJobData> job(new HMExportJobData());
  EXPECT_EQ(job->photoList(), nullptr);
  EXPECT_FALSE(job->exportInBackground());
  QVRef<HMExportParams2> a(new HMExportParams2()), b(new HMExportParams2()), c(new HMExportParams2());
  job->setExportParams({a.get(), b.get()});
  // The second call replaces the first list and must let go of its references. The count of a is
  // then 2, one for the local QVRef and one for the job; a forgotten release would make it 3.
  job->setExportParams({a.get(), b.get(), c.get()});
  EXPECT_EQ(a->RefCount(), 2) << "held once by the record";
  // The mark is set after the job took the preset, and one such preset among three is enough for a
  // background run.
  c->setAsync(true);
  EXPECT_TRUE(job->exportInBackground());
  c->setName("Mine");
  // Unlike setExportParams(), this stores a copy, at index 3 after the three held presets. The
  // copy has no name, and the quality of 10 set afterwards on the source does not reach it.
  job->addExportParam(c.get());
  c->setQuality(10);
  EXPECT_TRUE(job->paramsAt(3)->name().isEmpty());
  EXPECT_EQ(job->paramsAt(3)->quality(), 90) << "a copy";
  QVRef<HMExportPhotoList> list(new HMExportPhotoList());
  job->setPhotoList(list.get());
  // Setting the list that is already held must leave the count at 2: the local reference and the
  // job's.
  job->setPhotoList(list.get());
  EXPECT_EQ(list->RefCount(), 2);
}

// Stored presets outlive the test that saved them. Without the clean-up, the checks for exactly
// one listed preset would depend on the order of the tests.
class ExportPresets : public ::testing::Test {
 protected:
  void TearDown() override {
    std::vector<HMExportParams2*> presets;
    HMExportMgr::sharedInstance()->getPresets(presets);
    for (HMExportParams2* preset : presets) {
      // The uuid is read from the preset, so the deletion has to come before the Release().
      HMExportMgr::sharedInstance()->deletePreset(preset->presetUuid());
      preset->Release();
    }
  }
};

TEST_F(ExportPresets, SaveListReadAndDelete) {
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  QVRef<HMExportParams2> web(new HMExportParams2());
  web->setName("Web");
  web->resizeParams()->setEnabled(true);
  std::string uuid;
  ASSERT_EQ(manager->saveExportPreset(web.get(), uuid), 0);
  EXPECT_FALSE(uuid.empty());
  EXPECT_EQ(web->presetUuid(), uuid);
  EXPECT_FALSE(web->dirty());
  web->setQuality(70);
  std::string again;
  // The record remembers its uuid from the first save, so the second save overwrites the stored
  // preset and does not add another; the list below still has one.
  ASSERT_EQ(manager->saveExportPreset(web.get(), again), 0);
  EXPECT_EQ(again, uuid) << "a second save keeps the uuid";

  HMExportParams2* read = nullptr;
  ASSERT_EQ(manager->getPresetCopy(uuid, read), 0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->quality(), 70);
  EXPECT_TRUE(read->resizeParams()->enabled());
  EXPECT_FALSE(read->dirty());
  read->Release();
  // An unknown uuid is no error: the code is 0 and the pointer is set to null. Callers have to
  // check the pointer as well, since read still held the released record before this call.
  EXPECT_EQ(manager->getPresetCopy("no-such-preset", read), 0);
  EXPECT_EQ(read, nullptr) << "not found";

  std::vector<HMExportParams2*> listed;
  ASSERT_EQ(manager->getPresets(listed), 0);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]->name(), QStringLiteral("Web"));
  for (HMExportParams2* preset : listed) preset->Release();

  ASSERT_EQ(manager->deletePreset(uuid), 0);
  ASSERT_EQ(manager->getPresetCopy(uuid, read), 0);
  EXPECT_EQ(read, nullptr);
}

// A preset is listed and chosen by its name: one without a name, or of blanks alone, is refused
// and nothing is stored.
TEST_F(ExportPresets, APresetWithoutANameIsNotStored) {
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  // Only the count is needed, so the references are given back at once and the size is compared
  // with a second listing after the refused saves.
  std::vector<HMExportParams2*> before;
  manager->getPresets(before);
  for (HMExportParams2* preset : before) preset->Release();
  for (const QString& name : {QString(), QStringLiteral("   "), QStringLiteral("\t \n")}) {
    QVRef<HMExportParams2> blank(new HMExportParams2());
    blank->setName(name);
    std::string uuid;
    EXPECT_EQ(manager->saveExportPreset(blank.get(), uuid), 1005) << '"' << name.toStdString() << '"';
    EXPECT_TRUE(uuid.empty());
  }
  std::vector<HMExportParams2*> after;
  manager->getPresets(after);
  EXPECT_EQ(after.size(), before.size());
  for (HMExportParams2* preset : after) preset->Release();
}

TEST_F(ExportPresets, APresetThatDoesNotParseIsListedAndRefusedWhenRun) {
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  QVRef<HMExportParams2> broken(new HMExportParams2());
  broken->setName("Broken");
  std::string uuid;
  ASSERT_EQ(manager->saveExportPreset(broken.get(), uuid), 0);
  // The stored text damaged in place.
  QVNDPresetWrapper* stored = nullptr;
  // The preset is damaged through the service underneath the manager, because the manager's own
  // save would write valid JSON again.
  ASSERT_EQ(QVNDService::sharedInstance()->getPresetCopy(QString::fromStdString(uuid), stored), 0);
  ASSERT_NE(stored, nullptr);
  stored->setData("{ not json");
  ASSERT_EQ(QVNDService::sharedInstance()->savePreset(stored, false, "test"), 0);
  stored->Release();

  std::vector<HMExportParams2*> listed;
  manager->getPresets(listed);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]->name(), QStringLiteral("Broken"));
  listed[0]->Release();
  HMExportParams2* read = nullptr;
  // The code 1001 tells an unreadable preset from an unknown one, which gives 0; the pointer is
  // null in both cases.
  EXPECT_EQ(manager->getPresetCopy(uuid, read), 1001);
  EXPECT_EQ(read, nullptr);
}

class ExportPrevious : public apptest::SettingsTest {};

TEST_F(ExportPrevious, PreviousSettingsAndTheFormatsExtensions) {
  apptest::SettingsWritesDrained drained;
  HMSettings* settings = HMSettings::sharedInstance();
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  settings->setExportDialogEnabledPresets({"A", "B"});
  std::vector<std::string> ids;
  bool background = true;
  // With A and B enabled, a last preset C is appended, while B is already in the list and is not
  // added twice.
  for (const auto& [last, expected] : {std::pair<std::string, std::vector<std::string>>{"C", {"A", "B", "C"}},
                                       std::pair<std::string, std::vector<std::string>>{"B", {"A", "B"}}}) {
    settings->setExportDialogLastPreset(last);
    EXPECT_TRUE(manager->previousSettings(ids, background));
    EXPECT_EQ(ids, expected) << last;
  }
  settings->setExportDialogEnabledPresets({});
  settings->setExportDialogLastPreset(std::string());
  // With no enabled presets and no last one there is nothing to restore, which the return value
  // reports.
  EXPECT_FALSE(manager->previousSettings(ids, background));
  EXPECT_EQ(HMExportMgr::extensionFromFileType(2), QStringLiteral("jpg"));
  EXPECT_EQ(HMExportMgr::extensionFromFileType(8), QStringLiteral("png"));
  // A type without an extension gives an empty string, so a caller building a file name has to
  // expect one.
  EXPECT_EQ(HMExportMgr::extensionFromFileType(5), QString());
}

}  // namespace
