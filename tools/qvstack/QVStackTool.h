// qvstack's shared parts: the subcommands' entry points, the document opened as the edit module
// opens it, and JSON lines on standard output.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class PCStackDocCtrlr;

namespace qvstack {

// A subcommand: its arguments after the subcommand's name; the process's exit code (0 or the
// failing code).
using Command = int (*)(const QStringList& args);
int archiveCommand(const QStringList& args);
int dumpCommand(const QStringList& args);

// Opens a photo through the edit-stack builder (one reference in out): 0 or the builder's code.
int openDocument(const QString& path, PCStackDocCtrlr*& out);
// One JSON object on one line of standard output.
void printJSON(const QJsonObject& object);
// A failure: {"error": code, "message": text} on standard error; answers the code.
int fail(int code, const QString& message);

}  // namespace qvstack
