# shellcheck shell=bash
# The Debian entries of apt source files, turned to another release, for scripts/clean-room.
#   debian_sources FROM TO FOLDER FILE...
# Writes into FOLDER/debian.list (from one-line .list files) and FOLDER/debian.sources
# (from deb822 .sources files) the enabled `deb` entries of the suites FROM,
# FROM-updates and FROM-security, with FROM turned to TO (the suites of a fresh
# installation of TO); other suites and archives (backports, third parties) are left out.
# Prints the files that hold entries, one a line; fails when none does.
debian_sources() {
  local from=$1 to=$2 folder=$3 file
  shift 3
  mkdir -p "$folder"
  : >"$folder/debian.list"
  : >"$folder/debian.sources"
  for file in "$@"; do
    [ -f "$file" ] || continue
    case "$file" in
      *.sources) debian_sources_deb822 "$from" "$to" <"$file" >>"$folder/debian.sources" ;;
      *) debian_sources_lines "$from" "$to" <"$file" >>"$folder/debian.list" ;;
    esac
  done
  local found=1
  for file in "$folder"/debian.list "$folder"/debian.sources; do
    [ -s "$file" ] && echo "$file" && found=0
  done
  return $found
}

# One-line entries: `deb [OPTIONS] URI SUITE COMPONENT...`.
debian_sources_lines() {
  awk -v from="$1" -v to="$2" '$1 == "deb" {
    field = 3
    if ($2 ~ /^\[/) { for (i = 2; i <= NF; i++) if ($i ~ /\]$/) { field = i + 2; break } }
    if ($field ~ ("^" from "(-updates|-security)?$")) { sub("^" from, to, $field); print }
  }'
}

# deb822 paragraphs: each enabled `deb` one keeps its suites of the release, turned, and
# its binary packages (no deb-src).
debian_sources_deb822() {
  awk -v from="$1" -v to="$2" 'BEGIN { RS = "" }
    /(^|\n)Types:[^\n]*deb( |\n|$)/ && !/(^|\n)Enabled:[ \t]*no/ {
      kept = ""
      count = split($0, lines, "\n")
      for (i = 1; i <= count; i++) {
        if (lines[i] ~ /^Suites:/) {
          suites = ""
          n = split(substr(lines[i], 8), words, /[ \t]+/)
          for (j = 1; j <= n; j++)
            if (words[j] ~ ("^" from "(-updates|-security)?$")) {
              sub("^" from, to, words[j])
              suites = suites " " words[j]
            }
          if (suites == "") next
          lines[i] = "Suites:" suites
        }
        if (lines[i] ~ /^Types:/) lines[i] = "Types: deb"
        kept = kept lines[i] "\n"
      }
      printf "%s\n", kept
    }'
}
