// The natural text order: embedded numbers compare by value ("a2" before "a10"), the rest by
// the collation of the language, with or without case.
#pragma once

#include <QString>
#include <QStringList>

// Negative, 0 or positive as a sorts before, with or after b. Any thread.
int NaturalStringCompare(const QString& a, const QString& b, Qt::CaseSensitivity sensitivity);
// Whether a sorts before b, case-insensitively.
bool NaturalStringCompareLessThan(const QString& a, const QString& b);
// Sorts the list in place in that order (stable).
void NaturalStringSort(QStringList& list, Qt::CaseSensitivity sensitivity);
