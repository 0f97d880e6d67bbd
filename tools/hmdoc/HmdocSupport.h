// hmdoc's shared steps: the failure line, the options every command takes, and a file read by
// the format framework and loaded into a new layered document.
#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include "CBaseCore.h"
#include "HMDoc.h"

class PCStackCtrlr;

namespace hmdoc {

// Writes "hmdoc: <what> (code N)" to stderr; answers 1 (or the code's exit status when it
// fits one).
int Fail(const QString& what, int code);

// The arguments after the command: positional words and "--name value" / "--flag" options.
class Arguments {
 public:
  // Options that take a value; every other "--word" is a flag.
  Arguments(const QStringList& words, const QStringList& valued);
  const QStringList& positional() const { return fPositional; }
  bool flag(const QString& name) const { return fFlags.contains(name); }
  bool has(const QString& name) const { return fValues.contains(name); }
  QString value(const QString& name) const { return fValues.value(name); }
  // The option as a whole number; false when it is absent or not a number.
  bool number(const QString& name, long long* out) const;
  // The first problem met (a value missing after an option), empty when none.
  const QString& problem() const { return fProblem; }

 private:
  QStringList fPositional;
  QStringList fFlags;
  QMap<QString, QString> fValues;
  QString fProblem;
};

// Sets the core's paging budget from --cache-mb; false (after the failure line) for a bad value.
bool ApplyCacheBudget(const Arguments& args);

// Reads the file into a core document and loads it into a new document (a new document, no
// preview); 0 or the failing code, reported on stderr. status, when given, receives the read
// document's status (2: its layers were kept; else it opens as its composite).
int LoadDocument(const QString& path, QVRef<HMDoc>& doc, int* status = nullptr);

// Prints the document as one line of JSON (what info --json prints); a non-empty file adds it as
// "file" (info's line for one of several files).
void PrintDocument(HMDoc* doc, int status, const QString& file = QString());

// The scalar values of every stack item of the stack, flat by key (the first holder's), with the
// crop as [x, y, w, h, angle] when one is applied.
QJsonObject StackValues(PCStackCtrlr* stack);

}  // namespace hmdoc
