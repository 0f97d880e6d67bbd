// The update checker as the application drives it: created, given its feed server and the
// stored state of the last check, run and shut down. It checks nothing (no network): a run keeps
// the three values it was given and answers that there is no update.
#pragma once

#include <QString>

typedef struct QVAutoUpdateChecker* QVAutoUpdateRef;

// A checker over the window (its native id); standalone: the application was started on its own.
QVAutoUpdateRef QVAutoUpdateCreate(unsigned long long windowID, bool standalone);
void QVAutoUpdateRelease(QVAutoUpdateRef checker);
void QVAutoUpdateSetFeedServer(QVAutoUpdateRef checker, const QString& server);
// 0.
int QVAutoUpdateStartup(QVAutoUpdateRef checker, const QString& productKey, const QString& edition,
                        const QString& build);
void QVAutoUpdateShutdown(QVAutoUpdateRef checker);
// The stored state of the last check ("UpdateV2": download version, last-modified time, last
// publication date), in and out.
void QVAutoUpdateSetState(QVAutoUpdateRef checker, const QString& downloadVersion, const QString& lastModified,
                          const QString& lastPubDate);
void QVAutoUpdateGetState(QVAutoUpdateRef checker, QString& downloadVersion, QString& lastModified,
                          QString& lastPubDate);
// A check (interactive: asked for by the user). 0: no update.
int QVAutoUpdateRun(QVAutoUpdateRef checker, bool interactive);

// What a checker was told, for tests.
struct QVAutoUpdateCounts {
  bool standalone = false;
  QString feedServer;
  QString productKey;
  int startups = 0;
  int shutdowns = 0;
  int runs = 0;
  int interactiveRuns = 0;
};
QVAutoUpdateCounts QVAutoUpdateGetCounts(QVAutoUpdateRef checker);
