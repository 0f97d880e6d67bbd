// The user's imported camera profiles: what the checked copy takes and refuses (and how it
// leaves the folder), and a raw rendered through an imported profile instead of its camera
// matrix. The profiles are made here with Little CMS.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>

#include "QVCameraProfileFiles.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocBuilder.h"
#include "QVImage.h"
#include "SpawnProgram.h"
#include "StackModelTestSupport.h"

using namespace stackmodeltest;

namespace {

// The bytes of a profile, which is closed.
QByteArray Saved(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  QByteArray bytes(qsizetype(size), '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// An RGB profile of the given primaries (CIE xy) under D50 with curves of one gamma (linear by
// default), of one class.
QByteArray RGBProfile(const double xy[6], cmsProfileClassSignature kind, double gamma = 1.0) {
  cmsCIExyY white{0.3457, 0.3585, 1.0};
  cmsCIExyYTRIPLE primaries{{xy[0], xy[1], 1.0}, {xy[2], xy[3], 1.0}, {xy[4], xy[5], 1.0}};
  cmsToneCurve* linear = cmsBuildGamma(nullptr, gamma);
  cmsToneCurve* curves[3] = {linear, linear, linear};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(linear);
  cmsSetDeviceClass(profile, kind);
  return Saved(profile);
}
const double kRomm[6] = {0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001};
const double kSRGB[6] = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};

QByteArray GreyProfile() {
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), linear);
  cmsFreeToneCurve(linear);
  return Saved(profile);
}

// The profile with one 32-bit word of the tag table changed: field 0 the signature, 1 the
// offset, 2 the length of the tag named tag ("count" for the table's count).
QByteArray WithTagWord(QByteArray bytes, const char* tag, int field, uint32_t value) {
  auto word = [&](qsizetype at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
  };
  qsizetype at = -1;
  if (std::strcmp(tag, "count") == 0) at = 128;
  for (uint32_t i = 0; at < 0 && i < word(128); ++i)
    if (bytes.mid(132 + 12 * qsizetype(i), 4) == QByteArray(tag)) at = 132 + 12 * qsizetype(i) + 4 * field;
  if (at < 0) return QByteArray();
  const char be[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
  bytes.replace(at, 4, QByteArray(be, 4));
  return bytes;
}

bool Write(const QString& path, const QByteArray& bytes) {
  if (bytes.isEmpty()) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Mode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A fresh folder of imported profiles beside a folder of files to choose from.
struct Folders {
  QTemporaryDir dir;
  QString chosen = dir.path() + QStringLiteral("/chosen");
  QString imported = dir.path() + QStringLiteral("/data/CameraProfiles");
  Folders() {
    QDir().mkpath(chosen);
    QVCameraProfileFiles::setFolder(imported);
  }
  ~Folders() { QVCameraProfileFiles::setFolder(QString()); }
  QString file(const QString& name) const { return chosen + QLatin1Char('/') + name; }
};

TEST(CameraProfileFiles, AnInputOrDisplayProfileIsCopiedPrivatelyAndAnythingElseIsRefused) {
  Folders f;
  QByteArray cmyk = RGBProfile(kSRGB, cmsSigInputClass);
  cmyk.replace(16, 4, "CMYK");  // the header's colour space
  const QByteArray input = RGBProfile(kSRGB, cmsSigInputClass);
  struct Case {
    const char* name;
    std::function<bool(const QString&)> make;
    int answer;
  } cases[] = {
      {"camera.icc", [](const QString& p) { return Write(p, RGBProfile(kSRGB, cmsSigInputClass)); }, 0},
      {"Screen.ICM", [](const QString& p) { return Write(p, RGBProfile(kSRGB, cmsSigDisplayClass)); }, 0},
      {"printer.icc", [](const QString& p) { return Write(p, RGBProfile(kSRGB, cmsSigOutputClass)); },
       QVCameraProfileFiles::kNotInputOrDisplay},
      {"abstract.icc", [](const QString& p) { return Write(p, RGBProfile(kSRGB, cmsSigAbstractClass)); },
       QVCameraProfileFiles::kNotInputOrDisplay},
      {"camera.txt", [](const QString& p) { return Write(p, RGBProfile(kSRGB, cmsSigInputClass)); },
       QVCameraProfileFiles::kNotInputOrDisplay},
      {"grey.icc", [](const QString& p) { return Write(p, GreyProfile()); }, QVCameraProfileFiles::kNotValid},
      {"cmyk.icc", [&](const QString& p) { return Write(p, cmyk); }, QVCameraProfileFiles::kNotValid},
      {"cut.icc", [](const QString& p) { return Write(p, RGBProfile(kSRGB, cmsSigInputClass).left(300)); },
       QVCameraProfileFiles::kNotValid},
      {"noise.icc", [](const QString& p) { return Write(p, QByteArray(4096, '\x5a')); },
       QVCameraProfileFiles::kNotValid},
      // The file's own lengths and offsets: a tag the develop never reads (its description)
      // pointing past the end, into the header, or with a length that wraps; a table longer than
      // the file; and colorants renamed away, so no transform can be made.
      {"past.icc",
       [&](const QString& p) { return Write(p, WithTagWord(input, "desc", 1, uint32_t(input.size()) - 4)); },
       QVCameraProfileFiles::kNotValid},
      {"header.icc", [&](const QString& p) { return Write(p, WithTagWord(input, "desc", 1, 16)); },
       QVCameraProfileFiles::kNotValid},
      {"wraps.icc", [&](const QString& p) { return Write(p, WithTagWord(input, "desc", 2, 0xfffffff0u)); },
       QVCameraProfileFiles::kNotValid},
      {"table.icc", [&](const QString& p) { return Write(p, WithTagWord(input, "count", 0, 0x10000000u)); },
       QVCameraProfileFiles::kNotValid},
      {"colorless.icc", [&](const QString& p) { return Write(p, WithTagWord(input, "rXYZ", 0, 0x7a7a7a7au)); },
       QVCameraProfileFiles::kNotValid},
      {"huge.icc",
       [](const QString& p) {
         QFile file(p);
         return file.open(QIODevice::WriteOnly) && file.resize(QVCameraProfileFiles::kMaxProfileBytes + 1);
       },
       QVCameraProfileFiles::kNotValid},
      {"link.icc",
       [&](const QString& p) {
         return Write(f.file("target.icc"), RGBProfile(kSRGB, cmsSigInputClass)) &&
                QFile::link(f.file("target.icc"), p);
       },
       ELOOP},
      {"pipe.icc", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }, EINVAL},
      {"missing.icc", [](const QString&) { return true; }, ENOENT},
  };
  QStringList copied;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = f.file(QString::fromLatin1(c.name));
    ASSERT_TRUE(c.make(path));
    QString name = QStringLiteral("left over");
    EXPECT_EQ(QVCameraProfileFiles::importFile(path, name), c.answer);
    if (c.answer == 0) {
      EXPECT_EQ(name, QString::fromLatin1(c.name));
      const QString copy = f.imported + QLatin1Char('/') + name;
      EXPECT_EQ(Read(copy), Read(path));
      EXPECT_EQ(Mode(copy), 0600);
      copied << name;
    } else {
      EXPECT_TRUE(name.isEmpty());
    }
    // Only the copies are there: no temporary file, nothing refused.
    EXPECT_EQ(QDir(f.imported).entryList(QDir::Files | QDir::Hidden | QDir::System), copied);
  }
  EXPECT_EQ(Mode(f.imported), 0700);
  EXPECT_EQ(QVCameraProfileFiles::names(), QStringList({"Screen.ICM", "camera.icc"}));
}

TEST(CameraProfileFiles, ANameTheFolderHoldsIsNeverReplaced) {
  Folders f;
  const QByteArray first = RGBProfile(kSRGB, cmsSigInputClass);
  ASSERT_TRUE(Write(f.file("camera.icc"), first));
  QString name;
  ASSERT_EQ(QVCameraProfileFiles::importFile(f.file("camera.icc"), name), 0);
  // Another file of the same name, chosen from elsewhere.
  QDir().mkpath(f.chosen + QStringLiteral("/other"));
  const QString other = f.chosen + QStringLiteral("/other/camera.icc");
  ASSERT_TRUE(Write(other, RGBProfile(kRomm, cmsSigInputClass)));
  EXPECT_EQ(QVCameraProfileFiles::importFile(other, name), EEXIST);
  EXPECT_TRUE(name.isEmpty());
  EXPECT_EQ(Read(f.imported + QStringLiteral("/camera.icc")), first);
  EXPECT_EQ(QDir(f.imported).entryList(QDir::Files | QDir::Hidden), QStringList({"camera.icc"}));
  // A name that would leave the folder is never looked up.
  std::array<double, 9> m{};
  EXPECT_FALSE(QVCameraProfileFiles::cameraToXYZ(QStringLiteral("../chosen/camera.icc"), m));
  EXPECT_TRUE(QVCameraProfileFiles::cameraToXYZ(QStringLiteral("camera.icc"), m));
}

// A 64 x 48 raw of one flat colour (camera RGB 0.2, 0.3, 0.25 under an as-shot neutral of 0.5, 1,
// 0.8, so 0.4, 0.3, 0.3125 balanced), rendered whole into linear ProPhoto floats.
std::array<double, 3> RenderMiddle(PCStackDocCtrlr* doc) {
  doc->targetStackCtrlr()->stackChanged(false);
  QVCoreStackCreateImageParams params(QStringLiteral("profile"));
  params.linearOutput = true;
  params.outputDepth = 32;
  QVCoreImage* image = nullptr;
  EXPECT_EQ(doc->createImage(params, image), 0);
  if (!image) return {};
  QVRef<QVCoreImage> held(image);
  float px[3] = {};
  const _QVRect at{image->width() / 2, image->height() / 2, 1, 1};
  EXPECT_EQ(QVImageRead(image->image(), at, 0, 2, px, 12), 0);
  return {px[0], px[1], px[2]};
}

TEST(CameraProfileFiles, AnImportedProfileTakesThePlaceOfTheCameraMatrix) {
  Folders f;
  const QString raw = f.dir.path() + QStringLiteral("/flat.dng");
  ASSERT_TRUE(
      zelktest::SpawnProgram("/usr/bin/python3", {STACK_DNG_FIXTURE_SCRIPT, "cfa", raw.toStdString(), "--size", "64x48",
                                                  "--fill", "flat:0.2,0.3,0.25", "--neutral", "0.5,1,0.8"}));
  // A profile whose primaries are ProPhoto's: the balanced camera RGB is the working space's.
  ASSERT_TRUE(Write(f.file("romm.icc"), RGBProfile(kRomm, cmsSigInputClass)));
  QString name;
  ASSERT_EQ(QVCameraProfileFiles::importFile(f.file("romm.icc"), name), 0);
  QVCoreStackDocBuilder builder;
  ASSERT_EQ(builder.loadDoc(raw), 0);
  PCStackDocCtrlr* made = nullptr;
  ASSERT_EQ(builder.createDocCtrlr(made), 0);
  QVRef<PCStackDocCtrlr> doc(made);
  QVCoreStackBundleColorTone* tone = doc->targetStackCtrlr()->colorToneBundle();

  const std::array<double, 3> standard = RenderMiddle(doc.get());
  tone->setCameraProfile(CFSTR("romm.icc"));
  const std::array<double, 3> profiled = RenderMiddle(doc.get());
  ASSERT_GT(profiled[1], 0.0);
  EXPECT_NEAR(profiled[0] / profiled[1], 0.4 / 0.3, 0.005);
  EXPECT_NEAR(profiled[2] / profiled[1], 0.3125 / 0.3, 0.005);
  // The camera's own matrix gives other colours.
  EXPECT_GT(std::abs(standard[0] / standard[1] - profiled[0] / profiled[1]), 0.02);
  // A profile with curves is read whole, not as its matrix: gamma 2.2 curves on the same
  // primaries give the balanced colour raised to 2.2.
  ASSERT_TRUE(Write(f.file("romm22.icc"), RGBProfile(kRomm, cmsSigInputClass, 2.2)));
  ASSERT_EQ(QVCameraProfileFiles::importFile(f.file("romm22.icc"), name), 0);
  tone->setCameraProfile(CFSTR("romm22.icc"));
  const std::array<double, 3> curved = RenderMiddle(doc.get());
  ASSERT_GT(curved[1], 0.0);
  EXPECT_NEAR(curved[0] / curved[1], std::pow(0.4 / 0.3, 2.2), 0.01);
  EXPECT_NEAR(curved[2] / curved[1], std::pow(0.3125 / 0.3, 2.2), 0.01);
  EXPECT_NEAR(curved[1] / profiled[1], std::pow(profiled[1], 1.2), 0.01 * std::pow(profiled[1], 1.2));
  // A name the folder does not hold, and the linear rendering's, render as the standard one.
  for (CFStringRef other : {CFSTR("gone.icc"), CFSTR("Zelk Linear Raw")}) {
    tone->setCameraProfile(other);
    const std::array<double, 3> again = RenderMiddle(doc.get());
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(float(again[size_t(c)]), float(standard[size_t(c)]));
  }
}

}  // namespace
