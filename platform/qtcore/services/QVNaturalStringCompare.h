// The natural text order: embedded numbers compare by value ("a2" before "a10"), the rest by
// the collation of the language, with or without case.
#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

#include <optional>

// Negative, 0 or positive as a sorts before, with or after b. Any thread.
int NaturalStringCompare(const QString& a, const QString& b, Qt::CaseSensitivity sensitivity);
// Whether a sorts before b, case-insensitively.
bool NaturalStringCompareLessThan(const QString& a, const QString& b);
// The key of text in the case-insensitive order: two keys compare (QCollatorSortKey::compare) as
// NaturalStringCompare compares their texts when neither text is empty (an empty text comes
// first). None when the collator gives no keys. Made once per text, keys spare a sort of many
// texts the collator's work at each of its comparisons. Any thread.
std::optional<QCollatorSortKey> NaturalStringSortKey(const QString& text);
// Sorts the list in place in that order (stable).
void NaturalStringSort(QStringList& list, Qt::CaseSensitivity sensitivity);
