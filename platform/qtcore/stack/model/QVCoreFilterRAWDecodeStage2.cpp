// The raw decode filter.
#include "QVCoreFilterRAWDecodeStage2.h"

#include <array>

#include "QVCameraProfileFiles.h"

// Adds custom camera profiles to the base filter, with their names, folder and reading left to
// QVCameraProfileFiles.
QVCoreFilterRAWDecodeStage2::QVCoreFilterRAWDecodeStage2(const QVCoreFilterDesc* desc) : QVCoreFilter(desc) {}
QVCoreFilterRAWDecodeStage2::~QVCoreFilterRAWDecodeStage2() = default;
QVCoreStackItem* QVCoreFilterRAWDecodeStage2::createCopy() const { return new QVCoreFilterRAWDecodeStage2(*this); }

QStringList QVCoreFilterRAWDecodeStage2::customCameraProfiles() const { return QVCameraProfileFiles::names(); }

QString QVCoreFilterRAWDecodeStage2::loadCustomCameraProfiles(const QString& fileName) {
  std::array<double, 9> matrix{};
  // The matrix is read only to see that the file yields one and is then dropped; the name comes
  // back on success, empty text on failure.
  return QVCameraProfileFiles::cameraToXYZ(fileName, matrix) ? fileName : QString();
}

QString QVCoreFilterRAWDecodeStage2::customCameraProfilesFolder() { return QVCameraProfileFiles::folder(); }
