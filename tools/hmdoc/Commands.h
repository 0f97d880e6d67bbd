// hmdoc's commands: each takes the words after its name and answers the exit status.
#pragma once

#include <QStringList>

namespace hmdoc {

// info FILE --json [--cache-mb M]
int Info(const QStringList& words);
// mip FILE (--layer INDEX | --all-layers) --level N [--mask KIND] --out OUT.pam [--cache-mb M]
int Mip(const QStringList& words);

}  // namespace hmdoc
