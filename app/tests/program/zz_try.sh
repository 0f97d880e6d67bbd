#!/bin/sh
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none; export QT_XCB_GL_INTEGRATION
fresh
F="$T/photo.jpg"
convert -size 300x200 gradient:red-blue "$F"
start --PLUGIN=com.example.nosuchmodule "$F"
sleep 3
grep -a 'switchToPluginID\|browse: first screen' $T/trace | head
grep -a 'nosuch\|HMPluginMgr' "$(log)" | head -5
screenshot unknown_plugin
stop TERM
echo status $STATUS
