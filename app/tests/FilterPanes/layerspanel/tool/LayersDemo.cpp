// The layers panel's demo (test tooling): an edit controller over a canvas with N colour-fill
// layers (the top one masked on its left half), the edit view's layers section beside the
// composite, grabbed to a PNG once shown. One JSON line: the layers top first and the shot.
#include <QApplication>
#include <QCommandLineParser>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "PCViewLayers.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackLayer.h"
#include "QVImage.h"

namespace {
// Builds a small layered document without the full program, shows it in a window and reports it on
// standard output. main() checks the options, starts the host configuration and the controller,
// inserts the fill layers, masks the last one, and takes the composite and the layer list before
// the event loop runs. A timer then grabs the window, prints the JSON and quits, after which the
// controller is shut down. Failures write to standard error through Fail(), whose return value
// becomes the exit status.
int Fail(const char* what, int code) {
  std::fprintf(stderr, "layers_demo: %s (%d)\n", what, code);
  return code;
}

// The composite as a picture (8 bits, RGBA).
QImage Composite(PCStackDocCtrlr* doc) {
  QVCoreStackCreateImageParams params(QStringLiteral("layers demo"), 1.0f);
  // Eight bits per channel, to match the RGBA8888 picture the planes are read into.
  params.outputDepth = 8;
  QVCoreImage* image = nullptr;
  // An error code or a missing image both end in a null QImage, which the caller shows as an empty
  // picture.
  if (doc->createImage(params, image) != 0 || !image) return {};
  QVImageRef pixels = image->image();
  const _QVRect b = QVImageGetBounds(pixels);
  QImage out(b.width, b.height, QImage::Format_RGBA8888);
  const int planes = QVImageGetNumPlanes(pixels);
  // The plane range includes both ends, so the lowest plane plus 3 makes four planes, one for each
  // RGBA channel.
  if (planes >= 4)
    QVImageRead(pixels, b, QVImageGetLoPlane(pixels), QVImageGetLoPlane(pixels) + 3, out.bits(), out.bytesPerLine());
  // Released after the read, because pixels was obtained from this image.
  image->Release();
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addOption({"layers", "colour-fill layers over the base (1-12)", "N", "3"});
  parser.addOption({"shot", "the window's grab", "PNG"});
  parser.process(app);
  bool read = false;
  const int count = parser.value("layers").toInt(&read);
  // Text such as "abc" leaves read false, and 0 or 13 falls outside the range; all of them exit
  // with 2.
  if (!read || count < 1 || count > 12) return Fail("--layers takes 1 to 12", 2);
  // A home of its own unless one is named: the demo never touches the real one.
  QTemporaryDir home;
  // Set before the configuration is initialized, so that start-up already finds it. The temporary
  // folder is declared ahead of the objects below and so is removed after they are gone.
  if (qEnvironmentVariableIsEmpty("ZELK_HOME")) qputenv("ZELK_HOME", home.path().toUtf8());
  if (int err = HMHostConfig::sharedInstance()->initialize()) return Fail("the edition does not start", err);
  HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(false);
  KTZUndoStack stack;
  KTZHostTestBase host;
  KTZRunInfo run;
  // The controller is given stack here and host on activation, so both are declared before it and
  // outlive it.
  QVRef<PCController> controller(new PCController(stack));
  if (int err = controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop})) return Fail("no personas", err);
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 320, 200});
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  if (int err = controller->activate(&host, run, nullptr, false, doc.get(), false))
    return Fail("the edit controller does not start", err);
  doc->layerAtIndex(0)->setName(QStringLiteral("Base"));
  // The base stays in the list with visible false.
  doc->layerAtIndex(0)->setVisible(false);
  const QColor colours[] = {QColor(90, 90, 90), QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 80, 220)};
  for (int i = 0; i < count; ++i) {
    // The callback supplies the colour for the next insert. The four colours repeat, so the fifth
    // layer is grey again.
    controller->askFillColor = [&colours, i](const QColor&) { return colours[i % 4]; };
    controller->insertColorFillLayer();
    // Relies on the insert making the new layer the target.
    QVCoreStackLayer* layer = doc->targetLayer();
    layer->setName(QStringLiteral("Fill %1").arg(i + 1));
    // The opacities cycle through 1.0, 0.85 and 0.7; the first layer keeps the one it was made
    // with.
    if (i > 0) controller->setLayerOpacity(layer, 1.0f - 0.15f * float(i % 3));
  }
  // The top layer hidden on its left half by its mask.
  QImage mask(320, 200, QImage::Format_Grayscale8);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) mask.scanLine(y)[x] = x < 160 ? 0 : 255;
  // The last layer inserted is still the target, so the mask lands on the top one.
  controller->setTargetLayerMask(mask, QStringLiteral("Paste Mask"));

  QWidget window;
  window.setWindowTitle(QStringLiteral("layers_demo"));
  auto* row = new QHBoxLayout(&window);
  auto* picture = new QLabel(&window);
  picture->setPixmap(QPixmap::fromImage(Composite(doc.get())));
  row->addWidget(picture);
  auto* layers = new PCViewLayers(&window);
  layers->setController(controller.get());
  layers->setMinimumWidth(300);
  row->addWidget(layers);
  window.resize(720, 420);
  window.show();
  QJsonArray listed;
  for (int i = doc->numLayers() - 1; i >= 0; --i) {
    const QVCoreStackLayer* layer = doc->layerAtIndex(i);
    // Rounded because 0.7f times 100 comes out slightly under 70.
    listed.append(QJsonObject{{"name", layer->name()},
                              {"opacity", std::round(layer->opacity() * 100.0)},
                              {"visible", layer->visible()},
                              {"mask", layer->hasMask()},
                              {"fill", layer->isColorFillLayer()}});
  }
  const QString shot = parser.value("shot");
  int status = 0;
  // The delay lets the window be shown before it is grabbed. The captured locals outlive exec(),
  // which returns after quit().
  QTimer::singleShot(300, &app, [&] {
    // Without a shot path nothing is written. A failed save sets the exit status, but the JSON
    // line is still printed.
    if (!shot.isEmpty() && !window.grab().save(shot, "PNG")) status = Fail("cannot write the shot", 1);
    std::printf("%s\n", QJsonDocument(QJsonObject{{"layers", listed}, {"shot", shot}})
                            .toJson(QJsonDocument::Compact)
                            .constData());
    app.quit();
  });
  app.exec();
  window.hide();
  controller->deactivate(false);
  controller->cleanup(true);
  return status;
}
