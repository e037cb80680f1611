# Helpers for the host's commands.

# run_vardek PROGRAM ARGS...: runs the program in /w on this console, then prints its
# exit status and whether the console's settings are as they were before it.
run_vardek() {
  before=$(stty -g)
  (cd /w && "$@")
  status=$?
  after=$(stty -g)
  restored=no
  [ "$before" = "$after" ] && restored=yes
  echo "@@vardek $status $restored"
}

# serial_line N: the line of serial port N in the driver's report (counters, modem lines).
serial_line() {
  grep "^$1:" /proc/tty/driver/serial
}

# watch_hold N DEVICE OUT: in the background, waits (up to a minute) until port N has
# DTR on, i.e. a program holds it open, gives the program a moment to set its modem
# lines (the kernel raises DTR and RTS together at open), then records into OUT.* the
# modem lines, the line's settings, an unprivileged open of DEVICE, and the modem lines
# again (DTR still on shows the port was held throughout). The modem lines come first:
# every further open of a held port, root's included, raises DTR and RTS again in the
# kernel (tty_port_block_til_ready), so reading the settings changes RTS.
watch_hold() {
  (
    tries=0
    until serial_line "$1" | grep -q DTR; do
      tries=$((tries + 1))
      [ $tries -gt 1200 ] && exit 1
      sleep 0.05
    done
    sleep 0.3
    serial_line "$1" >"$3.modem"
    stty -F "$2" -a >"$3.stty" 2>&1
    su -s /bin/sh tester -c "stty -F $2" >"$3.second" 2>&1
    echo "status $?" >>"$3.second"
    serial_line "$1" >"$3.after"
  ) &
}

# watch_usb_hold DEVICE OUT: watch_hold for a USB adapter, which has no line in
# /proc/tty/driver/serial. modem-lines waits for the program's hold and reads the modem
# lines (TIOCMGET) through the program's own descriptor, since an open of its own would
# raise RTS; then an unprivileged open of DEVICE, then `stty -a` last, whose open raises RTS.
watch_usb_hold() {
  (
    modem-lines "$1" >"$2.modem" 2>&1
    su -s /bin/sh tester -c "stty -F $1" >"$2.second" 2>&1
    echo "status $?" >>"$2.second"
    stty -F "$1" -a >"$2.stty" 2>&1
  ) &
}

# wait_node DEVICE: waits (up to 20 s) until the device node exists, and lets everyone
# open it (so that only the program's exclusive hold can refuse "tester").
wait_node() {
  tries=0
  until [ -e "$1" ]; do
    tries=$((tries + 1))
    [ $tries -gt 200 ] && return 1
    sleep 0.1
  done
  chmod 666 "$1"
}
