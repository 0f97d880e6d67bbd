// ThreadSanitizer's built-in suppressions, compiled into every test binary of the tsan tree.
// Qt is not built with the sanitizer and hands work between its threads under futex locks the
// sanitizer cannot see, so the memory calls Qt makes itself (realloc and memmove of its own
// containers, say in the thread pool's queue) would be reported as races between Qt's threads.
// Those calls are not checked; every access made by our code, and every pthread lock, still is.
// The OpenMP runtime (libomp, under the DNG module's pixel loops) is in the same case: its
// threads meet at barriers of its own, so the locks it makes and frees look racy.
// GLib, the event loop under Qt's threads (the painter's image threads too), hands memory that
// one thread frees to another through atomics of its own: a race whose stack is in GLib is not
// reported. Its locks stay seen, since Qt's cross-thread events rely on them.
// A functor posted to another thread's object (QMetaObject::invokeMethod, a queued connection) is
// copied into Qt's slot object on the posting thread and run on the receiving one; the hand-over
// is Qt's event queue, under QtCore's own locks, which are not seen: its copy and its call are not
// reported. The same holds for the arguments of a queued signal: Qt copies each through its
// meta-type's copy constructor on the emitting thread into the event it posts, and the slot reads
// that copy on the receiving thread.
// The C library's time zone set-up (tzset_internal, reached from localtime_r and mktime on several
// threads at once) runs under the library's own lock, which the sanitizer does not see either.
// The loader frees a finished thread's block of thread-local storage of libraries opened at run
// time (the readers and the raw engine) itself, unseen; when a later thread's block, allocated
// there again, is freed at its own end, the free is reported against the first thread's writes.
// OpenCV (the sky's mask) runs its parallel loops on oneTBB's worker threads, which take their
// work through TBB's own atomics and futexes, unseen: a race whose stack is in OpenCV's image
// processing is not reported (the buffers it reads are written by our code before the call, and
// what our code does with them afterwards is still checked), nor the calls TBB makes itself.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so.6\n"
         "race:tzset_internal\n"
         "race:_dl_deallocate_tls\n"
         "race:libglib-2.0.so.0\n"
         "race:QtPrivate::QFunctorSlotObject\n"
         "race:QtPrivate::QMetaTypeForType\n"
         "called_from_lib:libQt6Gui.so.6\n"
         "called_from_lib:libQt6Widgets.so.6\n"
         "called_from_lib:libomp.so.5\n"
         "race:libopencv_imgproc\n"
         "called_from_lib:libtbb.so.12\n";
}
