#!/usr/bin/env bash
# Runs every picture fuzz target in turn for the given number of seconds, on a corpus seeded
# with real pictures (make_seeds) and the files kept under tests/fixtures/pictures. To keep a
# new minimised corpus as test fixtures afterwards:
#   <build>/fuzz_<target> -merge=1 <empty folder> <build>/corpus/<target>
#   fuzz/export_corpus.py <that folder> <target>
#   fuzz/run.sh <fuzz build folder> [seconds per target] [target...]
# Faults are written to <build>/artifacts/<target>/; a target stops at the first fault in
# our own code. The metafile targets go on past faults inside libwmf and libemf2svg (the
# program reads metafiles in a helper process for that reason) and count them.
set -euo pipefail

build=$(realpath "$1")
seconds=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(detect jpeg gif wmf emf)
root=$(cd "$(dirname "$0")/.." && pwd)
fixtures="$root/tests/fixtures/pictures"

mkdir -p "$build/seeds" "$build/logs"
"$build/make_seeds" "$build/seeds"

for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus" "$build/artifacts/$t"
  case $t in
    jpeg) cp -n "$build"/seeds/*.jpg "$corpus"/ ;;
    gif) cp -n "$build"/seeds/*.gif "$corpus"/ ;;
    wmf | emf)
      # The metafiles kept as fixtures (the slow/ ones would only time out). The targets also
      # take series of records (first byte "R", see MetafileBuilder.h) and find such inputs.
      find "$fixtures" -name "*.$t" -not -path '*/slow/*' -not -path '*/corpus/*' \
        -exec cp -n {} "$corpus"/ \; ;;
    detect)
      # The first two bytes choose the extension and the clip (see fuzz_detect.cpp).
      for f in "$build"/seeds/* "$fixtures"/corpus/detect/*; do
        [[ -f $f ]] || continue
        case ${f##*.} in wmf) b='\x01' ;; jpg) b='\x02' ;; gif) b='\x03' ;; bmp) b='\x04' ;;
          ico) b='\x05' ;; emf) b='\x06' ;; txt) b='\x07' ;; *) b='\x00' ;; esac
        printf "$b\\x59" | cat - "$f" >"$corpus/$(basename "$f")"
      done ;;
  esac
  if [[ $t != detect && -d $fixtures/corpus/$t ]]; then
    cp -n "$fixtures/corpus/$t"/* "$corpus"/
  fi
  extra=()
  if [[ $t == wmf || $t == emf ]]; then
    extra=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -dict="$root/fuzz/$t.dict")
  fi
  echo "== fuzz_$t for ${seconds}s (log: $build/logs/$t.log)"
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 \
    nice -n 10 "$build/fuzz_$t" "$corpus" "${extra[@]}" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -max_len=16384 -artifact_prefix="$build/artifacts/$t/" \
    -print_final_stats=1 >"$build/logs/$t.log" 2>&1 || echo "   fuzz_$t stopped on a fault"
  grep -E '^#[0-9]+' "$build/logs/$t.log" | tail -n 1 || true
  echo "   faults kept: $(find "$build/artifacts/$t" -type f | wc -l)"
done
