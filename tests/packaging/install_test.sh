#!/usr/bin/env bash
# Installs a build with `cmake --install` under DESTDIR and a prefix of its own and
# checks that exactly the expected files arrive there, the completion's link included.
#   install_test.sh BUILD-FOLDER FILE-LIST COMPLETION-DIR
# COMPLETION-DIR is where this build puts the completion (relative to the prefix).
set -uo pipefail
build=$1
list=$2
completion_dir=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=/opt/vardek

DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null || exit 1

# Without gzip at build time the pages and the changelog are installed as they are.
compressed=.gz
[ -e "$root$prefix/share/man/man1/vardek.1.gz" ] || compressed=
expected=$(sed -e "s|^share/bash-completion/completions/|$completion_dir/|" \
  -e "s|\.gz$|$compressed|" "$list" | LC_ALL=C sort)
installed=$(cd "$root$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
status=0
if [ "$installed" != "$expected" ]; then
  echo "installed files differ from $list:"
  diff <(echo "$expected") <(echo "$installed")
  status=1
fi
link="$root$prefix/$completion_dir/vardek-sim"
if [ "$(readlink "$link")" != vardek ]; then
  echo "$link is not a link to vardek"
  status=1
fi
# bash-completion finds the installed file for either program by its name, as it does
# when the program's name is first completed.
bash_completion=/usr/share/bash-completion/bash_completion
if [ -r "$bash_completion" ] && [ "$completion_dir" = share/bash-completion/completions ]; then
  for program in vardek vardek-sim; do
    XDG_DATA_DIRS="$root$prefix/share" bash -c \
      "source $bash_completion && __load_completion $program && complete -p $program" \
      >/dev/null 2>&1 || {
      echo "bash-completion does not load the installed completion of $program"
      status=1
    }
  done
fi
"$root$prefix/bin/vardek" --version | head -1 | grep -qx 'vardek [0-9.]*' || {
  echo "the installed vardek does not run"
  status=1
}
exit $status
