/* The locale service: the user's preferred and current language codes, an override that the
   deliverables set, and a table of translations registered for the current language. */
#ifndef QVCORE_QVLOCALE_H
#define QVCORE_QVLOCALE_H

#include <CoreFoundation/CFString.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* Language codes are two-letter strings such as "en" or "de". On this platform the user's
   preferred languages are the entries of $LANGUAGE (a ":" list); the current locale is the
   first of $LC_ALL, $LC_MESSAGES and $LANG that is set, its language part (before "_", "."
   or "@"); the "C" and "POSIX" locales and an unset environment give "en". */

/* The first two characters of the first preferred language; the current locale's language
   when there is none. New string. */
QV_EXPORT CFStringRef QVLocaleCopyPreferredLanguageCode(void);
/* The language code of the current locale. New string. */
QV_EXPORT CFStringRef QVLocaleCopyCurrentLanguageCode(void);
/* Sets the override (retained, the previous one released); NULL removes it. */
QV_EXPORT void QVLocaleSetDefaultLanguageCode(CFStringRef code);
/* The override when set, else the preferred code (worked out once per process). Borrowed. */
QV_EXPORT CFStringRef QVLocaleGetDefaultLanguageCode(void);
/* Registers a translation of key in the current (default) language. The first registration
   fixes the one language the table holds: after the language changes, nothing is stored. */
QV_EXPORT void QVLocaleSetString(CFStringRef key, CFStringRef translation);
/* The translation of key in the current language, or key itself. Borrowed. */
QV_EXPORT CFStringRef QVLocaleGetString(CFStringRef key);

QV_EXTERN_C_END

#endif
