// Every job answers, whatever its flag word: the bits of the callers' flag words that name no
// road of the service (the raw-proxy fit's 0x400, 0x800 and 0x1000 among them) each come back
// with a result or an error within a bounded wait, on raws with and without raw data the engine
// can render and on a JPEG; the raw-proxy fit of a raw the engine cannot render is its fit.
#include <gtest/gtest.h>

#include "LargeRoadSupport.h"

using namespace largetest;

namespace {

using Flags = QVPreviewSvcParams;

TEST_F(LargeTest, EveryFlagWordIsAnsweredWithAResultOrAnError) {
  const QSize fit(800, 600);
  const struct {
    const char* what;
    int32_t flags;
    bool sized;  // the request carries the fit size
  } words[] = {
      {"the fit", 0x4, true},
      {"the raw proxy", 0x200, false},
      {"the raw proxy with the fit", 0x204, true},
      {"the raw-proxy fit of the large views", 0x1E04, true},
      {"the raw-proxy fit without a size", 0x1E04, false},
      {"the raw-proxy kinds without the fit", 0x1E00, true},
      {"the full size with the raw-proxy kinds", 0x1C84, false},
      {"the full size with the fit and 0x400", 0x484, false},
      {"the fit with the raw proxy and 0x400", 0x604, true},
      {"the fit with 0x400", 0x404, true},
      {"0x400 alone", 0x400, true},
      {"0x800 alone", 0x800, true},
      {"0x1000 alone", 0x1000, true},
      {"every bit", int32_t(0x7FFFFFFE), true},
  };
  // A raw the engine renders, a raw with only its embedded previews (no sensor data a decoder
  // can read), a JPEG.
  const char* files[] = {"short.dng", "previews.cr2", "fit.jpg"};
  for (const char* name : files) {
    for (const auto& w : words) {
      const QString file = Fixtures::file(name);
      Recorder recorder;
      QVRef<QVPreviewSvcParams> params = request(file, w.flags, recorder, w.sized ? fit : QSize());
      const int queued = fService->queueJob(params.get());
      if (queued != 0) {
        // Refused at once: an answer too, and nothing was queued.
        EXPECT_EQ(params->fJobNumber, 0) << name << ": " << w.what;
        continue;
      }
      ASSERT_NE(params->fJobNumber, 0) << name << ": " << w.what;
      ASSERT_TRUE(recorder.waitFor(1)) << name << ": " << w.what << " was never answered";
      const Heard h = recorder.heard().front();
      EXPECT_EQ(h.job, params->fJobNumber) << name << ": " << w.what;
      // A success carries what it made; a failure carries nothing.
      if (h.result == 0)
        EXPECT_TRUE(!h.docSize.isEmpty() || !h.pictureSize.isEmpty()) << name << ": " << w.what;
      else
        EXPECT_TRUE(h.docSize.isEmpty()) << name << ": " << w.what;
      // The job is over once it answered: nothing of it stays queued or running.
      for (int i = 0; i < 6000 && fService->getJobCountForKey(params->fKey) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_EQ(fService->getJobCountForKey(params->fKey), 0) << name << ": " << w.what;
    }
  }
}

// The large views' raw-proxy fit: the half-size render where the engine renders the raw, the
// embedded preview fitted to the size where it cannot; without the fit bit or a size the
// engine's failure is the answer.
TEST_F(LargeTest, TheRawProxyFitOfARawTheEngineCannotRenderIsItsFitPreview) {
  const struct {
    const char* file;
    int32_t flags;
    QSize size;
    bool ok;
    QSize doc;
  } cases[] = {
      {"short.dng", 0x1E04, {800, 600}, true, {1000, 667}},
      {"previews.cr2", 0x1E04, {800, 600}, true, {800, 533}},
      {"previews.cr2", 0x204, {800, 600}, true, {800, 533}},
      {"previews.cr2", 0x1E00, {800, 600}, false, {}},
      {"previews.cr2", 0x1E04, {}, false, {}},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    QVRef<QVPreviewSvcParams> params = request(Fixtures::file(c.file), c.flags, recorder, c.size);
    ASSERT_EQ(fService->queueJob(params.get()), 0) << c.file << " " << std::hex << c.flags;
    ASSERT_TRUE(recorder.waitFor(1)) << c.file << " " << std::hex << c.flags;
    const Heard h = recorder.heard().front();
    EXPECT_EQ(h.result == 0, c.ok) << c.file << " " << std::hex << c.flags << ": " << std::dec << h.result;
    EXPECT_EQ(h.docSize, c.doc) << c.file << " " << std::hex << c.flags;
    EXPECT_EQ(DocSize(h.doc), c.doc);
  }
}

}  // namespace
