#!/usr/bin/env bash
# Renders each manual page with every groff warning on; any message fails the test.
set -uo pipefail
groff=$1
shift
status=0
for page in "$@"; do
  # Typeset, and on an 80-column terminal as man(1) shows it.
  messages=$("$groff" -man -ww -z "$page" 2>&1; "$groff" -man -ww -z -Tutf8 -rLL=78n "$page" 2>&1)
  if [ -n "$messages" ]; then
    printf '%s:\n%s\n' "$page" "$messages"
    status=1
  fi
done
exit $status
