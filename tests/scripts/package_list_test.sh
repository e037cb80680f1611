#!/usr/bin/env bash
# The packages are one list: scripts/lib/packages.sh's stage lists are the README's table,
# and every package a script asks for by name is in them, so that scripts/test, which
# asks for all of them at once, names each one a later stage would need.
#   package_list_test.sh PROJECT-FOLDER
set -euo pipefail

project=$1
# shellcheck source=scripts/lib/packages.sh
source "$project/scripts/lib/packages.sh"
listed=$(printf '%s\n' "${VARDEK_BUILD_PACKAGES[@]}" "${VARDEK_TEST_PACKAGES[@]}" \
  "${VARDEK_PACKAGE_PACKAGES[@]}" "${VARDEK_FUZZ_PACKAGES[@]}" "${VARDEK_UART_PACKAGES[@]}" \
  "${VARDEK_CLEAN_ROOM_PACKAGES[@]}" | LC_ALL=C sort)

# The table of the README's Quick start: its rows' second cells (N, the clang version, as
# in the lists).
readme=$(sed -n '/^## Quick start/,/^## /p' "$project/README.md" |
  sed -n 's/^| [^|]* | \([a-z0-9][a-zN0-9 .+-]*\) |$/\1/p' | tr ' ' '\n' | grep . | LC_ALL=C sort)
failed=0
if [ "$readme" != "$listed" ]; then
  echo "README.md's package table differs from scripts/lib/packages.sh (< README, > lists):"
  diff <(echo "$readme") <(echo "$listed") || true
  failed=1
fi

# Package names given to require_packages outright, outside the lists.
while IFS=: read -r file line words; do
  for word in $words; do
    case $word in
      require_packages | \"* | \$* | \\) continue ;;
    esac
    if ! grep -qx -- "$word" <<<"$listed"; then
      echo "$file:$line: require_packages names $word, which is in no list of scripts/lib/packages.sh"
      failed=1
    fi
  done
done < <(cd "$project" && grep -rn --exclude=packages.sh -E '^\s*require_packages\b' scripts bench 2>/dev/null |
  sed 's/#.*//')

if [ "$failed" -eq 0 ]; then
  echo "1 passed, 0 failed"
else
  echo "0 passed, 1 failed"
fi
exit "$failed"
