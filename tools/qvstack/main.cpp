// qvstack: the edit-stack model and its renders from the command line. Each subcommand prints
// JSON objects, one a line, and exits 0 or with its failing code. Runs in a home of its own
// unless ZELK_HOME names one.
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocBuilder.h"
#include "QVStackTool.h"
#include "ZelkRawEngineFiles.h"

namespace qvstack {

void printJSON(const QJsonObject& object) {
  const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
  std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int fail(int code, const QString& message) {
  const QByteArray line =
      QJsonDocument(QJsonObject{{"error", code}, {"message", message}}).toJson(QJsonDocument::Compact);
  std::fprintf(stderr, "%s\n", line.constData());
  return code;
}

int openDocument(const QString& path, PCStackDocCtrlr*& out) {
  out = nullptr;
  QVCoreStackDocBuilder builder;
  if (int err = builder.loadDoc(path)) return err;
  return builder.createDocCtrlr(out);
}

}  // namespace qvstack

namespace {

struct QVStackToolCommand {
  const char* name;
  qvstack::Command run;
  const char* usage;
};

const QVStackToolCommand kQVStackToolCommands[] = {
    {"archive", qvstack::archiveCommand,
     "archive FILE [--settings S.plist] [--set KEY=VALUE]... [--wb 0-8] [--kelvin] [--crop X,Y,W,H[,ANGLE]] "
     "--out S.plist"},
    {"dump", qvstack::dumpCommand, "dump S.plist"},
};

int Usage() {
  std::fprintf(stderr, "usage: qvstack COMMAND ...\n");
  for (const QVStackToolCommand& command : kQVStackToolCommands) std::fprintf(stderr, "  qvstack %s\n", command.usage);
  return 1006;
}

}  // namespace

int main(int argc, char** argv) {
  // A home of its own: nothing the tool does reaches the user's.
  QTemporaryDir home;
  if (qEnvironmentVariableIsEmpty("ZELK_HOME") && home.isValid()) qputenv("ZELK_HOME", home.path().toUtf8());
  QCoreApplication app(argc, argv);
  zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR));
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return Usage() & 0xff;
  const QString name = args.takeFirst();
  for (const QVStackToolCommand& command : kQVStackToolCommands)
    if (name == QLatin1String(command.name)) return command.run(args) & 0xff;
  return Usage() & 0xff;
}
