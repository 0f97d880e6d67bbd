// A document's text areas in its renders: drawn where their boxes lie, at the render's scale, on
// one layer and on several, and in a viewer's frames; a render asked again after the areas change
// shows the change, without the layers rendered again, and a document without shown areas renders
// as before.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>
#include <vector>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackSettingsForTextElement.h"
#include "QVEffects.h"
#include "QVImage.h"
#include "StackLayersTestSupport.h"

namespace {

using stacklayerstest::kH;
using stacklayerstest::kW;

// The bytes of an image's pixels.
std::vector<uint8_t> BytesOf(QVCoreImage* image) {
  QVImageRef pixels = image->image();
  const _QVRect r = QVImageGetBounds(pixels);
  std::vector<uint8_t> bytes(size_t(r.width) * r.height * QVImageGetNumPlanes(pixels));
  EXPECT_EQ(QVImageRead(pixels, r, 0, -1, bytes.data(), 0), 0);
  return bytes;
}

// Pixels of an 8-bit render whose red, green and blue are all 250 or more, inside a box and not.
std::pair<int, int> WhiteIn(QVCoreImage* image, QRect box) {
  QVImageRef pixels = image->image();
  const _QVRect r = QVImageGetBounds(pixels);
  const int planes = QVImageGetNumPlanes(pixels);
  std::vector<uint8_t> bytes(size_t(r.width) * r.height * planes);
  EXPECT_EQ(QVImageRead(pixels, r, 0, -1, bytes.data(), 0), 0);
  int in = 0, out = 0;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      const uint8_t* p = bytes.data() + (size_t(y) * r.width + x) * planes;
      if (p[0] >= 250 && p[1] >= 250 && p[2] >= 250) (box.contains(x, y) ? in : out)++;
    }
  return {in, out};
}

class DocText : public ::testing::Test {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "doctext";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override {
    Close();
    app.reset();
  }
  void Close() {
    if (doc) doc->cancelImageRequests();
    doc = QVRef<PCStackDocCtrlr>();
    if (file) QVDocRelease(file);
    file = nullptr;
  }
  void Open(int layers) {
    std::vector<stacklayerstest::FileLayer> list;
    for (int i = 0; i < layers; ++i) list.push_back({1, 0.2f, 0.1f, kQVEffectsBlendNormal, 255, true});
    file = stacklayerstest::MakeFileDoc(list);
    doc = stacklayerstest::ModelOf(file);
  }
  // A viewer's request at 100 %: 8 bits, two threads.
  static QVCoreStackCreateImageParams ViewerParams() {
    QVCoreStackCreateImageParams params(QStringLiteral("text viewer"), 1.0f);
    params.outputDepth = 8;
    params.threads = 2;
    return params;
  }
  QVCoreImage* Render(float scale) {
    QVCoreStackCreateImageParams params(QStringLiteral("text test"), scale);
    params.outputDepth = 8;
    params.threads = 2;
    QVCoreImage* image = nullptr;
    EXPECT_EQ(doc->createImage(params, image), 0);
    return image;
  }
  std::unique_ptr<QGuiApplication> app;
  QVDocRef file = nullptr;
  QVRef<PCStackDocCtrlr> doc;
};

QVCoreStackSettingsForTextElement WhiteBlock() {
  QVCoreStackSettingsForTextElement e;
  e.setUniqueTextAreaId("t");
  e.setHtml("<p><span style=\"font-size:30pt; color:#ffffff\">\u2588\u2588</span></p>");
  e.setoRelativeRectAt100({0.5f, 0.5f, 0.5f, 0.5f});
  return e;
}

}  // namespace

TEST_F(DocText, AreasAreDrawnWhereTheirBoxesLieOnEveryRender) {
  struct Row {
    int layers;
    float scale;
  } rows[] = {{1, 1.0f}, {1, 0.5f}, {2, 1.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.layers << " layers at " << row.scale);
    Open(row.layers);
    QVCoreImage* before = Render(row.scale);
    ASSERT_NE(before, nullptr);
    const QRect box(int(kW * row.scale / 2), int(kH * row.scale / 2), int(kW * row.scale / 2), int(kH * row.scale / 2));
    EXPECT_EQ(WhiteIn(before, box).first, 0);
    before->Release();
    doc->setTextSettings({WhiteBlock()});
    QVCoreImage* after = Render(row.scale);
    ASSERT_NE(after, nullptr);
    auto [in, out] = WhiteIn(after, box);
    EXPECT_GT(in, int(100 * row.scale * row.scale));
    EXPECT_EQ(out, 0);
    after->Release();
    auto hidden = WhiteBlock();
    hidden.setShown(false);
    doc->setTextSettings({hidden});
    QVCoreImage* gone = Render(row.scale);
    EXPECT_EQ(WhiteIn(gone, box).first, 0);
    gone->Release();
    Close();
  }
}

TEST_F(DocText, AViewersFramesCarryTheAreas) {
  Open(1);
  doc->setTextSettings({WhiteBlock()});
  QVCoreStackCreateImageParams params = ViewerParams();
  stacklayerstest::Viewer viewer(doc.get(), params);
  const QRect box(kW / 2, kH / 2, kW / 2, kH / 2);
  QVCoreImage* frame = viewer.askUntil([&](QVCoreImage* image) { return WhiteIn(image, box).first > 100; });
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(WhiteIn(frame, box).second, 0);
  frame->Release();
}

// A change of the areas alone renders no layer again: the viewer's next answer, at once and
// without a ready call, holds the new areas and carries the document's generation; a change of
// a layer after it renders again as before.
TEST_F(DocText, AChangeOfTheAreasAloneDrawsThemOverTheLayersRenderAtOnce) {
  Open(1);
  QVCoreStackCreateImageParams params = ViewerParams();
  stacklayerstest::Viewer viewer(doc.get(), params);
  const QRect box(kW / 2, kH / 2, kW / 2, kH / 2);
  QVCoreImage* plain = viewer.askUntil([&](QVCoreImage* image) { return image->generation() == doc->generation(); });
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(WhiteIn(plain, box).first, 0);
  plain->Release();
  const uint64_t layers = doc->targetStackCtrlr()->generation();
  struct Step {
    const char* what;
    std::vector<QVCoreStackSettingsForTextElement> areas;
    bool white;
  } steps[] = {{"added", {WhiteBlock()}, true}, {"hidden", {}, false}, {"shown again", {WhiteBlock()}, true}};
  steps[1].areas = {WhiteBlock()};
  steps[1].areas[0].setShown(false);
  for (const Step& step : steps) {
    const int calls = viewer.calls();
    doc->setTextSettings(step.areas);
    doc->textChanged(true);
    QVCoreImage* frame = nullptr;
    ASSERT_EQ(doc->createImage(params, frame), 0) << step.what;
    EXPECT_EQ(frame->generation(), doc->generation()) << step.what << ": the frame is the document's newest";
    EXPECT_EQ(WhiteIn(frame, box).first > 100, step.white) << step.what;
    EXPECT_EQ(WhiteIn(frame, box).second, 0) << step.what;
    frame->Release();
    EXPECT_EQ(viewer.calls(), calls) << step.what << ": no render was started";
    EXPECT_EQ(doc->targetStackCtrlr()->generation(), layers) << step.what;
  }
  doc->docChanged(true);
  EXPECT_GT(doc->targetStackCtrlr()->generation(), layers) << "any other change is the layers' too";
  QVCoreImage* again = viewer.askUntil([&](QVCoreImage* image) { return image->generation() == doc->generation(); });
  ASSERT_NE(again, nullptr);
  EXPECT_GT(WhiteIn(again, box).first, 100) << "the new render carries the areas";
  again->Release();
}

// An answer after a change of the areas alone tells the part it changed since the answer before
// over the same layers' render: the boxes, old and new, of the areas that changed, outside which
// its pixels are the earlier answer's; asked again it is the same answer; after a change of a
// layer it tells nothing.
TEST_F(DocText, AnAnswerOverTheSameRenderTellsThePartTheAreasChanged) {
  Open(1);
  QVCoreStackCreateImageParams params = ViewerParams();
  stacklayerstest::Viewer viewer(doc.get(), params);
  QVCoreImage* last = viewer.askUntil([&](QVCoreImage* image) { return image->generation() == doc->generation(); });
  ASSERT_NE(last, nullptr);
  auto at = [](float x, float y, float w, float h) {
    QVCoreStackSettingsForTextElement e = WhiteBlock();
    e.setoRelativeRectAt100({x, y, w, h});
    return e;
  };
  // The boxes' pixels (96 x 64: the second from 9.6, 6.4 to 38.4, 25.6, the third from 57.6).
  const QRect lowRight(48, 32, 48, 32), highLeft(9, 6, 30, 20), highRight(57, 6, 30, 20);
  QVCoreStackSettingsForTextElement first = at(0.5f, 0.5f, 0.5f, 0.5f), second = at(0.1f, 0.1f, 0.3f, 0.3f);
  second.setUniqueTextAreaId("u");
  QVCoreStackSettingsForTextElement reworded = second, moved = first, hiddenFirst = first, hiddenSecond = second;
  reworded.setHtml("<p><span style=\"font-size:20pt; color:#ffffff\">\u2588</span></p>");
  moved.setoRelativeRectAt100({0.6f, 0.1f, 0.3f, 0.3f});
  hiddenFirst = moved;
  hiddenFirst.setShown(false);
  hiddenSecond = reworded;
  hiddenSecond.setShown(false);
  struct Step {
    const char* what;
    std::vector<QVCoreStackSettingsForTextElement> areas;
    QRect within;  // where the changed part lies: the boxes of the areas that changed, before and after
  } steps[] = {{"added", {first}, lowRight},
               {"a second added", {first, second}, highLeft},
               {"the second reworded", {first, reworded}, highLeft},
               {"the first moved", {moved, reworded}, lowRight | highRight},
               {"both hidden", {hiddenFirst, hiddenSecond}, highRight | highLeft},
               {"nothing shown, changed again", {}, QRect()}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    doc->setTextSettings(step.areas);
    doc->textChanged(true);
    QVCoreImage* now = nullptr;
    ASSERT_EQ(doc->createImage(params, now), 0);
    _QVRect told{0, 0, 0, 0};
    ASSERT_TRUE(now->changedSince(last->generation(), told));
    const QRect part(told.x, told.y, told.width, told.height);
    // A pixel more each way for the antialiased edge.
    EXPECT_TRUE(step.within.adjusted(-1, -1, 1, 1).contains(part) || part.isEmpty()) << "the changed boxes alone";
    EXPECT_EQ(part.isEmpty(), step.within.isEmpty());
    // Outside the part every byte is the earlier answer's.
    const std::vector<uint8_t> a = BytesOf(last), b = BytesOf(now);
    ASSERT_EQ(a.size(), b.size());
    const size_t planes = a.size() / (size_t(kW) * kH);
    int differ = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const size_t i = (size_t(y) * kW + x) * planes;
        const bool same = a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2];
        if (!same) ++differ;
        if (!same && !part.contains(x, y)) ++outside;
      }
    EXPECT_EQ(outside, 0) << "pixels changed outside the part told";
    if (!step.within.isEmpty()) EXPECT_GT(differ, 100) << "the areas changed the answer";
    // Asked again with nothing changed: the same answer, not painted anew.
    QVCoreImage* again = nullptr;
    ASSERT_EQ(doc->createImage(params, again), 0);
    EXPECT_EQ(again, now);
    again->Release();
    last->Release();
    last = now;
  }
  doc->docChanged(true);
  QVCoreImage* rendered = viewer.askUntil([&](QVCoreImage* image) { return image->generation() == doc->generation(); });
  ASSERT_NE(rendered, nullptr);
  _QVRect told{0, 0, 0, 0};
  EXPECT_FALSE(rendered->changedSince(last->generation(), told)) << "a new layers' render may differ anywhere";
  rendered->Release();
  last->Release();
}
