#!/bin/sh
# Runs a command of the suite again and again on a machine kept busy, the way
# CI's two cores are while the roots' preparations run beside its steps: a
# start-up race that a quiet machine hides shows here. Every run, and the load
# beside it, is pinned to the same cores.
set -u
cd "$(dirname "$0")/.." || exit 1
top=$(pwd)
# need, missing and usage (lib.sh).
# shellcheck source=lib.sh
. scripts/lib.sh
me=under-load.sh

help() {
  cat <<EOF
usage: $me [--runs N] [--cores LIST] [--load KIND]...
                     [--beside COMMAND] [--keep FOLDER] [--out FOLDER]
                     [--] COMMAND [ARG...]
       $me --help
Runs COMMAND N times (10 by default), one run after another, each pinned to
the CPUs in LIST (taskset -c; all of them by default), with the load of each
KIND running beside it on the same CPUs from before the first run to after
the last:
  cpu       one busy loop a CPU
  disk      a writer that writes 256 MB and syncs, again and again
  mesa      Mesa's Windows build (scripts/build-mesa-windows.sh), made once
            in OUT/mesa and then rebuilt from clean, again and again
  wineboot  a Wine prefix of its own made afresh, again and again
  xvfb      an X server started and stopped, again and again
--beside runs a sh command line of yours beside them, again and again (a root's
installs, say: 'scripts/test-debian13.sh sh -c scripts/install-deps.sh').
Each run's output is in OUT/run-K.log (OUT is build/load by default), and
after a failed run FOLDER (a build's tests/probe, say) is copied to
OUT/run-K.kept. The status is 0 when every run passed, 1 when one did not,
2 for bad usage.
Example: $me --runs 100 --cores 0,1 --load cpu --load mesa -- \\
           ctest --test-dir build/ci-windows-x64 -L standin
EOF
}

runs=10 cores='' loads='' beside='' keep='' out=$top/build/load
while [ $# -gt 0 ]; do
  case $1 in
  --help | -h) [ $# -eq 1 ] || { help >&2; exit 2; }; help; exit 0 ;;
  --runs | --cores | --load | --beside | --keep | --out)
    { [ $# -ge 2 ] && [ -n "$2" ]; } || { help >&2; exit 2; }
    case $1 in
    --runs) case $2 in *[!0-9]* | 0) help >&2; exit 2 ;; esac; runs=$2 ;;
    --cores) cores=$2 ;;
    --load)
      case $2 in cpu | disk | mesa | wineboot | xvfb) loads="$loads $2" ;; *) help >&2; exit 2 ;; esac ;;
    --beside) beside=$2 ;;
    --keep) keep=$2 ;;
    --out) out=$2 ;;
    esac
    shift 2 ;;
  --) shift; break ;;
  -*) help >&2; exit 2 ;;
  *) break ;;
  esac
done
{ [ $# -gt 0 ] && [ -n "$1" ]; } || { help >&2; exit 2; }
need taskset util-linux
[ -n "$cores" ] || cores=0-$(($(nproc) - 1))
# The CPUs as taskset reads them: a bad list fails here, before anything runs.
taskset -c "$cores" true 2>/dev/null || { echo "$me: taskset cannot pin to CPUs '$cores'" >&2; help >&2; exit 2; }
count=$(taskset -c "$cores" nproc)
mkdir -p "$out"
out=$(cd "$out" && pwd)
pinned() { taskset -c "$cores" "$@"; }

# Each load runs in a session, and so a process group, of its own (setsid
# makes it in place, keeping the process id), ended with the runs.
loaders=''
beside() {
  setsid taskset -c "$cores" sh -c "$1" </dev/null >>"$out/load-$2.log" 2>&1 &
  loaders="$loaders $!"
}
# shellcheck disable=SC2016 # expanded by the loads' own shells
for kind in $loads; do
  case $kind in
  cpu)
    i=0
    while [ $i -lt "$count" ]; do
      beside 'while :; do :; done' "cpu$i"
      i=$((i + 1))
    done ;;
  disk)
    beside "while :; do dd if=/dev/zero of='$out/disk.fill' bs=1M count=256 conv=fsync 2>/dev/null; rm -f '$out/disk.fill'; done" disk ;;
  mesa)
    beside "scripts/build-mesa-windows.sh '$out/mesa' || exit 1
      while :; do ninja -C '$out/mesa/build' -t clean >/dev/null; ninja -C '$out/mesa/build' >/dev/null || exit 1; done" mesa ;;
  wineboot)
    # Debian 12's wine64 keeps its loader and server out of PATH.
    wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
    need "$wine" wine64
    beside "export WINEPREFIX='$out/wine-prefix' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe='
      while :; do rm -rf \"\$WINEPREFIX\"; '$wine' wineboot --init >/dev/null 2>&1; '${wine%/*}/wineserver' -w; done" wineboot ;;
  xvfb)
    need Xvfb xvfb
    beside 'while :; do Xvfb -displayfd 1 -nolisten tcp -noreset >/dev/null & x=$!; sleep 1; kill $x; wait $x; done' xvfb ;;
  esac
done
[ -z "$beside" ] || beside "while :; do $beside || sleep 1; done" beside
stop_loads() {
  for pid in $loaders; do
    kill -TERM "-$pid" 2>/dev/null
  done
  wait
  # Wine's own processes leave the group: their server ends them.
  [ ! -d "$out/wine-prefix" ] || WINEPREFIX=$out/wine-prefix "${wine%/*}/wineserver" -k 2>/dev/null
  rm -rf "$out/disk.fill" "$out/wine-prefix"
}
trap stop_loads EXIT
trap 'exit 130' INT TERM HUP

passed=0 failed=0 k=1
start=$(date +%s)
while [ $k -le "$runs" ]; do
  code=0
  pinned "$@" </dev/null >"$out/run-$k.log" 2>&1 || code=$?
  if [ $code -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "$me: run $k of $runs failed with status $code: $out/run-$k.log"
    [ -z "$keep" ] || cp -r "$keep" "$out/run-$k.kept" 2>/dev/null || :
  fi
  k=$((k + 1))
done
echo "$me: $runs runs on CPUs $cores with${loads:- no load}${beside:+ and \"$beside\"} beside them: $passed passed, $failed failed, in $(($(date +%s) - start)) s"
[ $failed -eq 0 ]
