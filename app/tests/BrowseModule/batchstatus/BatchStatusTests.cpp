// The batch status record's lines: a message and an error in their one-line forms under the
// batch's channel, nothing at a level below 0, and the channel a batch gives itself.
#include <gtest/gtest.h>

#include "BRBatchStatus.h"

namespace {

// A message line is the channel, the text and the status code; an error line puts the source file
// and line number before the text. The empty message keeps both spaces around it, hence the double
// space in the last line. Its -2 is a status, not a level, so it is still written.
TEST(BatchStatus, MessageAndErrorLines) {
  BRBatchStatus status;
  EXPECT_EQ(status.batchName(), QStringLiteral("Batch")) << "a new record's channel";
  EXPECT_EQ(status.logLevel(), 0);
  status.logBatchMessage(1003, QStringLiteral("Could not open the folder"));
  status.logBatchError(1020, QStringLiteral("BRHDRBatchJob.cpp"), 214, QStringLiteral("The photo is not supported"));
  status.logBatchMessage(-2, QString());
  EXPECT_EQ(status.lines(),
            (QStringList{QStringLiteral("Batch: Could not open the folder Status 1003"),
                         QStringLiteral("Batch: BRHDRBatchJob.cpp line 214 The photo is not supported Status 1020"),
                         QStringLiteral("Batch:  Status -2")}));
}

TEST(BatchStatus, LevelBelowZeroWritesNothing) {
  BRBatchStatus status;
  // The level counts at the time of the call: lines refused at -1 are not held back, so after the
  // return to 0 only the new message is there.
  status.setLogLevel(-1);
  status.logBatchMessage(1003, QStringLiteral("quiet"));
  status.logBatchError(1003, QStringLiteral("f.cpp"), 1, QStringLiteral("quiet"));
  EXPECT_TRUE(status.lines().isEmpty());
  status.setLogLevel(0);
  status.logBatchMessage(0, QStringLiteral("heard"));
  EXPECT_EQ(status.lines(), QStringList{QStringLiteral("Batch: heard Status 0")});
}

TEST(BatchStatus, ChannelsOfTheBatches) {
  const struct {
    const char* channel;
    const char* line;
  } cases[] = {{"HDR Batch", "HDR Batch: Found 3 Status 0"},
               {"Pano Batch", "Pano Batch: Found 3 Status 0"},
               {"Portrait Batch", "Portrait Batch: Found 3 Status 0"}};
  for (const auto& c : cases) {
    // A new record for each channel, so the list holds just this case's line and the given name
    // takes the place of the default.
    BRBatchStatus status(QString::fromLatin1(c.channel));
    status.logBatchMessage(0, QStringLiteral("Found 3"));
    EXPECT_EQ(status.lines(), QStringList{QString::fromLatin1(c.line)}) << c.channel;
  }
}

}  // namespace
