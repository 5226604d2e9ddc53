#!/usr/bin/env bash
# A private CUPS server for the printing tests and benchmarks, never the
# machine's own:
#   print-server.sh start DIR [QUEUE [PAPER]]
#       starts cupsd listening on DIR/cups.sock; with QUEUE, adds a queue of
#       that name whose jobs land in DIR/jobs, and makes it the default. The
#       queue is raw (it describes no paper) unless PAPER is given as
#       NAME:WIDTHxLENGTH:LLX,LLY,URX,URY in points (the paper size and its
#       printable area), which gives it a driver description with that
#       default paper; PDF still reaches DIR/jobs unchanged.
#   print-server.sh stop DIR
#       stops the server started in DIR
set -euo pipefail

action=$1
dir=$2
queue=${3:-}
paper=${4:-}

stop() {
    if [ -f "$dir/cupsd.pid" ]; then
        pid=$(cat "$dir/cupsd.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
        rm -f "$dir/cupsd.pid"
    fi
}

case "$action" in
stop)
    stop
    exit 0
    ;;
start) ;;
*)
    echo "usage: $0 start|stop DIR [QUEUE]" >&2
    exit 2
    ;;
esac

stop
rm -rf "$dir"
mkdir -p "$dir"/{etc,spool,cache,state,log,tmp,jobs,client,home}
chmod 755 "$dir"
chmod 1777 "$dir/jobs" "$dir/tmp"
dir=$(cd "$dir" && pwd)

# ServerBin: the system's filters and helpers, and a backend of our own that
# keeps each job's data and title in DIR/jobs.
serverbin="$dir/serverbin"
mkdir -p "$serverbin/backend"
for entry in /usr/lib/cups/*; do
    [ "$(basename "$entry")" = backend ] || ln -s "$entry" "$serverbin/"
done
cat >"$serverbin/backend/mivo-test" <<'BACKEND'
#!/bin/sh
# Device discovery asks with no arguments.
if [ $# -eq 0 ]; then
    echo 'direct mivo-test "Unknown" "Test printer"'
    exit 0
fi
out=${DEVICE_URI#mivo-test:}
if [ $# -ge 6 ]; then
    cat "$6" >"$out/job-$1.data"
else
    cat >"$out/job-$1.data"
fi
printf '%s\n' "$3" >"$out/job-$1.title"
exit 0
BACKEND
chmod 700 "$serverbin/backend/mivo-test"

socket="$dir/cups.sock"
cat >"$dir/etc/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 0
PreserveJobFiles No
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
CONF
cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
ServerBin $serverbin
DataDir /usr/share/cups
CacheDir $dir/cache
StateDir $dir/state
RequestRoot $dir/spool
TempDir $dir/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Sandboxing Relaxed
CONF

# The client side reads no system-wide settings either.
printf 'ServerName %s\n' "$socket" >"$dir/client/client.conf"

/usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"

export CUPS_SERVER="$socket" CUPS_SERVERROOT="$dir/client" HOME="$dir/home"
for _ in $(seq 100); do
    lpstat -r >/dev/null 2>&1 && break
    sleep 0.1
done
if ! lpstat -r >/dev/null 2>&1; then
    echo "cupsd did not start:" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    stop
    exit 1
fi

# A minimal PostScript driver description whose only filter passes PDF
# through untouched.
write_ppd() {
    local name=${1%%:*} rest=${1#*:}
    local size=${rest%%:*} area=${rest#*:}
    local width=${size%x*} length=${size#*x}
    cat <<PPD
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "MIVOTEST.PPD"
*Manufacturer: "Mivo"
*Product: "(Mivo Test)"
*ModelName: "Mivo Test $name"
*ShortNickName: "Mivo Test $name"
*NickName: "Mivo Test $name"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: $name
*PageSize $name/$name: "<</PageSize[$width $length]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: $name
*PageRegion $name/$name: "<</PageSize[$width $length]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: $name
*ImageableArea $name/$name: "${area//,/ }"
*DefaultPaperDimension: $name
*PaperDimension $name/$name: "$width $length"
PPD
}

if [ -n "$queue" ]; then
    model=(-m raw)
    if [ -n "$paper" ]; then
        write_ppd "$paper" >"$dir/etc/$queue.ppd"
        model=(-P "$dir/etc/$queue.ppd")
    fi
    # A scheduler that has just answered may still drop the next connection
    # now and then ("Bad file descriptor"): each call is tried again a few
    # times before the server counts as broken.
    client() {
        for _ in $(seq 20); do
            "$@" 2>"$dir/log/lpadmin.out" && return 0
            sleep 0.2
        done
        cat "$dir/log/lpadmin.out" >&2
        return 1
    }
    client lpadmin -p "$queue" -E -v "mivo-test:$dir/jobs" "${model[@]}" || exit 1
    client lpadmin -d "$queue" || exit 1
fi
