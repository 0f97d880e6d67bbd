// qvstack archive: a photo's settings archive after the settings options, written to a file.
#include <QFile>
#include <QSaveFile>

#include "PCStackDocCtrlr.h"
#include "QVQtCF.h"
#include "QVStackTool.h"
#include "QVStackToolSettings.h"

namespace qvstack {

// Parses the arguments, opens the photo as an edit document, applies the settings to it and writes
// its archive to the output file. Both paths are checked before the photo is opened, and the
// settings go in before createArchive so that the archive carries them. A failing step ends the
// command with its code through fail.
int archiveCommand(const QStringList& args) {
  SettingsOptions settings;
  QString input, output, error;
  for (int i = 0; i < args.size();) {
    // take moves i past what it used, so the loop has no increment of its own.
    if (settings.take(args, &i, &error)) {
      if (!error.isEmpty()) return fail(1006, error);
      continue;
    }
    if (args[i] == QLatin1String("--out") && i + 1 < args.size()) {
      output = args[i + 1];
      i += 2;
    } else if (!args[i].startsWith(QLatin1String("--")) && input.isEmpty()) {
      input = args[i++];
    } else {
      return fail(1006, QStringLiteral("unknown argument ") + args[i]);
    }
  }
  if (input.isEmpty() || output.isEmpty()) return fail(1006, QStringLiteral("archive FILE ... --out S.plist"));
  PCStackDocCtrlr* opened = nullptr;
  if (int err = openDocument(input, opened)) return fail(err, QStringLiteral("cannot open ") + input);
  QVRef<PCStackDocCtrlr> doc(opened);
  if (int err = settings.apply(doc.get(), &error)) return fail(err, error);
  CFDataRef archive = nullptr;
  if (int err = doc->createArchive(archive)) return fail(err, QStringLiteral("the archive is not made"));
  const QByteArray bytes = QVQtCF::toByteArray(archive);
  CFRelease(archive);
  QSaveFile file(output);
  // QSaveFile replaces the target only in commit, so a short write leaves an existing output as it
  // was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return fail(513, QStringLiteral("cannot write ") + output);
  printJSON(QJsonObject{{"archive", output}, {"bytes", int(bytes.size())}});
  return 0;
}

}  // namespace qvstack
