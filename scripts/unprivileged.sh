#!/bin/sh
# unprivileged.sh COMMAND...: runs COMMAND without root's right to pass file permissions, so that
# a folder made read-only refuses it as it refuses any user (tests of unwritable folders). As
# another user, or where setpriv cannot drop the rights, COMMAND runs as it is; the tests then
# find their folder writable and skip, saying so.
if [ "$(id -u)" = 0 ] && setpriv --bounding-set -dac_override,-dac_read_search,-fowner true 2>/dev/null; then
  exec setpriv --bounding-set -dac_override,-dac_read_search,-fowner "$@"
fi
exec "$@"
