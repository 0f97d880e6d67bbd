// QVString: the value string of the core's class interface, one mutable
// CoreFoundation string counted in UTF-16 units; misuse is logged, never thrown.
#pragma once

#include <CoreFoundation/CFString.h>

#include <deque>

#include "QVCoreTypes.h"

class QVString;
using QVStringList = std::deque<QVString>;

class QV_EXPORT QVString {
 public:
  QVString();                       // empty
  QVString(const QVString& other);  // a copy; without storage when other has none
  QVString(const UniChar* units, int length);
  QVString(CFStringRef string);  // a mutable copy
  QVString(const char* utf8);    // invalid UTF-8 leaves the string without storage
  ~QVString();

  // A source without storage logs 1005 and leaves this string unchanged.
  QVString& operator=(const QVString& other);

  static QVString pathSeparator();  // "/"
  void clear();                     // empty storage, also for a string that had none

  // Queries. A string without storage logs 1003 and answers 0 (size, indexOf,
  // lastIndexOf), true (isEmpty), null, false or an empty list.
  int size() const;
  bool isEmpty() const;
  CFStringRef toCFString() const;  // the storage, not retained; null without a log when none
  UniChar* ucs2Copy() const;       // free() it
  char* utf8Copy() const;          // free() it

  // x as a CFString, a QVString, NUL-terminated UTF-16, NUL-terminated UTF-8 or one
  // UTF-16 unit. A null x or one without storage logs 1005 and answers false, 0 or an
  // empty list. The from argument of indexOf and lastIndexOf is not used: the search
  // always covers the whole text.
  bool endsWith(CFStringRef x, bool caseSensitive = true) const;
  bool endsWith(const QVString& x, bool caseSensitive = true) const;
  bool endsWith(const UniChar* x, bool caseSensitive = true) const;
  bool endsWith(const char* x, bool caseSensitive = true) const;
  bool endsWith(UniChar x, bool caseSensitive = true) const;

  int indexOf(CFStringRef x, int from = 0, bool caseSensitive = true) const;
  int indexOf(const QVString& x, int from = 0, bool caseSensitive = true) const;
  int indexOf(const UniChar* x, int from = 0, bool caseSensitive = true) const;
  int indexOf(const char* x, int from = 0, bool caseSensitive = true) const;
  int indexOf(UniChar x, int from = 0, bool caseSensitive = true) const;

  int lastIndexOf(CFStringRef x, int from = -1, bool caseSensitive = true) const;
  int lastIndexOf(const QVString& x, int from = -1, bool caseSensitive = true) const;
  int lastIndexOf(const UniChar* x, int from = -1, bool caseSensitive = true) const;
  int lastIndexOf(const char* x, int from = -1, bool caseSensitive = true) const;
  int lastIndexOf(UniChar x, int from = -1, bool caseSensitive = true) const;

  bool contains(const QVString& x, bool caseSensitive = true) const;

  // The pieces between the occurrences of x: n separators give n + 1 pieces, empty
  // ones included. An empty separator gives the whole text as one piece.
  QVStringList split(CFStringRef x) const;
  QVStringList split(const QVString& x) const;
  QVStringList split(const UniChar* x) const;
  QVStringList split(const char* x) const;
  QVStringList split(UniChar x) const;

  // Case-sensitive comparison by UTF-16 value; false when either side has no storage.
  bool operator==(const QVString& other) const;
  bool operator!=(const QVString& other) const;
  bool operator<(const QVString& other) const;
  bool operator>(const QVString& other) const;
  bool operator<=(const QVString& other) const;
  bool operator>=(const QVString& other) const;

  // Appending: a null source or one without storage logs 1005 and appends nothing;
  // text that does not convert appends nothing.
  QVString& operator+=(CFStringRef x);
  QVString& operator+=(const QVString& x);
  QVString& operator+=(const UniChar* x);
  QVString& operator+=(const char* x);
  QVString& operator+=(UniChar x);

  // Removes the last n units (all when n is at least the size; nothing when n <= 0).
  void chop(int n) const;

 private:
  class Arg;
  bool HasStorage(int line) const;
  bool EndsWithArg(const Arg& x, bool caseSensitive) const;
  int IndexOfArg(const Arg& x, bool caseSensitive, bool backwards) const;
  QVStringList SplitArg(const Arg& x) const;
  void AppendArg(const Arg& x);
  int Compare(const QVString& other, int line) const;  // -1, 0, 1, or 2 when not comparable

  CFMutableStringRef fStorage = nullptr;
};
