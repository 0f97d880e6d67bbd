// qvstack archive: a photo's settings archive after the settings options, written to a file.
#include <QFile>
#include <QSaveFile>

#include "PCStackDocCtrlr.h"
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
  const QByteArray bytes = QVQtCF::toByteArray(archive);
  CFRelease(archive);
  QSaveFile file(output);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return Fail(QStringLiteral("cannot write ") + output, 513);
  Print(QJsonObject{{"archive", output}, {"bytes", int(bytes.size())}});
  return 0;
}

}  // namespace qvstack
