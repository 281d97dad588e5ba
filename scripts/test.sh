#!/usr/bin/env bash
# Installs what is missing, then checks and tests the tree the way CI does, fastest first:
#   format   every C++ file matches .clang-format (fixtures under tests/data are data)
#   debug    g++ ASan+UBSan build (stack use after return too), every test
#   release  the optimised build, every test
#   clang    clang 14 ASan+UBSan build, every test (a second compiler)
#   tsan     ThreadSanitizer build of the programs whose tests run threads, those tests
#   bench    the benchmarks (built by release), each run once briefly so a broken one fails,
#            and the start-up comparison
# Warnings in our own code are errors in every build.
#   RP_STEPS="debug tsan" ./scripts/test.sh   runs only some steps (in the order above)
#   RP_JOBS=4                                 caps parallel compiles and tests
# Other arguments go to every ctest run (e.g. -R Scenes).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
./scripts/install-deps.sh

steps=" ${RP_STEPS:-format debug release clang tsan bench} "
jobs="${RP_JOBS:-$(nproc)}"
started=$SECONDS
timings=()

run_step() {
  local name=$1
  shift
  [[ "$steps" == *" $name "* ]] || return 0
  local t0=$SECONDS
  echo "=== $name"
  "$@"
  timings+=("$name $((SECONDS - t0)) s")
}

check_format() {
  local files
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files '*.h' '*.cpp' ':!:tests/data/*')
  else
    files=$(find platform framework services features modules game app tools tests bench \
      -path tests/data -prune -o \( -name '*.h' -o -name '*.cpp' \) -print)
  fi
  # shellcheck disable=SC2086
  clang-format-14 --dry-run --Werror $files
}

build_and_test() {
  local preset=$1
  shift
  cmake --preset "$preset" -DRP_WERROR=ON
  cmake --build --preset "$preset" -j "$jobs" "$@"
  ctest --preset "$preset" -j "$jobs" "${ctest_args[@]}"
}

run_benchmarks() {
  cmake --build --preset release -j "$jobs"
  local failed=0
  for b in build/release/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "--- $b"
    if ! SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
      "$b" --benchmark_min_time=0.01 >/dev/null; then
      echo "FAILED: $b"
      failed=1
    fi
  done
  bench/startup.sh build/release 3 || failed=1
  return $failed
}

ctest_args=("$@")
run_step format check_format
run_step debug build_and_test debug
run_step release build_and_test release
run_step clang build_and_test clang-asan
run_step tsan build_and_test tsan --target threaded_tests
run_step bench run_benchmarks

echo "=== done in $((SECONDS - started)) s: ${timings[*]/%/;}"
