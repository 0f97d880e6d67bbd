// Where the photos a find-similar file command works on lie: read from the catalogue before it
// asks, and which of them left their places or came back after the file operation.
#pragma once

#include <QList>
#include <QStringList>

#include "QVExploreKey.h"

class BRFindSimilarDlg;

class BRFindSimilarResolvePaths {
 public:
  // The path of each photo of *keys; photos no longer on disk are left out of both lists (one log
  // line each). False, with nothing to do, when the first photo cannot be read from the catalogue
  // (a log line), when none is left, or when the first photo's folder cannot be written ("Folder
  // is not writeable", shown over window).
  // The names of the photos left out go to *gone when given.
  static bool collect(BRFindSimilarDlg* window, QList<QVExploreKey>* keys, QStringList* paths, QStringList* gone = nullptr);
  // What the user is told of them ("" for none).
  static QString goneText(const QStringList& gone);
  // The photos whose paths are empty now.
  static QList<QVExploreKey> gone(const QList<QVExploreKey>& keys, const QStringList& paths);
  // The photos back at their paths, each under the catalogue's key for it now, which also takes
  // the old key's place in *keys and in the window's groups.
  static QList<QVExploreKey> returned(BRFindSimilarDlg* window, QList<QVExploreKey>* keys, const QStringList& paths);
};
