// A DNG of a raw photo keeps the raw's own camera-linear data where the edit allows it (no edit,
// or develop settings only, which the file's preview shows): upright, with the camera's colour
// matrix, the as-shot white and the white level, read back by LibRaw value for value; an effect,
// a crop, text or a photo that is no raw gives the rendered photo written as DNG.
#include "CatalogueSuite.h"
#include "DevelopPaneTestSupport.h"
#include "ExportPhotoSupport.h"
#include "HMStackDocBuilder.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreDocExporter.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackSettingsForTextElement.h"
#include "QVCoreStatics.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVLumora.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVRawImageInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// 16-bit samples of an image, rows packed, three channels.
std::vector<uint16_t> Samples(QVImageRef image) {
  const _QVRect bounds = QVImageGetBounds(image);
  std::vector<uint16_t> out(size_t(bounds.width) * size_t(bounds.height) * 3);
  const int32_t lo = QVImageGetLoPlane(image);
  EXPECT_EQ(QVImageRead2(image, bounds, lo, lo + 2, out.data(), 0, 0), 0);
  return out;
}

// A 16-bit binary PPM as dcraw_emu writes it: width, height and the samples (big-endian).
bool ReadPPM16(const QString& path, int& width, int& height, std::vector<uint16_t>& samples) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  // "P6", width, height, maximum, each followed by one white space; then the samples.
  QList<QByteArray> fields;
  qsizetype at = 0;
  while (fields.size() < 4 && at < bytes.size()) {
    while (at < bytes.size() && QChar(bytes[at]).isSpace()) ++at;
    qsizetype end = at;
    while (end < bytes.size() && !QChar(bytes[end]).isSpace()) ++end;
    fields << bytes.mid(at, end - at);
    at = end;
  }
  ++at;
  if (fields.size() != 4 || fields[0] != "P6" || fields[3].toInt() != 65535) return false;
  width = fields[1].toInt();
  height = fields[2].toInt();
  const qsizetype count = qsizetype(width) * height * 3;
  if (width <= 0 || height <= 0 || bytes.size() - at != count * 2) return false;
  samples.resize(size_t(count));
  const auto* data = reinterpret_cast<const uchar*>(bytes.constData() + at);
  for (qsizetype i = 0; i < count; ++i) samples[size_t(i)] = uint16_t(data[2 * i] << 8 | data[2 * i + 1]);
  return true;
}

// Whether the program ran and ended well; its standard output in out.
bool Ran(const QString& program, const QStringList& arguments, QString* out = nullptr) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return false;
  if (out) *out = QString::fromUtf8(process.readAllStandardOutput());
  return true;
}

class DocExporterDng : public apptest::CatalogueSuite {
 protected:
  static void SetUpTestSuite() {
    apptest::CatalogueSuite::SetUpTestSuite();
    developtest::UseRawEngineFiles();
  }
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(fDir.isValid());
  }
  // The photo's edit document as the export opens it.
  static QVRef<PCStackDocCtrlr> Open(const QString& path) {
    QVCoreStackDocBuilder builder;
    EXPECT_EQ(builder.loadDoc(path), 0) << path.toStdString();
    PCStackDocCtrlr* made = nullptr;
    EXPECT_EQ(builder.createDocCtrlr(made), 0);
    return QVRef<PCStackDocCtrlr>(made);
  }
  // The flattened DNG document of the edit.
  QVDocRef Build(QVCoreStackDocCtrlr* controller, const QString& name) {
    QVCoreDocExportParams params;
    params.formatType = 9;
    params.threads = 2;
    params.destPath = QVQtPath(fDir.path() + "/" + name + ".dng");
    QVDocRef doc = nullptr;
    EXPECT_EQ(QVCoreDocExporter::createQVDoc(controller, params, false, nullptr, doc), 0);
    return doc;
  }
  QTemporaryDir fDir;
};

TEST_F(DocExporterDng, TheRawIsKeptOnlyWhereTheEditAllowsIt) {
  const QString raw = developtest::FlatRaw("chart", "chart");
  const QString jpeg = fDir.path() + "/photo.jpg";
  exporttest::CataloguedPhoto(jpeg, 96, 64, QColor(200, 60, 30));
  auto addBundle = [](PCStackCtrlr* stack, QVCoreStackGroup* group, const QString& kind) {
    QVCoreStackBundle* made = nullptr;
    ASSERT_EQ(stack->createBundleInstance(kind, made), 0);
    QVRef<QVCoreStackBundle> held(made);
    ASSERT_EQ(stack->insertBundleAtIndex(group, made, -1), 0);
  };
  const struct Case {
    const char* name;
    QString path;
    std::function<void(PCStackDocCtrlr&)> edit;
    bool can, needsRender, kept;
  } cases[] = {
      {"no edit", raw, [](PCStackDocCtrlr&) {}, true, false, true},
      {"develop settings",
       raw,
       [](PCStackDocCtrlr& doc) {
         QVCoreStackBundleColorTone* tone = doc.targetStackCtrlr()->colorToneBundle();
         ASSERT_NE(tone, nullptr);
         QVCoreStackItem* decode = tone->stackItemWithClassID(QVCoreFilterRAWDecodeStage2::kFilterID);
         ASSERT_NE(decode, nullptr);
         decode->setParamFloat(CFSTR("RAWDecodeVignetteKey"), -0.5f);
         decode->setParamFloat(CFSTR("RAWDecodeTempKelvinKey"), 3200.0f);
       },
       true, false, true},
      {"an effect",
       raw,
       [&](PCStackDocCtrlr& doc) {
         PCStackCtrlr* stack = doc.targetStackCtrlr();
         QVCoreStackGroup* effects = nullptr;
         ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
         addBundle(stack, effects, PCModel::kBundleAntique);
       },
       true, true, false},
      {"a crop",
       raw,
       [](PCStackDocCtrlr& doc) {
         QVCoreStackCropInfo crop;
         crop.applied = true;
         crop.rect = {0, 0, 48, 32};
         ASSERT_EQ(doc.targetStackCtrlr()->setCropInfo(crop), 0);
       },
       true, true, false},
      {"a text area",
       raw,
       [](PCStackDocCtrlr& doc) {
         QVCoreStackSettingsForTextElement area;
         area.setUniqueTextAreaId(QStringLiteral("tide"));
         area.setHtml(QStringLiteral("<p>Low tide</p>"));
         doc.setTextSettings({area});
       },
       false, false, false},
      {"a photo that is no raw", jpeg, [](PCStackDocCtrlr&) {}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVRef<PCStackDocCtrlr> controller = Open(c.path);
    ASSERT_TRUE(controller);
    c.edit(*controller.get());
    bool needsRender = !c.needsRender;
    EXPECT_EQ(QVCoreDocExporter::canSetupLayerZeroDNG(controller.get(), needsRender), c.can);
    if (c.can) EXPECT_EQ(needsRender, c.needsRender);
    QVDocRef doc = Build(controller.get(), QString::fromLatin1(c.name).replace(' ', '_'));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(QVDocGetLayerCount(doc), 1);
    QVLayerRef layer = QVDocGetLayerAtIndex(doc, 0);
    EXPECT_EQ(QVLayerGetLinearImageInfo(layer) != nullptr, c.kept);
    QVImageRef image = QVLayerGetImage(layer);
    if (c.kept) {
      // The raw's decode itself: 16-bit camera RGB without transparency, as large as the sensor.
      EXPECT_EQ(QVImageGetDepth(image), 16);
      EXPECT_EQ(QVImageGetNumPlanes(image), 3);
      EXPECT_EQ(QVImageGetWidth(image), 96);
      EXPECT_EQ(QVImageGetHeight(image), 64);
      EXPECT_EQ(QVQtCF::toQString(QVLayerGetName(layer)), QString::fromLatin1(c.name).replace(' ', '_'));
      // The edit is the file's preview.
      ASSERT_NE(QVDocGetCompositeImage(doc), nullptr);
      EXPECT_NE(QVDocGetCompositeImage(doc), image);
    } else {
      EXPECT_EQ(QVLayerGetImage(layer), QVDocGetCompositeImage(doc)) << "the rendered composite is layer zero";
    }
    QVDocRelease(doc);
  }
  // Asked for a render into linear data, the layer is refused: the renderer makes none.
  QVRef<PCStackDocCtrlr> controller = Open(raw);
  QVDocRef empty = QVDocCreateWithParams(_QVRect{0, 0, 96, 64}, kQVColorSpaceRGB, 16, 3, 1, 72, 72);
  EXPECT_EQ(QVCoreDocExporter::setupLayerZeroDNG(true, controller.get(), QVCoreDocExportParams(), empty, nullptr),
            1025);
  EXPECT_EQ(QVDocGetLayerCount(empty), 0);
  QVDocRelease(empty);
}

// The raw's samples written as they were decoded: LibRaw (dcraw_emu with no scaling, no white
// balance and the camera's own colours) reads back every value of the decode, turned as the photo
// is shown; exiftool reads the colour tags of the camera.
TEST_F(DocExporterDng, TheWrittenDngHoldsTheRawsValuesAndColourTags) {
  // Both come with the packages the set-up installs (libraw-bin, libimage-exiftool-perl).
  ASSERT_TRUE(QFileInfo(QStringLiteral("/usr/bin/dcraw_emu")).isExecutable()) << "dcraw_emu is not installed";
  ASSERT_TRUE(QFileInfo(QStringLiteral("/usr/bin/exiftool")).isExecutable()) << "exiftool is not installed";
  for (int orientation : {1, 6}) {
    SCOPED_TRACE(orientation);
    const QString raw =
        developtest::FlatRaw(QStringLiteral("turned%1").arg(orientation), "chart",
                             {QStringLiteral("--orientation"), QString::number(orientation)});
    QVRef<PCStackDocCtrlr> controller = Open(raw);
    ASSERT_TRUE(controller);
    QVCoreDocExportParams params;
    params.formatType = 9;
    params.threads = 2;
    params.destPath = QVQtPath(fDir.path() + QStringLiteral("/out%1.dng").arg(orientation));
    QVDocRef doc = nullptr;
    ASSERT_EQ(QVCoreDocExporter::createQVDoc(controller.get(), params, false, nullptr, doc), 0);
    ASSERT_EQ(QVCoreDocExporter::writeDocToDisk(params, doc, nullptr), 0);
    QVDocRelease(doc);

    // The source's decode, in the sensor's frame.
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(raw)));
    QVImageRef decode = nullptr;
    QVLumoraSceneInfo info{};
    ASSERT_EQ(QVImageFormatDecodeRawScene(url.get(), false, false, 2, nullptr, &decode, &info), 0);
    const std::vector<uint16_t> source = Samples(decode);
    QVImageRelease(decode);

    const QString ppm = fDir.path() + QStringLiteral("/out%1.ppm").arg(orientation);
    ASSERT_TRUE(Ran(QStringLiteral("/usr/bin/dcraw_emu"), {"-4", "-o", "0", "-r", "1", "1", "1", "1", "-c", "0", "-t",
                                                           "0", "-Z", ppm, params.destPath.path()}));
    int width = 0, height = 0;
    std::vector<uint16_t> read;
    ASSERT_TRUE(ReadPPM16(ppm, width, height, read));
    // Upright: a quarter turn clockwise puts the sensor's 96 x 64 on its side.
    ASSERT_EQ(width, orientation == 6 ? 64 : 96);
    ASSERT_EQ(height, orientation == 6 ? 96 : 64);
    int differing = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 96; ++x) {
        // Sensor (x, y) lies at (63 - y, x) once turned clockwise.
        const int ux = orientation == 6 ? 63 - y : x, uy = orientation == 6 ? x : y;
        for (int c = 0; c < 3; ++c)
          if (read[(size_t(uy) * size_t(width) + size_t(ux)) * 3 + size_t(c)] != source[(size_t(y) * 96 + size_t(x)) * 3 + size_t(c)])
            ++differing;
      }
    EXPECT_EQ(differing, 0);

    QString tags;
    ASSERT_TRUE(Ran(QStringLiteral("/usr/bin/exiftool"),
                    {"-s", "-s", "-PhotometricInterpretation", "-CalibrationIlluminant1", "-AsShotNeutral", "-WhiteLevel",
                     "-BlackLevel", "-ColorMatrix1", "-Orientation", "-Make", "-Model", params.destPath.path()},
                    &tags));
    EXPECT_TRUE(tags.contains("PhotometricInterpretation: Linear Raw")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("CalibrationIlluminant1: D65")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("AsShotNeutral: 1 1 1")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("WhiteLevel: 65535 65535 65535")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("BlackLevel: 0 0 0")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("Orientation: Horizontal (normal)")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("Make: Zelktest")) << tags.toStdString();
    // The fixture's camera sees XYZ (the identity matrix) under the as-shot neutral 0.5, 1, 0.8:
    // its multipliers 2, 1, 1.25 are in the samples, and so in the matrix.
    const qsizetype at = tags.indexOf("ColorMatrix1: ");
    ASSERT_GE(at, 0) << tags.toStdString();
    const QStringList matrix = tags.mid(at + 14).section('\n', 0, 0).split(' ');
    const double expected[9] = {2, 0, 0, 0, 1, 0, 0, 0, 1.25};
    ASSERT_EQ(matrix.size(), 9) << tags.toStdString();
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(matrix[i].toDouble(), expected[i], 1e-3) << i;
  }
}

// An exported DNG is a raw photo too: exported again, it keeps the same samples and colour.
TEST_F(DocExporterDng, AnExportedDngExportedAgainKeepsItsData) {
  ASSERT_TRUE(QFileInfo(QStringLiteral("/usr/bin/dcraw_emu")).isExecutable()) << "dcraw_emu is not installed";
  const QString raw = developtest::FlatRaw(QStringLiteral("again"), "chart");
  QString previous = raw;
  std::vector<uint16_t> first;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    QVRef<PCStackDocCtrlr> controller = Open(previous);
    ASSERT_TRUE(controller);
    bool needsRender = true;
    ASSERT_TRUE(QVCoreDocExporter::canSetupLayerZeroDNG(controller.get(), needsRender));
    EXPECT_FALSE(needsRender);
    QVCoreDocExportParams params;
    params.formatType = 9;
    params.threads = 2;
    params.destPath = QVQtPath(fDir.path() + QStringLiteral("/again%1.dng").arg(round));
    QVDocRef doc = nullptr;
    ASSERT_EQ(QVCoreDocExporter::createQVDoc(controller.get(), params, false, nullptr, doc), 0);
    EXPECT_NE(QVLayerGetLinearImageInfo(QVDocGetLayerAtIndex(doc, 0)), nullptr);
    ASSERT_EQ(QVCoreDocExporter::writeDocToDisk(params, doc, nullptr), 0);
    QVDocRelease(doc);
    const QString ppm = fDir.path() + QStringLiteral("/again%1.ppm").arg(round);
    ASSERT_TRUE(Ran(QStringLiteral("/usr/bin/dcraw_emu"),
                    {"-4", "-o", "0", "-r", "1", "1", "1", "1", "-c", "0", "-Z", ppm, params.destPath.path()}));
    int width = 0, height = 0;
    std::vector<uint16_t> read;
    ASSERT_TRUE(ReadPPM16(ppm, width, height, read));
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 64);
    if (round == 1)
      first = read;
    else
      EXPECT_TRUE(read == first) << "the second export's samples differ from the first's";
    previous = params.destPath.path();
  }
}

}  // namespace
