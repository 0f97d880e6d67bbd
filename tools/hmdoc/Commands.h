// hmdoc's commands: each takes the words after its name and answers the exit status.
#pragma once

#include <QStringList>

namespace hmdoc {

// info FILE --json [--cache-mb M]
int Info(const QStringList& words);
// mip FILE (--layer INDEX | --all-layers) --level N [--mask KIND] --out OUT.pam [--cache-mb M]
int Mip(const QStringList& words);
// open FILE... [--ask] [--answer BUTTON] [--save-as FORMAT OUT [--flatten] [--quality Q]] [--stack-save OUT]
int Open(const QStringList& words);
// new --size WxH --depth 8|16 --layer NAME:OPACITY:VISIBLE[:mask=ramp][:bugmask=disc] ... OUT
int New(const QStringList& words);
// args ARG...
int Args(const QStringList& words);
// edit-session FILE [--set KEY=VALUE]... [--crop X,Y,W,H[,A]] [--save settings|file] [--print-settings] [--render OUT]
int EditSession(const QStringList& words);
// settings-cmd paste --from A [--parts P,...] [--sync] | reset --part P | rotate cw|ccw PHOTO...
//              [--then-undo] [--then-redo]...
int SettingsCmd(const QStringList& words);

}  // namespace hmdoc
