// qvstack lens: the raw engine's lens database — its makers, one maker's models, and the lens a
// photo was taken with matched against it.
#include <QFileInfo>
#include <QJsonArray>

#include "QVImageFormat.h"
#include "QVLumora.h"
#include "QVQtCF.h"
#include "StackToolCommands.h"
#include "StackToolIO.h"

namespace qvstack {

namespace {
// Answers three lens questions with one JSON object each: the makers known, the models of one
// maker, or the database's match for the camera and lens named in a raw file. LensCommand picks
// the form by its first word and the exact argument count, and any other input ends in the usage
// failure. The two list forms pass a newly created array straight to Texts, which releases it
// after reading, so a caller must own what it hands over and not use it again. A null array gives
// an empty JSON list.
QJsonArray Texts(CFArrayRef array) {
  QJsonArray texts;
  for (CFIndex i = 0; array && i < CFArrayGetCount(array); ++i) texts.append(QVQtCF::toQString(CFArrayGetValueAtIndex(array, i)));
  if (array) CFRelease(array);
  return texts;
}
}  // namespace

int LensCommand(const QStringList& args) {
  // value(0) gives an empty string when there are no arguments, so a bare command reaches the
  // usage failure at the end instead of indexing out of range.
  const QString what = args.value(0);
  if (what == QLatin1String("makers") && args.size() == 1) {
    Print(QJsonObject{{"makers", Texts(QVImageFormatCreateLensMakersList())}});
    return 0;
  }
  if (what == QLatin1String("models") && args.size() == 2) {
    QVQtCF::Ref<CFStringRef> maker(QVQtCF::createString(args[1]));
    Print(QJsonObject{{"maker", args[1]}, {"models", Texts(QVImageFormatCreateLensModelsList(maker.get()))}});
    return 0;
  }
  if (what == QLatin1String("match") && args.size() == 2) {
    const QString path = QFileInfo(args[1]).absoluteFilePath();
    QVQtCF::Ref<CFURLRef> url(URLOf(path));
    QVLumoraSceneInfo info{};
    if (int err = QVImageFormatGetRawSceneInfo(url.get(), &info)) return Fail(QStringLiteral("not a raw photo: ") + path, err);
    const QString cameraMake = QString::fromUtf8(info.cameraMake), cameraModel = QString::fromUtf8(info.cameraModel);
    const QString lensMake = QString::fromUtf8(info.lensMake), lensModel = QString::fromUtf8(info.lensModel);
    QVQtCF::Ref<CFStringRef> cmk(QVQtCF::createString(cameraMake)), cmd(QVQtCF::createString(cameraModel));
    QVQtCF::Ref<CFStringRef> lmk(QVQtCF::createString(lensMake)), lmd(QVQtCF::createString(lensModel));
    CFStringRef match = nullptr;
    if (int err = QVImageFormatGetLensMatch(cmk.get(), cmd.get(), lmk.get(), lmd.get(), 0.0f, &match))
      return Fail(QStringLiteral("the lens database cannot be reached"), err);
    // The match is turned into a QString before its reference is released. A null or empty match
    // still counts as success and is printed as JSON null.
    const QString matched = match ? QVQtCF::toQString(match) : QString();
    if (match) CFRelease(match);
    Print(QJsonObject{{"file", path},
                      {"camera", QJsonObject{{"make", cameraMake}, {"model", cameraModel}}},
                      {"lens", QJsonObject{{"make", lensMake}, {"model", lensModel}}},
                      {"focalLength", double(info.focalLength)},
                      {"match", matched.isEmpty() ? QJsonValue() : QJsonValue(matched)}});
    return 0;
  }
  return Fail(QStringLiteral("lens makers | lens models MAKER | lens match FILE"), 1006);
}

}  // namespace qvstack
