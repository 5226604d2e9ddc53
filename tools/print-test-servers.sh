#!/usr/bin/env bash
# The private print servers the printing tests run against, one folder each
# under ROOT:
#   print-test-servers.sh start|stop ROOT
#   default    a raw default queue that keeps its jobs
#   none       no queue at all
#   rejecting  a default queue that refuses jobs
#   letter, a5 default queues whose paper is US Letter or A5
#   tiny       a default queue whose printable area is 8 points high
#   zero       a default queue whose printable area is empty
#   frozen     a raw default queue; its test stops the server with SIGSTOP
set -euo pipefail

action=$1
root=$2
server=$(dirname "$0")/print-server.sh

servers=(
    "default mivo-test"
    "none"
    "rejecting mivo-test"
    "letter mivo-test Letter:612x792:18,36,594,756"
    "a5 mivo-test A5:420x595:18,18,402,577"
    "tiny mivo-test Letter:612x792:18,36,594,44"
    "zero mivo-test Letter:612x792:0,0,0,0"
    "frozen mivo-test"
)

for entry in "${servers[@]}"; do
    read -r name queue paper <<<"$entry"
    case "$action" in
    start) bash "$server" start "$root/$name" ${queue:+"$queue"} ${paper:+"$paper"} ;;
    stop) bash "$server" stop "$root/$name" & ;;
    *)
        echo "usage: $0 start|stop ROOT" >&2
        exit 2
        ;;
    esac
done
wait
if [ "$action" = start ]; then
    # Tried again a few times, as print-server.sh does its own calls: a
    # scheduler just started may drop a connection now and then.
    for try in $(seq 20); do
        CUPS_SERVER="$root/rejecting/cups.sock" CUPS_SERVERROOT="$root/rejecting/client" \
            cupsreject mivo-test && break
        [ "$try" -lt 20 ] || exit 1
        sleep 0.2
    done
fi
