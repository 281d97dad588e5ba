#!/usr/bin/env bash
# The program's headless start (boot, no frame) and its cold start up to the home screen taking
# taps (start-to-home: the loading screen, its app-open wait passing in virtual time, the main
# scene) against a bare SDL program that opens video and audio and reads every content file: the
# median wall time of each over N runs, their ratios, how many shared libraries each maps and
# what the dynamic loader spends on them, and the peak memory of a 600-frame headless run.
#   bench/startup.sh [build folder, default build/release] [runs, default 30]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build/release}"
runs="${2:-30}"
game="$build/app/ragdoll-puzzle"
bare="$build/bench/bare-sdl-start"
home="$build/bench/start-to-home"
for p in "$game" "$bare" "$home"; do
  [ -x "$p" ] || { echo "startup.sh: $p is not built (cmake --build --preset release)" >&2; exit 1; }
done
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# Median microseconds of `runs` runs of the command.
median_us() {
  local i start end
  for ((i = 0; i < runs; ++i)); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "startup.sh: failed: $*" >&2; return 1; }
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
  done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

"$game" --headless --frames 0 --data-dir "$data" >/dev/null 2>&1 # warm the caches
game_us=$(median_us "$game" --headless --frames 0 --data-dir "$data")
bare_us=$(median_us "$bare" content)
home_us=$(median_us "$home" "$data")
# time's own report goes to a file: the game's output is thrown away, and with it would go time's.
peak_file=$(mktemp)
/usr/bin/time -o "$peak_file" -f '%M' "$game" --headless --frames 600 --data-dir "$data" >/dev/null 2>&1
peak_kb=$(tail -1 "$peak_file")
rm -f "$peak_file"
libs() { ldd "$1" | grep -c '=>' || true; }
# The dynamic loader's own count of the cycles it spent (steadier than wall time on a busy box).
loader_mcycles() {
  LD_DEBUG=statistics "$@" 2>&1 >/dev/null |
    awk '/total startup time in dynamic loader/ { printf "%.1f", $(NF - 1) / 1e6; exit }'
}
awk -v g="$game_us" -v b="$bare_us" -v h="$home_us" -v m="$peak_kb" -v gl="$(libs "$game")" -v bl="$(libs "$bare")" \
  -v gc="$(loader_mcycles "$game" --headless --frames 0 --data-dir "$data")" \
  -v bc="$(loader_mcycles "$bare" content)" 'BEGIN {
  printf "headless start %.1f ms, bare SDL %.1f ms: %.2fx (medians of %d runs)\n",
         g / 1000, b / 1000, g / b, '"$runs"'
  printf "cold start to the home screen %.1f ms: %.2fx the bare SDL program\n", h / 1000, h / b
  printf "peak memory of a 600-frame headless run %.1f MB\n", m / 1024
  printf "shared libraries %d against %d; dynamic loader %s against %s Mcycles\n", gl, bl, gc, bc }'
