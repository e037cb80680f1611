#!/usr/bin/env bash
# Runs cmake/plan_table_source.cmake on small tables: a table in form is written out as
# C++ rows; each fault of form fails, naming the line and what is wrong.
#   plan_table_source_test.sh CMAKE SCRIPT
set -uo pipefail
cmake=$1
script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

header=code,country,tone,notation,source
de=$'de,Germany,dial,425,s\nde,Germany,ring,"425/1000,0/4000",s\nde,Germany,busy,"425/480,0/480",s\nde,Germany,congestion,"425/240,0/240",s'
it=$'it,Italy,dial,"425/200,0/200,425/600,0/1000",ITU; Asterisk [it]\nit,Italy,ring,"425/1000,0/4000",s\nit,Italy,busy,"425/500,0/500",s\nit,Italy,congestion,"425/200,0/200",s'
status=0

# check NAME TEXT EXPECTED: the script run on TEXT fails with EXPECTED in its message, or
# with EXPECTED empty succeeds.
check() {
  local name=$1 text=$2 expected=$3 output result
  printf '%s' "$text" >"$dir/plans.csv"
  rm -f "$dir/rows.inc"
  # CMake wraps its messages at blanks: the lines are joined again.
  output=$("$cmake" -DCSV="$dir/plans.csv" -DOUT="$dir/rows.inc" -P "$script" 2>&1)
  result=$?
  output=$(tr -s ' \n' ' ' <<<"$output")
  if [ -z "$expected" ] && [ $result -ne 0 ]; then
    echo "$name: refused: $output"
    status=1
  elif [ -n "$expected" ] && { [ $result -eq 0 ] || [[ "$output" != *"$expected"* ]]; }; then
    echo "$name: expected a failure with \"$expected\", got status $result: $output"
    status=1
  fi
}

check "two countries" "$header"$'\n'"$de"$'\n'"$it"$'\n' ""
grep -qxF '    {"it", "Italy", ToneKind::kDial, "425/200,0/200,425/600,0/1000", "ITU; Asterisk [it]"},' \
  "$dir/rows.inc" || { echo "two countries: the Italian dial tone is not written as a row"; status=1; }
[ "$(grep -c ToneKind "$dir/rows.inc")" -eq 8 ] || { echo "two countries: not eight rows"; status=1; }

check "header" $'code,country,tone,notation\n'"$it"$'\n' 'plans.csv:1: the first line is not'
check "no rows" "$header"$'\n' 'the table has no rows'
check "no line end" "$header"$'\n'"$it" 'plans.csv:5: the last line has no line end'
check "tone missing" "$header"$'\n'"${it/$'\nit,Italy,busy,"425/500,0/500",s'/}"$'\n' \
  'plans.csv:4: it: busy expected, congestion found'
check "tones out of order" "$header"$'\n'"${de/dial/busy}"$'\n' 'plans.csv:2: de: dial expected, busy found'
check "last code short" "$header"$'\n'"$de"$'\nit,Italy,dial,425,s\n' 'plans.csv:6: it has no ring tone'
check "code short" "$header"$'\nat,Austria,dial,420,s\n'"$de"$'\n' 'plans.csv:3: at has no ring tone'
check "code twice" "$header"$'\n'"$de"$'\n'"$de"$'\n' 'plans.csv:6: de has its four tones already'
check "codes out of order" "$header"$'\n'"$it"$'\n'"$de"$'\n' 'plans.csv:6: de after it'
check "upper-case code" "$header"$'\n'"${de//de,/DE,}"$'\n' 'plans.csv:2: not a row'
check "unknown tone" "$header"$'\n'"${de/ring/ringing}"$'\n' 'plans.csv:3: not a row'
check "empty notation" "$header"$'\n'"${de/dial,425/dial,}"$'\n' 'plans.csv:2: not a row'
check "empty source" "$header"$'\n'"${de/425,s/425,}"$'\n' 'plans.csv:2: not a row'
check "six fields" "$header"$'\n'"${de/425,s/425,s,t}"$'\n' 'plans.csv:2: not a row'
check "backslash" "$header"$'\n'"${de/425,s/425,s\\n}"$'\n' 'plans.csv:2: not a row'
check "quote inside" "$header"$'\n'"${de/425,s/425,s\"t}"$'\n' 'plans.csv:2: not a row'
check "quoted without comma" "$header"$'\n'"${de/dial,425/dial,\"425\"}"$'\n' \
  'plans.csv:2: a field is quoted only when it holds a comma'
check "country changes" "$header"$'\n'"${de/Germany,busy/Deutschland,busy}"$'\n' \
  'plans.csv:4: de is Germany on its first row'
exit $status
