#!/usr/bin/env bash
# A print scheduler that belongs to one test run: a real cupsd started from a server root inside
# DIR, with its own configuration, spool, logs and a Unix socket DIR/cups.sock (no network port),
# and one queue, its default printer, that writes every job as it came (a PDF) to DIR/out/.
# DIR/home is an empty home folder for the programs that print, free of the user's printer choices.
#
#   print-scheduler.sh start DIR   starts it; clients reach it with CUPS_SERVER=DIR/cups.sock
#   print-scheduler.sh stop DIR    stops it (and one left stopped with SIGSTOP) and keeps DIR
#
# Nothing outside DIR is written. As a normal user cupsd runs as that user; as root it runs as
# root with every file in DIR, and our backend runs as root too (it is executable by its owner
# only), so that it can write into DIR whoever owns the folders above it.
set -euo pipefail

queue=TestPDF

fail() {
    echo "print-scheduler: $*" >&2
    exit 1
}

usage() {
    echo "usage: $0 start|stop DIR" >&2
    exit 2
}

[ $# -eq 2 ] || usage
command=$1
dir=$2
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
socket="$dir/cups.sock"
pidfile="$dir/cupsd.pid"

# The state of the scheduler, asked over its socket; bounded, since a stopped cupsd never answers.
answers() {
    CUPS_SERVER="$socket" timeout 5 lpstat -r 2>/dev/null | grep -q "is running"
}

stop() {
    [ -f "$pidfile" ] || return 0
    local pid
    pid=$(cat "$pidfile")
    if kill -0 "$pid" 2>/dev/null && grep -q cupsd "/proc/$pid/comm" 2>/dev/null; then
        kill -CONT "$pid" 2>/dev/null || true
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -f "$pidfile" "$socket"
}

start() {
    local cupsd
    cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
    [ -x "$cupsd" ] || fail "cupsd is missing: install the packages cups and cups-client"
    command -v lpstat >/dev/null || fail "lpstat is missing: install cups-client"
    # Unix socket paths hold at most 107 bytes.
    [ ${#socket} -lt 100 ] || fail "the folder's path is too long for a socket: $socket"
    stop

    # cupsd refuses to run its children as root: as root they run as lp, except our backend.
    local user group
    user=$(id -un)
    group=$(id -gn)
    if [ "$(id -u)" -eq 0 ]; then
        user=lp
        group=lp
    fi
    mkdir -p "$dir"/{conf,spool/tmp,cache,state,log,out,home,bin/backend}
    chmod 1777 "$dir/out"
    rm -f "$dir"/out/* "$dir"/log/*

    # The programs cupsd starts: the system's, except the backends, of which there is only ours.
    local part
    for part in cgi-bin daemon driver filter monitor notifier; do
        [ -e "/usr/lib/cups/$part" ] && ln -sfn "/usr/lib/cups/$part" "$dir/bin/$part"
    done
    cat >"$dir/bin/backend/outbox" <<'EOF'
#!/bin/sh
# Writes the job, as it came, to the folder of the device URI outbox:/FOLDER as job-N.pdf.
# Without arguments it lists the device, as every backend does.
if [ $# -eq 0 ]; then
    echo 'file outbox "Test PDF outbox" "Writes each job to a folder"'
    exit 0
fi
folder=${DEVICE_URI#outbox:}
target="$folder/job-$1.pdf"
partial="$folder/.job-$1.part"
if [ $# -ge 6 ]; then
    cat "$6" >"$partial" || exit 1
else
    cat >"$partial" || exit 1
fi
chmod 0644 "$partial"
mv "$partial" "$target" || exit 1
echo "INFO: written to $target" >&2
exit 0
EOF
    chmod 0700 "$dir/bin/backend/outbox"

    cat >"$dir/conf/cups-files.conf" <<EOF
User $user
Group $group
SystemGroup $(id -gn)
ServerRoot $dir/conf
ServerBin $dir/bin
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
FileDevice Yes
EOF
    cat >"$dir/conf/cupsd.conf" <<EOF
Listen $socket
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel info
MaxLogSize 0
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
    # A raw queue: jobs reach the backend unchanged.
    cat >"$dir/conf/printers.conf" <<EOF
<DefaultPrinter $queue>
Info Test PDF outbox
DeviceURI outbox:$dir/out
State Idle
Accepting Yes
Shared No
</DefaultPrinter>
EOF
    # Types and conversions of raw printing, which the system's configuration has in /etc/cups.
    printf 'application/octet-stream\n' >"$dir/conf/raw.types"
    printf 'application/octet-stream\tapplication/vnd.cups-raw\t0\t-\n' >"$dir/conf/raw.convs"
    chmod 0644 "$dir"/conf/*

    setsid "$cupsd" -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
        </dev/null >>"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 1 100); do
        answers && break
        kill -0 "$(cat "$pidfile")" 2>/dev/null || break
        sleep 0.1
    done
    if ! answers; then
        tail -n 20 "$dir/log/error_log" "$dir/log/cupsd.out" >&2 2>/dev/null || true
        stop
        fail "cupsd did not start in $dir"
    fi
    CUPS_SERVER="$socket" timeout 5 lpstat -d | grep -q "$queue" || fail "$queue is not the default printer"
    echo "print scheduler running: CUPS_SERVER=$socket, jobs arrive in $dir/out"
}

case "$command" in
    start) start ;;
    stop) stop ;;
    *) usage ;;
esac
