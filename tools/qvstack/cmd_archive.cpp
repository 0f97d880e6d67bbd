// qvstack archive: a photo's settings archive after the settings options, written to a file.
#include "PCStackDocCtrlr.h"
#include "QVCoreTypes.h"
#include "QVImageFormat.h"
#include "QVQtCF.h"
#include "StackToolArgs.h"
#include "StackToolCommands.h"
#include "StackToolIO.h"
#include "StackToolSettings.h"

namespace qvstack {

int ArchiveCommand(const QStringList& args) {
  SettingsOptions settings;
  QString input, output, error;
  const std::vector<OptionTaker> takers{
      [&](const QStringList& a, int* i, QString* e) { return settings.take(a, i, e); },
      [&](const QStringList& a, int* i, QString* e) {
        if (a.value(*i) != QLatin1String("--out")) return false;
        TakeValue(a, i, &output, e);
        return true;
      }};
  if (ParseArguments(args, takers, &input, &error)) return Fail(error, 1006);
  if (input.isEmpty() || output.isEmpty()) return Fail(QStringLiteral("archive FILE ... --out S.plist"), 1006);
  PCStackDocCtrlr* opened = nullptr;
  if (int err = OpenDocument(input, opened)) return Fail(QStringLiteral("cannot open ") + input, err);
  QVRef<PCStackDocCtrlr> doc(opened);
  if (int err = settings.apply(doc.get(), &error)) return Fail(error, err);
  CFDataRef archive = nullptr;
  if (int err = doc->createArchive(archive)) return Fail(QStringLiteral("the archive is not made"), err);
  const CFIndex size = CFDataGetLength(archive);
  // Written as every save is: a FIFO, a device or a folder is refused, a link replaced itself.
  CFURLRef url = URLOf(output);
  const int err = url ? QVImageFormatSaveData(url, archive) : kQVResultNotCreated;
  if (url) CFRelease(url);
  CFRelease(archive);
  if (err) return Fail(QStringLiteral("cannot write ") + output, err);
  Print(QJsonObject{{"archive", output}, {"bytes", int(size)}});
  return 0;
}

}  // namespace qvstack
