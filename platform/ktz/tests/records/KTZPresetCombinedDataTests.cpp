// The proxy's preset block: a preset's data and extended data written as one block and read back
// the same; data of another form taken as the preset's data; a block cut short or with a length
// past its end read as a preset without data, never beyond the block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include <CoreFoundation/CFData.h>

#include "KTZPreset.h"
#include "KTZPresetCombinedData.h"

namespace {

QByteArray Length(uint64_t value) { return QByteArray(reinterpret_cast<const char*>(&value), sizeof value); }

// A preset with the two parts (empty: none); one reference for the caller.
KTZPreset* PresetWith(const QByteArray& info, const QByteArray& extended) {
  auto* preset = new KTZPreset();
  auto set = [](const QByteArray& bytes, auto apply) {
    if (bytes.isEmpty()) return;
    CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size());
    apply(data);
    CFRelease(data);
  };
  set(info, [preset](CFDataRef d) { preset->setInfo(d); });
  set(extended, [preset](CFDataRef d) { preset->setExtendedInfo(d); });
  return preset;
}

struct Read {
  QByteArray info, extended;
};

Read ReadBack(const QByteArray& block) {
  KTZPreset* preset = nullptr;
  EXPECT_EQ(KTZPresetCombinedData::createPresetFromCombinedData(block, preset), 0);
  EXPECT_NE(preset, nullptr);
  if (!preset) return {};
  Read read{preset->info(), preset->extendedInfo()};
  preset->Release();
  return read;
}

TEST(KTZPresetCombinedData, BothPartsGoInOneBlockAndComeBackTheSame) {
  const QByteArray info("<?xml version=\"1.0\"?><plist><dict/></plist>"), extended("\x00\x01\x02 extended", 12);
  const struct {
    QByteArray info, extended, block;
  } cases[] = {
      {info, extended, QByteArray("combined") + Length(info.size()) + info + Length(extended.size()) + extended},
      {info, QByteArray(), info},  // no extended part: the data as it is
      {QByteArray(), extended, QByteArray()},
      {QByteArray(), QByteArray(), QByteArray()},
  };
  for (const auto& c : cases) {
    KTZPreset* preset = PresetWith(c.info, c.extended);
    const QByteArray block = KTZPresetCombinedData::createCombinedDataFromPreset(*preset);
    preset->Release();
    EXPECT_EQ(block, c.block) << c.info.size() << " " << c.extended.size();
    const Read read = ReadBack(block);
    EXPECT_EQ(read.info, c.info);
    EXPECT_EQ(read.extended, c.block.startsWith("combined") ? c.extended : QByteArray());
  }
}

TEST(KTZPresetCombinedData, DataOfAnotherFormIsThePresetsDataAsItIs) {
  for (const QByteArray& data : {QByteArray("<?xml version=\"1.0\"?>"), QByteArray("comb"),
                                 QByteArray("Combined12345678"), QByteArray("\x00\x00\x00", 3)}) {
    const Read read = ReadBack(data);
    EXPECT_EQ(read.info, data);
    EXPECT_TRUE(read.extended.isEmpty());
  }
}

// Every cut of a block, and lengths that reach past its end (up to the largest 64-bit value),
// give a preset without data: nothing read from beyond the block.
TEST(KTZPresetCombinedData, ABlockCutShortOrWithALengthPastItsEndGivesAPresetWithoutData) {
  const QByteArray info("settings"), extended("more");
  const QByteArray whole = QByteArray("combined") + Length(info.size()) + info + Length(extended.size()) + extended;
  for (qsizetype size = 8; size < whole.size(); ++size) {
    const Read read = ReadBack(whole.left(size));
    EXPECT_TRUE(read.info.isEmpty()) << "cut at " << size;
    EXPECT_TRUE(read.extended.isEmpty()) << "cut at " << size;
  }
  const QByteArray damaged[] = {
      QByteArray("combined") + Length(UINT64_MAX) + info,
      QByteArray("combined") + Length(uint64_t(info.size()) + 1) + info + Length(0),
      QByteArray("combined") + Length(info.size()) + info + Length(UINT64_MAX - 7) + extended,
      QByteArray("combined") + Length(info.size()) + info + Length(uint64_t(INT64_MAX) + 1) + extended,
  };
  for (const QByteArray& block : damaged) {
    const Read read = ReadBack(block);
    EXPECT_TRUE(read.info.isEmpty()) << block.size();
    EXPECT_TRUE(read.extended.isEmpty()) << block.size();
  }
  // Bytes after the second part are not the preset's.
  const Read read = ReadBack(whole + "tail");
  EXPECT_EQ(read.info, info);
  EXPECT_EQ(read.extended, extended);
}

}  // namespace
