// The text tool's timings: keys typed into a box over a 24 MP photo holding ten boxes, each timed
// from the key press to the box painted again, and the photo's text stage at fit (the ten boxes
// painted over a fit-size 16-bit frame, as every render after a commit does, on one thread and on
// the processors). Prints one JSON line.
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "HMTextToolEdit.h"
#include "QVCoreImage.h"
#include "QVCoreStackSettingsForTextElement.h"
#include "QVImage.h"
#include "render/QVStackText.h"
#include "ToolBenchTiming.h"
#include "ZelkCaptionAreas.h"

using toolbench::Percentile;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QSizeF canvas(6000, 4000);
  // The view of the benchmark on the viewer's slider drag: 1674 x 1080, the photo at fit 1620 x 1080.
  const double fit = 1080.0 / 4000.0;
  const std::vector<QVCoreStackSettingsForTextElement> areas = zelktools::CaptionAreas();
  QWidget view;
  view.resize(1674, 1080);
  view.show();
  HMTextToolEdit edit(&view);
  const auto& last = areas.back();
  const QRectF box(last.relativeRectAt100().x * canvas.width() * fit, last.relativeRectAt100().y * canvas.height() * fit,
                   last.relativeRectAt100().width * canvas.width() * fit,
                   last.relativeRectAt100().height * canvas.height() * fit);
  edit.open(last.html(), fit, box, false, box.bottomRight());
  app.processEvents();
  std::vector<double> keys;
  QElapsedTimer timer;
  for (int i = 0; i < 300; ++i) {
    const QString letter(QChar(u'a' + i % 26));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, letter);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, letter);
    timer.start();
    QApplication::sendEvent(&edit, &press);
    edit.viewport()->repaint();
    keys.push_back(double(timer.nsecsElapsed()) / 1e6);
    QApplication::sendEvent(&edit, &release);
    if (i % 40 == 39) {
      // Whole lines now and then, as typing goes.
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QApplication::sendEvent(&edit, &enter);
    }
  }
  // The text stage of the render at fit: a 16-bit frame of the fit size with the ten boxes.
  QVImageRef pixels = nullptr;
  if (QVImageCreateWithParams2({0, 0, 1620, 1080}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &pixels) != 0)
    return 1;
  const float grey[3] = {0.2f, 0.2f, 0.2f};
  QVImageFillColor(pixels, grey, 0, 2);
  QVRef<QVCoreImage> frame(new QVCoreImage(pixels, {0, 0, 1620, 1080}, QStringLiteral("fit")));
  QVImageRelease(pixels);
  frame->setScale(float(fit));
  // On one thread and on the processors (the bands shared out), each run 40 times after one
  // untimed call (each thread's fonts loaded once).
  auto stageTimes = [&](int threads, std::vector<double>& times) {
    for (int i = 0; i <= 40; ++i) {
      QVCoreImage* painted = nullptr;
      timer.start();
      const int err = stacktext::PaintOver(*frame.get(), canvas, areas, painted, threads);
      if (i > 0) times.push_back(double(timer.nsecsElapsed()) / 1e6);
      if (err) return false;
      painted->Release();
    }
    return true;
  };
  std::vector<double> stage, stageOne;
  if (!stageTimes(1, stageOne) || !stageTimes(0, stage)) return 2;
  QJsonObject out{{"keyP50Ms", Percentile(keys, 0.5)},          {"keyP99Ms", Percentile(keys, 0.99)},
                  {"keyMaxMs", Percentile(keys, 1.0)},          {"keys", int(keys.size())},
                  {"stageP50Ms", Percentile(stage, 0.5)},        {"stageP99Ms", Percentile(stage, 0.99)},
                  {"stageOneThreadP50Ms", Percentile(stageOne, 0.5)}, {"stageOneThreadP99Ms", Percentile(stageOne, 0.99)}};
  std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
  return 0;
}
