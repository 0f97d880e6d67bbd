// The browse module's diagnostics: the performance overlay's text from the grid's statistics
// and the machine's memory, one photo's metadata listing, and dumps written privately to a file.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include "BRGridController.h"

class QVQtPath;

namespace BRDiagnostics {
// The machine's memory in use and available, in whole MiB.
struct MemoryStats {
  qint64 usedMiB = 0;
  qint64 freeMiB = 0;
};
// From a meminfo file (MemTotal and MemAvailable); none when it cannot be read or lacks them.
std::optional<MemoryStats> readMemoryStats(const QString& meminfoPath = QStringLiteral("/proc/meminfo"));
// The overlay's HTML: one "<br/>"-ended line per value, the memory lines only with memory
// statistics, the composite lines only with a composite time.
QString performanceText(const BRGridController::_BrowsePerformanceStats& stats,
                        const std::optional<MemoryStats>& memory);
// The metadata listing of the catalogued photo at path: empty for an empty path, an error
// text when the catalogue fails, "No metadata for this image." without any.
QString prepareMetaDataDump(const QVQtPath& path);
// Every catalogued photo below the catalogue's roots, each as "== <path>" and its metadata
// listing; "No metadata found." when the catalogue holds no photo.
QString prepareMetaDataDatabaseDump();
// The metadata the cataloguer reads from the file at path, one "name: value" line each; the
// error's text when it cannot be read.
QString prepareExtractedMetadata(const QString& path);
// Writes data to path through a 0600 temporary file in the same folder, renamed over it; false
// when either step fails (nothing is left behind then).
bool writePrivately(const QString& path, const QByteArray& data);

// Tests: the save dialog's answer (caption, proposed name → chosen path, empty: cancelled) and
// the text box (title, text); empty shows the dialogs.
extern std::function<QString(const QString& caption, const QString& proposed)> sSaveFileHook;
extern std::function<void(const QString& title, const QString& text)> sShowTextHook;
// Tests: the file the Extract Metadata chooser answers (empty: cancelled); empty shows it.
extern std::function<QString()> sChooseFileHook;
}  // namespace BRDiagnostics
