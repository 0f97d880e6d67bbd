// Edited photos in the preview service: the "accurate" state renders a photo that has settings
// through the installed renderer (as the machine's last state, past the disk caches), "fast"
// and photos without settings as they were shot; and the cancel of every job of one key.
#include <QColor>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "PreviewServiceTestSupport.h"

namespace previewtest {
namespace {

// Answers settings for the files it is told of and renders them as a solid blue picture of the
// size asked for; counts its calls.
class FakeSettingsRenderer : public IQVPreviewSvcSettingsRenderer {
 public:
  QByteArray settingsFor(const QVPreviewSvcParams& params) override {
    ++asked;
    return params.fPath.path() == editedFile ? QByteArray("edited settings") : QByteArray();
  }
  int render(const QVQtPath&, const QByteArray& settings, const QSize& size, QVProgressRef, QImage& out) override {
    ++renders;
    if (settings != "edited settings") return 1005;
    if (failWith) return failWith;
    out = QImage(size, QImage::Format_RGB888);
    out.fill(QColor(0, 0, 255));
    return 0;
  }
  QString editedFile;
  int failWith = 0;
  std::atomic<int> asked{0};
  std::atomic<int> renders{0};
};

class PreviewEditedTest : public ServiceTest {
 public:
  void TearDown() override {
    QVPreviewSvc::setSettingsRenderer(nullptr);
    ServiceTest::TearDown();
  }
};

TEST_F(PreviewEditedTest, AccurateShowsTheEditFastAndUneditedPhotosShowTheFile) {
  auto renderer = std::make_shared<FakeSettingsRenderer>();
  const QString edited = makeJpeg("edited.jpg", 300, 200);
  const QString plain = makeJpeg("plain.jpg", 300, 200);
  renderer->editedFile = edited;
  QVPreviewSvc::setSettingsRenderer(renderer);

  struct Case {
    const char* name;
    QString file;
    const char* mode;
    bool blue;
  } cases[] = {{"edited, accurate", edited, "accurate", true},
               {"edited, fast", edited, "fast", false},
               {"not edited, accurate", plain, "accurate", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    auto params = request(c.file, QSize(150, 100), recorder, 10, 1, c.mode);
    ASSERT_EQ(fService->queueJob(params.get()), 0);
    ASSERT_TRUE(recorder.waitFor(1));
    const Call call = recorder.calls().front();
    ASSERT_EQ(call.result, 0);
    ASSERT_FALSE(call.picture.isNull());
    const QColor centre = call.picture.pixelColor(call.picture.width() / 2, call.picture.height() / 2);
    EXPECT_EQ(centre == QColor(0, 0, 255), c.blue);
    if (c.blue) {
      // The edited picture is the machine's last state: nothing better follows.
      const QVPreviewSvcStateMachine* machine = fService->getStateMachine("jpg", "accurate");
      EXPECT_EQ(call.fsmState, int32_t(machine->states().size()));
      EXPECT_EQ(call.picture.size(), QSize(150, 100));
    }
    waitIdle({params->fKey});
  }
  EXPECT_EQ(renderer->renders.load(), 1);
  EXPECT_EQ(renderer->asked.load(), 2) << "fast requests never ask for settings";

  // A render that fails is the request's error; a cancelled one nothing.
  renderer->failWith = 1059;
  fService->invalidatePreview(keyOf(edited));
  Recorder failing;
  auto params = request(edited, QSize(120, 80), failing, 10, 1, "accurate");
  ASSERT_EQ(fService->queueJob(params.get()), 0);
  ASSERT_TRUE(failing.waitFor(1));
  EXPECT_EQ(failing.calls().front().result, 1059);
}

TEST_F(PreviewEditedTest, CancellingAKeyStopsItsJobsAndWaitsForTheirCallbacks) {
  const QString first = makeJpeg("first.jpg", 300, 200);
  const QString second = makeJpeg("second.jpg", 300, 200);
  // The hook's state outlives the test: a worker may still be inside the hook when the body ends.
  struct Gate {
    std::mutex lock;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> decodes{0};
    void set(bool value) {
      {
        std::lock_guard<std::mutex> hold(lock);
        open = value;
      }
      cv.notify_all();
    }
  };
  auto gate = std::make_shared<Gate>();
  struct OpenAtEnd {
    std::shared_ptr<Gate> gate;
    ~OpenAtEnd() { gate->set(true); }
  } openAtEnd{gate};
  std::atomic<int>& decodes = gate->decodes;
  QVPreviewSvc::setDecoderHookForTesting([gate](const QVPreviewSvcParams&) {
    ++gate->decodes;
    std::unique_lock<std::mutex> hold(gate->lock);
    gate->cv.wait(hold, [&] { return gate->open; });
    return 0;
  });
  Recorder running, queued, other;
  auto a1 = request(first, QSize(150, 100), running, 30);
  auto a2 = request(first, QSize(60, 40), queued, 10);
  auto b = request(second, QSize(150, 100), other, 20);
  fService->pause();
  ASSERT_EQ(fService->queueJob(a1.get()), 0);
  ASSERT_EQ(fService->queueJob(a2.get()), 0);
  ASSERT_EQ(fService->queueJob(b.get()), 0);
  fService->resume();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  while (decodes.load() < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(decodes.load(), 2);  // two workers: a1 and b are under way, a2 waits

  // Queued only: the running job of the key goes on.
  EXPECT_EQ(fService->cancelJobByKey(a1->fKey, true, true), 0);
  gate->set(true);
  ASSERT_TRUE(running.waitFor(1));
  ASSERT_TRUE(other.waitFor(1));
  waitIdle({a1->fKey, b->fKey});
  EXPECT_TRUE(queued.calls().empty());

  // Everything of the key: a job under way hears nothing, another key's job is untouched.
  gate->set(false);
  fService->invalidatePreview(a1->fKey);
  fService->invalidatePreview(b->fKey);
  Recorder cancelled, kept;
  auto again = request(first, QSize(100, 60), cancelled, 30);
  auto otherAgain = request(second, QSize(100, 60), kept, 20);
  decodes = 0;
  ASSERT_EQ(fService->queueJob(again.get()), 0);
  ASSERT_EQ(fService->queueJob(otherAgain.get()), 0);
  while (decodes.load() < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(decodes.load(), 2);
  EXPECT_EQ(fService->cancelJobByKey(again->fKey, false, true), 0);
  gate->set(true);
  ASSERT_TRUE(kept.waitFor(1));
  waitIdle({again->fKey, otherAgain->fKey});
  EXPECT_TRUE(cancelled.calls().empty());
  EXPECT_EQ(kept.calls().front().result, 0);
}

// The fake above whose last step, for a request carrying an "output" record, keeps the left half
// of the picture and paints it black there (failing with failFinish instead when that is set).
class FinishingRenderer : public FakeSettingsRenderer {
 public:
  int finish(const QVPreviewSvcParams& params, QImage& picture) override {
    for (const QVPreviewSvcParams::PhotoSetting& setting : params.photoSettings()) {
      if (setting.pluginIds != QStringList{QStringLiteral("output")}) continue;
      ++finished;
      if (failFinish) return failFinish;
      picture = picture.copy(0, 0, picture.width() / 2, picture.height());
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < std::min(4, picture.width()); ++x) picture.setPixelColor(x, y, Qt::black);
      return 0;
    }
    return 0;
  }
  int failFinish = 0;
  std::atomic<int> finished{0};
};

TEST_F(PreviewEditedTest, TheLastStepShowsAPhotosOutputSettingsOnEveryRoad) {
  auto renderer = std::make_shared<FinishingRenderer>();
  const QString edited = makeJpeg("out_edited.jpg", 300, 200);
  const QString plain = makeJpeg("out_plain.jpg", 300, 200);
  renderer->editedFile = edited;
  QVPreviewSvc::setSettingsRenderer(renderer);
  struct Case {
    const char* name;
    QString file;
    const char* mode;
    bool output;  // the request carries an output record
    int failFinish;
    QSize size;  // of the picture the request hears
    bool blue;   // the edit render's picture
  } cases[] = {
      {"edited, with output settings", edited, "accurate", true, 0, QSize(75, 100), true},
      {"as shot, with output settings", plain, "fast", true, 0, QSize(75, 100), false},
      {"as shot, without", plain, "accurate", false, 0, QSize(150, 100), false},
      {"a last step that fails keeps the picture", edited, "accurate", true, 1059, QSize(150, 100), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renderer->failFinish = c.failFinish;
    fService->invalidatePreview(keyOf(c.file));
    Recorder recorder;
    auto params = request(c.file, QSize(150, 100), recorder, 10, 1, c.mode);
    if (c.output) params->fPhotoSettings.append({{QStringLiteral("output")}, QByteArray("half"), QString()});
    ASSERT_EQ(fService->queueJob(params.get()), 0);
    ASSERT_TRUE(recorder.waitFor(1));
    const Call call = recorder.calls().back();
    ASSERT_EQ(call.result, 0);
    ASSERT_FALSE(call.picture.isNull());
    EXPECT_EQ(call.picture.size(), c.size);
    EXPECT_EQ(call.picture.pixelColor(call.picture.width() - 2, call.picture.height() / 2) == QColor(0, 0, 255),
              c.blue);
    EXPECT_EQ(call.picture.pixelColor(1, call.picture.height() / 2) == QColor(0, 0, 0),
              c.output && c.failFinish == 0);
    waitIdle({params->fKey});
  }
  EXPECT_EQ(renderer->finished.load(), 3);

  // Two requests for one photo and size that carry other output records are two renders: a
  // request made after the photo's settings changed never joins a render of the old ones.
  fService->invalidatePreview(keyOf(plain));
  fService->pause();
  const int before = fService->queuedJobCount();
  Recorder without, with, again;
  auto bare = request(plain, QSize(150, 100), without);
  auto output = request(plain, QSize(150, 100), with);
  output->fPhotoSettings.append({{QStringLiteral("output")}, QByteArray("half"), QString()});
  auto same = request(plain, QSize(150, 100), again);
  same->fPhotoSettings = output->fPhotoSettings;
  ASSERT_EQ(fService->queueJob(bare.get()), 0);
  ASSERT_EQ(fService->queueJob(output.get()), 0);
  ASSERT_EQ(fService->queueJob(same.get()), 0);
  EXPECT_EQ(fService->queuedJobCount() - before, 2) << "the same records share one render, others do not";
  fService->resume();
  ASSERT_TRUE(without.waitFor(1));
  ASSERT_TRUE(with.waitFor(1));
  ASSERT_TRUE(again.waitFor(1));
  waitIdle({bare->fKey});
}

// Renders "red" and "green" settings as solid pictures of those colours; the photo's settings
// can change at any time, and a render can be held until the test lets it go.
class ChangingSettingsRenderer : public IQVPreviewSvcSettingsRenderer {
 public:
  QByteArray settingsFor(const QVPreviewSvcParams&) override {
    std::lock_guard<std::mutex> hold(lock);
    return settings;
  }
  int render(const QVQtPath&, const QByteArray& used, const QSize& size, QVProgressRef, QImage& out) override {
    {
      std::unique_lock<std::mutex> hold(lock);
      ++started;
      changed.notify_all();
      changed.wait(hold, [&] { return !holding; });
    }
    out = QImage(size, QImage::Format_RGB888);
    out.fill(used == "red" ? QColor(255, 0, 0) : QColor(0, 255, 0));
    return 0;
  }
  void set(const QByteArray& next) {
    std::lock_guard<std::mutex> hold(lock);
    settings = next;
  }
  void hold(bool on) {
    std::lock_guard<std::mutex> held(lock);
    holding = on;
    changed.notify_all();
  }
  bool waitStarted(int n) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::seconds(180), [&] { return started >= n; });
  }
  std::mutex lock;
  std::condition_variable changed;
  QByteArray settings;
  bool holding = false;
  int started = 0;
};

TEST_F(PreviewEditedTest, APhotoChangedWhileItsPictureIsMadeEndsWithTheNewLook) {
  // The photo's settings change (and the photo is invalidated, as the settings commands do)
  // while a picture made from the old ones is under way; the picture that stays, and the last
  // one a request hears, are the new settings' (a photo as shot is neither red nor green).
  struct Case {
    const char* name;
    QByteArray before, after;
  } cases[] = {{"edited, then edited otherwise", "red", "green"},
               {"as shot, then edited", "", "green"},
               {"edited, then reset", "red", ""}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto renderer = std::make_shared<ChangingSettingsRenderer>();
    QVPreviewSvc::setSettingsRenderer(renderer);
    const QString file = makeJpeg(QStringLiteral("changed%1.jpg").arg(n++), 300, 200);
    // The photo as shot is held in the decoder, an edited one in the settings renderer.
    std::mutex gateLock;
    std::condition_variable gate;
    bool open = false;
    int decodes = 0;
    QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams&) {
      std::unique_lock<std::mutex> hold(gateLock);
      ++decodes;
      gate.notify_all();
      gate.wait(hold, [&] { return open; });
      return 0;
    });
    renderer->set(c.before);
    renderer->hold(true);
    Recorder early, late;
    auto first = request(file, QSize(150, 100), early, 10, 1, "accurate");
    ASSERT_EQ(fService->queueJob(first.get()), 0);
    if (c.before.isEmpty()) {
      std::unique_lock<std::mutex> hold(gateLock);
      ASSERT_TRUE(gate.wait_for(hold, std::chrono::seconds(180), [&] { return decodes >= 1; }));
    } else {
      ASSERT_TRUE(renderer->waitStarted(1));
    }

    renderer->set(c.after);
    fService->invalidatePreview(first->fKey);
    auto second = request(file, QSize(150, 100), late, 10, 1, "accurate");
    ASSERT_EQ(fService->queueJob(second.get()), 0);
    {
      std::lock_guard<std::mutex> hold(gateLock);
      open = true;
    }
    gate.notify_all();
    renderer->hold(false);
    ASSERT_TRUE(late.waitFor(1));
    waitIdle({first->fKey});

    auto colourOf = [](const QImage& picture) { return picture.pixelColor(picture.width() / 2, picture.height() / 2); };
    auto isNew = [&](const QImage& picture) {
      if (picture.isNull()) return false;
      const QColor centre = colourOf(picture);
      if (c.after == "green") return centre == QColor(0, 255, 0);
      return centre != QColor(255, 0, 0) && centre != QColor(0, 255, 0);
    };
    QVPreviewSvcEntry* entry = fService->checkCacheCopy(first->fKey);
    ASSERT_NE(entry, nullptr);
    QImage kept;
    int32_t serial = -1;
    EXPECT_TRUE(entry->getPreviewCopy(kept, QString(), QString(), serial));
    entry->Release();
    EXPECT_TRUE(isNew(kept)) << "the entry keeps " << colourOf(kept).name().toStdString();
    const std::vector<Call> heard = late.calls();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().result, 0);
    EXPECT_TRUE(isNew(heard.back().picture))
        << "the request last heard " << colourOf(heard.back().picture).name().toStdString();
    QVPreviewSvc::setDecoderHookForTesting(nullptr);
    QVPreviewSvc::setSettingsRenderer(nullptr);
  }
}

}  // namespace
}  // namespace previewtest
