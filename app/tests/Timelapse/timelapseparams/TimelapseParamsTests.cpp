// The time-lapse record: its defaults as JSON, the round trip, what a damaged or empty stored
// record reads as (a speed that cannot drive the builder reads as 1), and the two lookups.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

#include "HMTimelapseParams.h"
#include "QVQtPath.h"

namespace {

// Each test builds its own HMTimelapseParams, sets public fields or feeds JSON to deserialize, and
// checks the fields or what the lookups return. Records pass through serialize into a byte array
// and back through deserialize, which returns 0 when the bytes parse. The stored speed alone is
// also checked against a range on the way in. The lookups work from the field's current value, so
// a table of values can drive one record.
TEST(TimelapseParams, ANewRecordSerialisesItsDefaults) {
  QVRef<HMTimelapseParams> params(new HMTimelapseParams);
  QByteArray bytes;
  params->serialize(bytes);
  EXPECT_TRUE(bytes.contains('\n')) << "indented";
  const QJsonObject object = QJsonDocument::fromJson(bytes).object();
  // Each fallback differs from the expected value, so a key that is missing or of the wrong type
  // fails here instead of passing as the default.
  EXPECT_EQ(object.value("logging").toInt(-1), 1);
  EXPECT_EQ(object.value("inputType").toInt(-1), 2);
  EXPECT_EQ(object.value("letterbox").toBool(true), false);
  EXPECT_EQ(object.value("resolution").toInt(-1), 2);
  EXPECT_EQ(object.value("quality").toInt(-1), 3);
  EXPECT_EQ(object.value("framerate").toInt(-1), 1);
  EXPECT_EQ(object.value("detectCameraMovement").toBool(false), true);
  EXPECT_EQ(object.value("background").toBool(true), false);
  EXPECT_EQ(object.value("codec").toInt(-1), 1);
  EXPECT_EQ(object.value("timeDilation").toDouble(-1), 1.0);
  EXPECT_EQ(object.value("reduceFlicker").toBool(true), false);
  // Asserted first because toObject gives an empty object for any other type, and the path check
  // below could not tell that from a real empty path.
  ASSERT_TRUE(object.value("outputFile").isObject());
  EXPECT_TRUE(QVQtPath::fromJsonPayload(object.value("outputFile").toObject()).isEmpty());
}

TEST(TimelapseParams, EveryFieldComesBack) {
  // Every value set here differs from a new record's default, so a field that is not written or
  // not read back shows up as its default.
  QVRef<HMTimelapseParams> made(new HMTimelapseParams);
  made->logging = 0;
  made->inputType = 3;
  made->letterbox = true;
  made->resolution = 4;
  made->quality = 1;
  made->framerate = 3;
  made->detectCameraMovement = false;
  made->background = true;
  made->codec = 3;
  made->outputFile = QVQtPath(QStringLiteral("/photos/night/IMG_0001.mov"));
  // 0.25 is exact in binary, so it can be compared without a tolerance, and it lies inside the
  // accepted range; a speed outside it would come back as 1.
  made->timeDilation = 0.25;
  made->reduceFlicker = true;
  QByteArray bytes;
  made->serialize(bytes);
  QVRef<HMTimelapseParams> read(new HMTimelapseParams);
  ASSERT_EQ(read->deserialize(bytes), 0);
  EXPECT_EQ(read->logging, 0);
  EXPECT_EQ(read->inputType, 3);
  EXPECT_TRUE(read->letterbox);
  EXPECT_EQ(read->resolution, 4);
  EXPECT_EQ(read->quality, 1);
  EXPECT_EQ(read->framerate, 3);
  EXPECT_FALSE(read->detectCameraMovement);
  EXPECT_TRUE(read->background);
  EXPECT_EQ(read->codec, 3);
  EXPECT_EQ(read->outputFile.path(), QStringLiteral("/photos/night/IMG_0001.mov"));
  EXPECT_EQ(read->timeDilation, 0.25);
  EXPECT_TRUE(read->reduceFlicker);
}

TEST(TimelapseParams, DamagedOrEmptyStoredRecords) {
  // Not JSON: 1001 and the defaults stay.
  QVRef<HMTimelapseParams> params(new HMTimelapseParams);
  // The closing brace is missing, so the parse fails as a whole: the readable codec 3 is not taken
  // over and codec stays 1.
  EXPECT_EQ(params->deserialize("{\"codec\": 3"), 1001);
  EXPECT_EQ(params->codec, 1);
  EXPECT_EQ(params->resolution, 2);
  // "{}": integers 0, flags false, the output path kept, the speed 1.
  params->outputFile = QVQtPath(QStringLiteral("/kept/IMG_0001.mp4"));
  // The path is set beforehand because a new record's is empty, which would hide whether a missing
  // key keeps the path or clears it.
  ASSERT_EQ(params->deserialize("{}"), 0);
  // A missing integer does not fall back to the new record's default: inputType goes from 2 to 0.
  EXPECT_EQ(params->inputType, 0);
  EXPECT_EQ(params->codec, 0);
  EXPECT_EQ(params->framerate, 0);
  EXPECT_FALSE(params->detectCameraMovement);
  EXPECT_EQ(params->outputFile.path(), QStringLiteral("/kept/IMG_0001.mp4"));
  EXPECT_EQ(params->timeDilation, 1.0);
  // Mistyped values read as missing ones.
  ASSERT_EQ(params->deserialize("{\"codec\": \"3\", \"letterbox\": 1}"), 0);
  // Neither value is converted: the string "3" does not become 3, nor the number 1 true.
  EXPECT_EQ(params->codec, 0);
  EXPECT_FALSE(params->letterbox);
}

TEST(TimelapseParams, StoredSpeedsOutsideTheRangeReadAsOne) {
  // The rows bracket the accepted range: 0.1 is refused and 0.25 taken at the low end, 4 taken and
  // 9 refused at the high end. Refused speeds become 1 and are not moved to the nearest bound.
  struct {
    const char* json;
    double speed;
  } cases[] = {{"{\"timeDilation\": 0}", 1.0}, {"{\"timeDilation\": -2}", 1.0},    {"{\"timeDilation\": 0.1}", 1.0},
               {"{\"timeDilation\": 9}", 1.0}, {"{\"timeDilation\": \"2\"}", 1.0}, {"{\"timeDilation\": 0.25}", 0.25},
               {"{\"timeDilation\": 4}", 4.0}, {"{\"timeDilation\": 3}", 3.0}};
  for (const auto& c : cases) {
    QVRef<HMTimelapseParams> params(new HMTimelapseParams);
    ASSERT_EQ(params->deserialize(c.json), 0) << c.json;
    EXPECT_EQ(params->timeDilation, c.speed) << c.json;
  }
  // JSON has no way to write NaN or infinity, so these two go straight to the range check.
  EXPECT_FALSE(HMTimelapseParams::validSpeed(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(HMTimelapseParams::validSpeed(std::numeric_limits<double>::infinity()));
}

TEST(TimelapseParams, PostfixAndFrameOfEachValue) {
  QVRef<HMTimelapseParams> params(new HMTimelapseParams);
  // Codec 2 lies between two known values and still has no postfix, so callers must be ready for
  // an empty string.
  struct {
    int32_t codec;
    const char* postfix;
  } codecs[] = {{1, "mp4"}, {3, "mov"}, {2, ""}, {0, ""}};
  for (const auto& c : codecs) {
    params->codec = c.codec;
    EXPECT_EQ(params->postfix(), QString::fromLatin1(c.postfix)) << c.codec;
  }
  // 0 and 5 sit just outside the known values 1 to 4 and give an empty rectangle, not a default
  // size.
  struct {
    int32_t resolution;
    QRect rect;
  } sizes[] = {{1, QRect(0, 0, 1280, 720)},  {2, QRect(0, 0, 1920, 1080)}, {3, QRect(0, 0, 3840, 2160)},
               {4, QRect(0, 0, 4096, 2304)}, {0, QRect(0, 0, 0, 0)},       {5, QRect(0, 0, 0, 0)}};
  for (const auto& c : sizes) {
    params->resolution = c.resolution;
    EXPECT_EQ(params->rect(), c.rect) << c.resolution;
  }
  // An unknown rate gives 0 frames per second, so code that divides by the result has to check it
  // first.
  struct {
    int32_t framerate;
    int fps;
  } rates[] = {{1, 30}, {2, 25}, {3, 24}, {0, 0}, {4, 0}};
  for (const auto& c : rates) {
    params->framerate = c.framerate;
    EXPECT_EQ(params->framesPerSecond(), c.fps) << c.framerate;
  }
}

}  // namespace
