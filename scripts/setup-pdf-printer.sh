#!/usr/bin/env bash
# Makes a PDF printer the system's default printer, so that printing can be tested end to end:
# starts cupsd if it is not running and adds the queue "VeltrixPDF" of printer-driver-cups-pdf.
# Every job arrives as its own PDF in /var/spool/cups-pdf/out. Safe to run again.
set -euo pipefail

queue=VeltrixPDF
outbox=/var/spool/cups-pdf/out
config=/etc/cups/cups-pdf.conf

fail() {
    echo "setup-pdf-printer: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "needs root to start cupsd and add the queue"
for tool in cupsd lpstat lpadmin cupsenable cupsaccept; do
    command -v "$tool" >/dev/null || fail "$tool is missing: install cups, cups-client and cups-bsd"
done
[ -f "$config" ] || fail "$config is missing: install printer-driver-cups-pdf"

scheduler_running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }
if ! scheduler_running; then
    mkdir -p /run/cups
    cupsd
    for _ in $(seq 1 100); do
        scheduler_running && break
        sleep 0.1
    done
    scheduler_running || fail "cupsd did not start; see /var/log/cups/error_log"
fi

# Sets a key of the cups-pdf configuration, whether it is commented out, set or absent.
set_config() {
    local key="$1" value="$2"
    if grep -q "^#\{0,1\}$key " "$config"; then
        sed -i "s|^#\{0,1\}$key .*|$key $value|" "$config"
    else
        echo "$key $value" >>"$config"
    fi
}
# One folder for every PDF, whoever prints, so tests know where to look; a job number in every
# file name, so that untitled jobs do not overwrite each other.
set_config Out "$outbox"
set_config Label 1
mkdir -p "$outbox"
chmod 1777 "$outbox"

if ! lpstat -p "$queue" >/dev/null 2>&1; then
    ppd=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt/ {print $1; exit}' || true)
    lpadmin -p "$queue" -v cups-pdf:/ -m "${ppd:-lsb/usr/cups-pdf/CUPS-PDF_opt.ppd}" -E
fi
# cups-pdf takes PostScript; the cairo converter keeps the printed text readable as text in the
# PDF that comes out (the other converters leave glyphs without their characters).
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo
lpadmin -d "$queue"
cupsenable "$queue"
cupsaccept "$queue"
lpstat -d | grep -q "$queue" || fail "$queue did not become the default printer"
lpstat -d
