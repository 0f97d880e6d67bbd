// qvstack's commands: each takes the arguments after its name and answers the exit code.
#pragma once

#include <QStringList>

namespace qvstack {

int RenderCommand(const QStringList& args);
int CompareCommand(const QStringList& args);
int BenchCommand(const QStringList& args);
int ArchiveCommand(const QStringList& args);
int DumpCommand(const QStringList& args);
int ComposeCommand(const QStringList& args);
int LensCommand(const QStringList& args);

}  // namespace qvstack
