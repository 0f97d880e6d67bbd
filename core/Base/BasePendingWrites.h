// The record of this user's saves in progress, so that what a killed save left behind goes at
// the next start: each temporary file or replacement folder is noted before it is made.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// The folder of the notes: "<data home>/Zelk/pending-writes" (under ZELK_HOME when set), 0700.
std::string BasePendingWritesFolder();

// Notes that this process is about to make the temporary item at path (absolute): a file whose
// name carries ".<pid>-" or a replacement folder "zelk-replace-<pid>-...". The answer is the
// note's number for BasePendingWriteForget, or 0 when no note could be made (the save goes on:
// the item is then removed only by the next save beside it). The first note of a process sweeps
// first (BasePendingWritesSweep).
uint64_t BasePendingWriteNote(const std::string& path);
// The item was renamed into place or removed: its note goes (by number, or by the path noted by
// this process; an unnoted path is no failure).
void BasePendingWriteForget(uint64_t note);
void BasePendingWriteForgetPath(const std::string& path);

// Whether name is one of the temporary names a process of id pid gives: a hidden file whose name
// holds ".<pid>-", or a replacement folder "zelk-replace-<pid>-...".
bool BasePendingWriteNameOf(const std::string& name, pid_t pid);

// The process id a replacement folder's name "zelk-replace-<pid>-..." carries, 0 for any other.
pid_t BasePendingWriteFolderOwner(const std::string& name);

// Removes what the saves of processes that have ended left (the noted files, the replacement
// folders with the regular files of this user in them, an emptied ".zelk-replace-<uid>"), and
// their notes. A note of a running process stays; so does anything that is not this user's,
// not of the noted kind, or not named for the process that noted it. The number removed.
int BasePendingWritesSweep();
