// The soft proof's colour cube as the program builds it, for a comparison outside the program:
//   bench_softproof --list                      the installed profiles' names, a line each
//   bench_softproof OUTDIR PROFILE INTENT       OUTDIR/cube.f32 (32 x 32 x 32 x 3 floats, red
//                                               fastest, the working space's grid points i / 31),
//                                               working.icc, proof.icc and display.icc (the
//                                               profiles it was built from), and a line of JSON
// With ZELK_HOME set, the settings it stores lie there.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

#include <CoreFoundation/CoreFoundation.h>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMSoftProof.h"
#include "QVColorProfile.h"
#include "QVProduct.h"

namespace {

bool WriteBytes(const QString& path, const void* bytes, qint64 length) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(static_cast<const char*>(bytes), length) == length;
}

bool WriteProfile(const QString& path, QVColorProfileRef profile) {
  if (!profile) return false;
  CFDataRef data = QVColorProfileCreateICCData(profile);
  if (!data) return false;
  const bool written = WriteBytes(path, CFDataGetBytePtr(data), CFDataGetLength(data));
  CFRelease(data);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (HMHostConfig::sharedInstance()->initialize() != 0 ||
      QVColorProfileInitialize(QVProductGetProduct(HMHostConfig::sharedInstance()->productKey(), nullptr)) != 0) {
    std::fprintf(stderr, "bench_softproof: the colour layer did not start\n");
    return 1;
  }
  const QStringList args = app.arguments().mid(1);
  if (args.value(0) == QLatin1String("--list")) {
    for (const QString& name : HMSoftProof::profileNames()) std::printf("%s\n", qPrintable(name));
    return 0;
  }
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: bench_softproof --list | OUTDIR PROFILE INTENT\n");
    return 2;
  }
  const QDir out(args[0]);
  HMSoftProof proof;
  proof.initialize(QString());
  proof.setProofProfileName(args[1]);
  proof.setProofIntent(QVColorProfileRenderIntent(args[2].toInt()));
  proof.setGamutCheck(false);
  proof.setSimulatePaperAndInk(false);
  const int err = proof.updateProfiles();
  CFDataRef cube = proof.proofCube();
  if (err != 0 || !cube) {
    std::fprintf(stderr, "bench_softproof: no cube for %s (%d)\n", qPrintable(args[1]), err);
    return 1;
  }
  QVColorProfileRef working = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  QVColorProfileRef display = QVColorProfileCreateStandard(kQVColorProfileStandardDisplay);
  const bool written = WriteBytes(out.filePath("cube.f32"), CFDataGetBytePtr(cube), CFDataGetLength(cube)) &&
                       WriteProfile(out.filePath("working.icc"), working) &&
                       WriteProfile(out.filePath("proof.icc"), proof.proofProfile()) &&
                       WriteProfile(out.filePath("display.icc"), display);
  if (working) QVColorProfileRelease(working);
  if (display) QVColorProfileRelease(display);
  HMSettings::sharedInstance()->waitForFileWrites();
  if (!written) {
    std::fprintf(stderr, "bench_softproof: %s could not be written\n", qPrintable(out.path()));
    return 1;
  }
  std::printf("{\"profile\": \"%s\", \"intent\": %d, \"grid\": %d}\n", qPrintable(args[1]), args[2].toInt(),
              HMSoftProof::kCubeGrid);
  return 0;
}
