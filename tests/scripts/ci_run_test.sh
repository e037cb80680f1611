#!/usr/bin/env bash
# .ci/run's closing line counts every stage, whatever the stages print last: a copy of it
# runs beside stand-in stages (scripts/test and scripts/clean-room) of each outcome.
#   ci_run_test.sh PROJECT-FOLDER
set -uo pipefail
project=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/.ci" "$tree/scripts"
cp "$project/.ci/run" "$tree/.ci/run"

failed=0
# check CASE TEST-STATUS TRIXIE BOOKWORM EXPECTED-LINE EXPECTED-STATUS
# where each room is pass, fail or skip.
check() {
  local name=$1 test_status=$2 trixie=$3 bookworm=$4 line=$5 expected=$6
  # A failing scripts/test whose last counting line is a stage's own, as the real-UART
  # checks' is.
  printf 'echo "34 passed, 0 failed"\nexit %s\n' "$test_status" >"$tree/scripts/test"
  cat >"$tree/scripts/clean-room" <<ROOM
case "\$2:$trixie:$bookworm" in
  trixie:pass:* | bookworm:*:pass) echo "12 passed, 0 failed" ;;
  trixie:skip:* | bookworm:*:skip) echo "SKIPPED: the clean-room run: not root" ;;
  *) echo "100% tests passed, 0 tests failed out of 9"; exit 1 ;;
esac
ROOM
  local output status=0
  output=$(bash "$tree/.ci/run" 2>&1) || status=$?
  if [ "$(tail -n 1 <<<"$output")" != "$line" ] || [ "$status" -ne "$expected" ]; then
    echo "$name: last line '$(tail -n 1 <<<"$output")', status $status; expected '$line', $expected"
    failed=$((failed + 1))
  fi
}

check "all pass" 0 pass pass "3 passed, 0 failed" 0
check "scripts/test fails" 1 pass pass "2 passed, 1 failed" 1
check "a room fails" 0 fail pass "2 passed, 1 failed" 1
check "the second room fails" 0 pass fail "2 passed, 1 failed" 1
check "a room skipped for a plain user" 0 skip pass "2 passed, 0 failed" 0

if [ "$failed" -eq 0 ]; then
  echo "5 passed, 0 failed"
else
  echo "$((5 - failed)) passed, $failed failed"
fi
[ "$failed" -eq 0 ]
