#!/usr/bin/env bash
# Peak resident memory of a large JPEG panorama shown (default 8192 x 4096, a file of about
# 20 MB): builds the panorama with the suite's own encoder (in one process), then
#   - shows it in a viewer engine in a headless window (in another) and prints the decoded
#     picture's size and the peak; the budget is the decoded picture plus 64 MiB;
#   - opens it in Roamer itself (Qt's offscreen platform), waits until the panorama is shown and
#     measures Roamer's peak with /usr/bin/time against an empty Roamer's; the budget is the
#     decoded picture plus 24 MiB above the empty Roamer.
# Exit status 1 when a peak is over its budget.
# Usage: scripts/panorama-memory.sh BUILD_DIR [WIDTH HEIGHT]   (default 8192 x 4096)
set -euo pipefail
build=$1
width=${2:-8192}
height=${3:-4096}
tool="$build/bench/panorama_memory"
roamer="$build/apps/roamer/roamer"
for program in "$tool" "$roamer"; do
  if [ ! -x "$program" ]; then
    echo "$program is not built (configure with HALVEX_BUILD_BENCH=ON)." >&2
    exit 2
  fi
done
if [ ! -x /usr/bin/time ]; then
  echo "/usr/bin/time is missing (scripts/setup.sh installs it)." >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/config"
mib=$((1024 * 1024))
"$tool" make "$work/large.pan" "$width" "$height"
result=$("$tool" show "$work/large.pan")
echo "$result"
failed=0
over=$(echo "$result" | sed -n 's/.*peak less picture \([0-9.]*\) MiB.*/\1/p')
if awk -v over="$over" 'BEGIN { exit !(over > 64) }'; then
  echo "engine over budget: the peak exceeds the decoded picture by more than 64 MiB"
  failed=1
fi

# Roamer's peak resident bytes in $peak, opening the files given (none: an empty Roamer). The
# run is ended with SIGTERM once its resident size has grown by less than 1 MiB in a second,
# the panorama decoded and shown.
roamer_peak() {
  XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$work/time" \
    "$roamer" "$@" >/dev/null 2>&1 &
  local timer=$! pid="" last=0 now=0 tries
  for tries in $(seq 100); do
    pid=$(pgrep -P "$timer" || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  for tries in $(seq 120); do
    sleep 1
    now=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
    [ $((now - last)) -lt 1024 ] && break
    last=$now
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$timer" || true
  peak=$(($(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time") * 1024))
}
picture=$(echo "$result" | sed -n 's/^decoded picture \([0-9.]*\) MiB.*/\1/p')
roamer_peak
empty=$peak
roamer_peak "$work/large.pan"
above=$(awk -v bytes=$((peak - empty)) -v mib=$mib 'BEGIN { printf "%.1f", bytes / mib }')
echo "Roamer: empty $((empty / mib)) MiB, showing the panorama $((peak / mib)) MiB," \
  "$above MiB above the empty Roamer (decoded picture $picture MiB)"
if awk -v above="$above" -v picture="$picture" 'BEGIN { exit !(above > picture + 24) }'; then
  echo "Roamer over budget: the peak exceeds the empty Roamer's by more than the picture plus 24 MiB"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "within budget: the engine within the picture plus 64 MiB, Roamer within the picture plus 24 MiB"
exit "$failed"
