// The text tool's timings: keys typed into a box over a 24 MP photo holding ten boxes, each timed
// from the key press to the box painted again, and the photo's text stage at fit (the ten boxes
// painted over a fit-size 16-bit frame, as every render after a commit does). Prints one JSON line.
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

#include "HMTextToolCtrlr2.h"
#include "HMTextToolEdit.h"
#include "QVCoreImage.h"
#include "QVCoreStackSettingsForTextElement.h"
#include "QVImage.h"
#include "render/QVStackText.h"
#include "ToolBenchTiming.h"

using toolbench::Percentile;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QSizeF canvas(6000, 4000);
  // The view of the benchmark on the viewer's slider drag: 1674 x 1080, the photo at fit 1620 x 1080.
  const double fit = 1080.0 / 4000.0;
  std::vector<QVCoreStackSettingsForTextElement> areas;
  _QVTextToolUiProperties properties;
  for (int i = 0; i < 10; ++i) {
    QVCoreStackSettingsForTextElement area;
    area.setUniqueTextAreaId(QStringLiteral("box%1").arg(i));
    properties.pointSize = 72.0f + 24.0f * float(i % 3);
    QString html = HMTextToolCtrlr2::defaultHtml(properties);
    html.replace(QStringLiteral(">Text<"), QStringLiteral(">Caption number %1 on the photo<").arg(i));
    area.setHtml(html);
    area.setoRelativeRectAt100({0.05f + 0.09f * float(i), 0.05f + 0.08f * float(i), 0.3f, 0.15f});
    area.setStackingNumber(i);
    area.setBackgroundFill(i % 2 == 1);
    areas.push_back(area);
  }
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
  std::vector<double> stage;
  for (int i = 0; i < 40; ++i) {
    QVCoreImage* painted = nullptr;
    timer.start();
    const int err = stacktext::PaintOver(*frame.get(), canvas, areas, painted);
    stage.push_back(double(timer.nsecsElapsed()) / 1e6);
    if (err) return 2;
    painted->Release();
  }
  QJsonObject out{{"keyP50Ms", Percentile(keys, 0.5)},   {"keyP99Ms", Percentile(keys, 0.99)},
                  {"keyMaxMs", Percentile(keys, 1.0)},   {"keys", int(keys.size())},
                  {"stageP50Ms", Percentile(stage, 0.5)}, {"stageP99Ms", Percentile(stage, 0.99)}};
  std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
  return 0;
}
