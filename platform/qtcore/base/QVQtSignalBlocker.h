// Blocks the signals of several objects for one scope: each object gets back the blocking state
// it had when the scope ends (Qt's QSignalBlocker, one per object; null objects are passed over).
#pragma once

#include <QObject>
#include <QSignalBlocker>

#include <initializer_list>
#include <vector>

class QVQtSignalBlocker {
 public:
  QVQtSignalBlocker(std::initializer_list<QObject*> objects) {
    fBlockers.reserve(objects.size());
    for (QObject* object : objects)
      if (object) fBlockers.emplace_back(object);
  }
  explicit QVQtSignalBlocker(QObject* object) : QVQtSignalBlocker({object}) {}
  QVQtSignalBlocker(const QVQtSignalBlocker&) = delete;
  QVQtSignalBlocker& operator=(const QVQtSignalBlocker&) = delete;

 private:
  std::vector<QSignalBlocker> fBlockers;
};
