# The command agent on the guest's console. The host sends one command a line, "ID
# COMMAND"; the agent runs it on the console and ends its output with "@@done ID STATUS".
# Echo is off, so the console carries only what the commands print.
export PATH=/bin HOME=/root TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8
. /agent-lib.sh
stty -echo rows 25 cols 80
echo "@@ready"
while IFS= read -r line; do
  eval "${line#* }"
  echo "@@done ${line%% *} $?"
done
