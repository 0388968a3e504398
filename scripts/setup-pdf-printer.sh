#!/usr/bin/env bash
# Makes a PDF printer the system's default printer, so that printing can be tested end to end:
# starts cupsd if it is not running and adds the queue "VeltrixPDF" of printer-driver-cups-pdf.
# The PDFs arrive in /var/spool/cups-pdf/out.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    echo "setup-pdf-printer: needs root to start cupsd" >&2
    exit 1
fi
scheduler_running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }
if ! scheduler_running; then
    mkdir -p /run/cups
    cupsd
    for _ in $(seq 1 100); do
        scheduler_running && break
        sleep 0.1
    done
fi
if ! lpstat -p VeltrixPDF >/dev/null 2>&1; then
    ppd=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF/ {print $1; exit}' || true)
    lpadmin -p VeltrixPDF -v cups-pdf:/ -m "${ppd:-lsb/usr/cups-pdf/CUPS-PDF_opt.ppd}" -E
fi
# Every PDF lands in one folder, whoever prints, so tests know where to look.
mkdir -p /var/spool/cups-pdf/out
chmod 1777 /var/spool/cups-pdf/out
sed -i 's|^#\{0,1\}Out .*|Out /var/spool/cups-pdf/out|' /etc/cups/cups-pdf.conf
lpadmin -d VeltrixPDF
cupsenable VeltrixPDF
cupsaccept VeltrixPDF
lpstat -d
