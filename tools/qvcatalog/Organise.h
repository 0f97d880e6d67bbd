// qvcatalog's commands of searching and organising: search, keyword, keywords, album, smart,
// version. Each prints JSON lines as main's commands do.
#pragma once

#include <QString>
#include <QStringList>

class QVExploreService;

// Runs command when it is one of these: true and its exit code in *outCode; false otherwise.
bool RunOrganise(QVExploreService* service, const QString& command, QStringList args, int* outCode);
