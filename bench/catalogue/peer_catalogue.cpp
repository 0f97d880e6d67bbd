// The catalogue benchmarks' shared set-up: qvcatalog gen, the service started, the peer opened.
#include "peer_catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QVariant>

#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVQtPath.h"

// Generates a catalogue with an external tool unless an existing one may be reused, then opens it
// twice: first through the service, which supplies the database path, then through the plain
// SQLite peer. The first step that fails returns false, and by then the service pointer may
// already be set while the peer is still null.
bool OpenPeerCatalogue(const PeerCatalogueSetup& setup, QVExploreService** service, PeerCatalogue** peer,
                       QString* genReport) {
  *service = nullptr;
  *peer = nullptr;
  // Reuse needs both the flag and an existing database file; genReport is then left untouched.
  if (!setup.reuse || !QFile::exists(setup.datastore + "/Core/catalog.sqlite")) {
    QDir().mkpath(QFileInfo(setup.datastore).path());
    QProcess gen;
    // Standard output stays readable here only when a report is wanted.
    gen.setProcessChannelMode(genReport ? QProcess::ForwardedErrorChannel : QProcess::ForwardedChannels);
    gen.start(ZELK_QVCATALOG, {"--datastore", setup.datastore, "gen", "--photos", QString::number(setup.photos),
                               "--folders", QString::number(setup.folders), "--seed", QString::number(setup.seed),
                               "--root", setup.root});
    if (!gen.waitForFinished(-1) || gen.exitCode() != 0) return false;
    if (genReport) *genReport = QString::fromUtf8(gen.readAllStandardOutput());
  }
  *service = QVExploreService::sharedInstanceAddRef();
  if (!*service) return false;
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(setup.datastore, true)));
  bool upgrade = false;
  if ((*service)->initialize(nullptr, &params, false, upgrade) != 0) return false;
  *peer = peer_open(QFile::encodeName((*service)->databasePath()).constData());
  return *peer != nullptr;
}
