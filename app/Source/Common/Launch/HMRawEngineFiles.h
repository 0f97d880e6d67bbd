// Where the raw engine's three camera description files are found at launch, and the copy of
// the files shipped beside the program that a start keeps in the product's system data folder.
#pragma once

#include <QString>
#include <QStringList>

namespace HMRawEngineFiles {

// The three files in the order the engine takes them: the cameras list, the camera
// specifications, the ISO specifications.
extern const char* const kFileNames[3];

// The places name is looked for, first to last: the bare name (the working folder; debug builds
// only, since a stray file wherever the program starts would win), the user's folder, the
// system folder.
QStringList searchPaths(const QString& name, bool debugBuild, const QString& userFolder, const QString& systemFolder);
// The first of the paths that exists, else the last.
QString firstExisting(const QStringList& paths);
// Makes destination a copy of source when it is missing or differs: written to a temporary file
// beside it (0600) and renamed over it, so a reader never sees half a file and a link planted at
// the destination is replaced, not followed; not synced to the disk (the next launch's compare
// remakes a copy a power cut cut short). 0, or the failing step's system error number.
int installCopy(const QString& source, const QString& destination);

}  // namespace HMRawEngineFiles

class QVConfig;
// Applies the raw engine's two debug switches of the debug configuration group "QVRaw"
// ("QVRaw_Logging", "QVRaw_LensCorrectionLogging"); a null configuration sets both off.
void QVRawLoadConfig(QVConfig* config);
// The two switches as QVRawLoadConfig last applied them; the raw engine has no switches of its
// own to take them yet.
bool QVRawDebugEnabled();
bool QVRawLensCorrectionLoggingEnabled();
