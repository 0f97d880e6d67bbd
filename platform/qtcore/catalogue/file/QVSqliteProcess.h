// The process-wide SQLite settings every connection of ours is opened under: made once, before
// the first connection (the catalogue's and the preview disk caches' opens call it).
#pragma once

// Statement journals are held in memory only (SQLite's default writes one past 64 KiB to a
// temporary file). A statement that may abort inside a transaction (a trigger or a foreign key
// makes most of the catalogue's so) keeps a copy of each page it changes, so that it can be undone
// alone: adding one photo row copies its table's and its twenty indexes' pages, about 100 KiB, and
// each copy was a write call into that file (some 130,000 of them, 530 MB, for a folder of 10,000
// photos never seen: half of the writer's time). A statement's copies go when it ends (a job's,
// when its savepoint ends), so they hold at most the pages one of them changes.
inline constexpr int kQVSqliteStatementJournalSpill = -1;

// Turns SQLite's memory statistics off for the process and keeps statement journals in memory
// (kQVSqliteStatementJournalSpill), once. With the statistics on, every allocation
// and free of every connection takes one process-wide mutex around the allocator, so a reader
// on the main thread waits for any niced worker that is preempted, or sleeps in a page fault,
// inside its own allocation. Nothing of ours reads those statistics or sets a heap limit.
// Without effect (and harmless) when SQLite was already initialised by someone else.
__attribute__((visibility("default"))) void QVSqlitePrepareProcess();
