#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting, OpenGL left on (the
# release tree): the launch's graphics checks answer from their own program, so the log names the
# video card the check found while the program maps none of the drivers (not the OpenGL or Vulkan
# ones, nor the compiler library both bring), also after the grid and the single-photo view (a
# double click on p1) have drawn. Screen in <build>/screenshots/graphics_check_detail.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
unset ZELK_TEST_HOSTCONFIG
QS=$(dirname "$VINTREL")/../tools/qvsettings/qvsettings
[ -x "$QS" ] || fail "no $QS (build qvsettings)"
[ -x "$(dirname "$VINTREL")/vintrel-graphics-check" ] || fail "no check program beside $VINTREL"
gl_off_when_sanitized
fresh
P0="$ZELK_HOME/Pictures"
mkdir -p "$P0" || fail "cannot make Pictures"
textured_photos "$P0" 6 1200x800
grid_shown
open_detail p1.jpg
wait_trace "detail: fitReady $P0/p1.jpg" 60
shot=$(screenshot graphics_check_detail)
[ "$(identify -format %k "$shot")" -gt 64 ] || fail "the single-photo view has hardly any colours"
if [ -n "${QT_XCB_GL_INTEGRATION:-}" ]; then
  grep -qF "OpenGL 3.3 not available: software rendering" "$(log)" || fail "no OpenGL line without GLX"
else
  grep -qF "** Video Card Vendor: Mesa" "$(log)" || fail "the check's video card is not in the log"
  ! grep -qF "OpenGL 3.3 not available" "$(log)" || fail "OpenGL was found missing"
fi
! grep -qF "Vulkan 1.1 not available" "$(log)" || fail "Vulkan was found missing"
! grep -qF "graphics check:" "$(log)" || fail "the check program failed: $(grep -F 'graphics check:' "$(log)")"
# Under the sanitizers every program of ours keeps Mesa's software GL driver (and LLVM with it)
# mapped from its start on purpose (scripts/with-xvfb.sh): there only the Vulkan drivers and the
# GLX vendor library tell whether the checks ran here.
drivers="libLLVM libvulkan_ _dri.so libgallium libGLX_mesa"
[ -z "${ZELK_ASAN_KEEP_LIBRARY:-}" ] || drivers="libvulkan_ libGLX_mesa"
for driver in $drivers; do
  ! grep -qF "$driver" "/proc/$P/maps" || fail "$driver is mapped in the program"
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
