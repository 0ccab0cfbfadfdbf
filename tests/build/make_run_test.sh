#!/usr/bin/env bash
# make run installs and builds only what the program needs: no test tools among its packages,
# a build folder without the tests and benchmarks, configured on a machine without GoogleTest
# or Google Benchmark; make test installs the test tools.
#   make_run_test.sh SOURCE_DIR
set -euo pipefail
src=$1
cd "$src"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
# What make would run, one command a line (continued lines joined).
plan_of() { make -s -n "$@" BUILD_DIR="$work/build" | sed -e ':a' -e '/\\$/N; s/\\\n *//; ta'; }

run_packages=$(scripts/install-deps --print)
test_packages=$(scripts/install-deps --test --print)
for p in libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool apache2-doc poppler-utils; do
  grep -qx "$p" <<<"$run_packages" && fail "make run would install the test package $p"
  grep -qx "$p" <<<"$test_packages" || fail "make test would not install $p"
done
for p in $run_packages; do
  grep -qx "$p" <<<"$test_packages" || fail "make test would not install $p, which the build needs"
done

plan=$(plan_of run)
grep -q 'scripts/install-deps$' <<<"$plan" || fail "make run does not install its packages: $plan"
grep -q -- '--test' <<<"$plan" && fail "make run installs the test tools: $plan"
grep -q -- '-DTAGWRIGHT_TESTS=OFF -DTAGWRIGHT_BENCH=OFF' <<<"$plan" ||
  fail "make run configures the tests: $plan"
grep -q -- '--target tagwright' <<<"$plan" || fail "make run builds more than the program: $plan"
grep -Eq 'benchmarks|ctest' <<<"$plan" && fail "make run builds or runs the tests: $plan"
grep -q 'scripts/install-deps --test' <<<"$(plan_of test)" ||
  fail "make test does not install the test tools"

# The configure step of make run, on a machine where GoogleTest and Google Benchmark are absent.
configure=$(plan_of configure | grep '^cmake ' | sed 's| >/dev/null$||')
[[ -n "$configure" ]] || fail "no configure step in make run"
eval "$configure -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON" \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "make run cannot configure without the test tools"; }
[[ ! -e "$work/build/tests" && ! -e "$work/build/bench" ]] || fail "make run's build folder has the tests"
commands=$(ninja -C "$work/build" -t commands tagwright)
grep -q 'app/main.cpp' <<<"$commands" || fail "make run does not build the program"
grep -Eiq 'gtest|benchmark|tests/' <<<"$commands" && fail "building the program builds test code"
echo "make run: the program alone, $(wc -w <<<"$run_packages") packages"
