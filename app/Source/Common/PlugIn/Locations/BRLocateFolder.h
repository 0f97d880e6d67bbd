// The Locate step the missing-source dialogs share: a folder picker that starts beside the folder
// looked for (else in Pictures), and the seam through which tests answer it.
#pragma once

#include <QString>

#include <functional>

#include "QVQtPath.h"

class QWidget;

namespace BRLocateFolder {

// The folder the picker starts in: the parent of the folder looked for when it exists, else the
// user's Pictures folder.
QString startFolder(const QVQtPath& lookedFor);
// Asks for a folder (folders only, links not resolved); empty when the picker was cancelled.
QString ask(QWidget* parent, const QString& caption, const QVQtPath& lookedFor);

// While set, ask() shows no picker and returns the chooser's answer (empty: cancelled).
using Chooser = std::function<QString(const QString& caption, const QString& startFolder)>;
void setChooserForTesting(Chooser chooser);

}  // namespace BRLocateFolder
