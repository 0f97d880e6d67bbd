// hmdoc args: the open request the start-up arguments make, as one line of JSON.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "Commands.h"
#include "HMOpenInfo.h"
#include "QVPhotoLocation.h"

namespace hmdoc {

namespace {

// Keeps the list's order and any duplicates; an empty list gives [], so its key still appears in
// the output.
QJsonArray ArgsPaths(const QList<QVQtPath>& paths) {
  QJsonArray out;
  for (const QVQtPath& path : paths) out.append(path.path());
  return out;
}

}  // namespace

// Parses the words into a fresh HMOpenInfo and prints what it then holds; no photo is opened here,
// and the status is 0 whatever the words were.
int Args(const QStringList& words) {
  HMOpenInfo info;
  info.parseCommandLine(words);
  QJsonArray photos;
  // A photo without a location adds "" rather than being skipped, so entry n of the array still
  // matches info.photos[n].
  for (const _KTZRunInfoPhoto& photo : info.photos)
    photos.append(photo.location ? photo.location->path().path() : QString());
  // QJsonObject sorts its keys, so the printed line starts with firstRun, then folderPaths, not in
  // the order written here.
  const QJsonObject out{{"photos", photos},
                        {"folderPaths", ArgsPaths(info.folderPaths)},
                        {"presetPaths", ArgsPaths(info.presetPaths)},
                        {"presetPackagePaths", ArgsPaths(info.presetPackagePaths)},
                        {"pluginID", info.pluginID},
                        {"firstRun", info.firstRun},
                        {"onlyPresets", info.onlyPresets()}};
  const QByteArray text = QJsonDocument(out).toJson(QJsonDocument::Compact);
  std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
  std::fputc('\n', stdout);
  return 0;
}

}  // namespace hmdoc
