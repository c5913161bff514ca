#!/bin/sh
# Starts or stops the test peer for a test run:
#   run_peer.sh start DIR   start it on free loopback ports; DIR/peer.port holds the
#                           game and control ports, DIR/peer.ready.json every port
#   run_peer.sh stop DIR    stop the peer started there
set -eu
cmd=$1
dir=$2
here=$(cd "$(dirname "$0")" && pwd)
case "$cmd" in
  start)
    mkdir -p "$dir"
    rm -f "$dir/peer.port" "$dir/peer.ready.json" "$dir/peer.transcript.jsonl"
    if [ -f "$dir/peer.pid" ]; then kill "$(cat "$dir/peer.pid")" 2>/dev/null || true; fi
    setsid /usr/bin/python3 "$here/peer.py" --portfile "$dir/peer.port" --lifetime 1200 \
      --ready "$dir/peer.ready.json" --transcript "$dir/peer.transcript.jsonl" \
      </dev/null >"$dir/peer.log" 2>&1 &
    echo $! >"$dir/peer.pid"
    i=0
    # The first start in DIR also makes the peer's certificates.
    while [ ! -s "$dir/peer.ready.json" ]; do
      i=$((i + 1))
      if [ $i -gt 1200 ]; then echo "peer did not start:" >&2; cat "$dir/peer.log" >&2; exit 1; fi
      sleep 0.05
    done
    echo "peer listening: $(cat "$dir/peer.port")"
    ;;
  stop)
    if [ -f "$dir/peer.pid" ]; then
      kill "$(cat "$dir/peer.pid")" 2>/dev/null || true
      rm -f "$dir/peer.pid"
    fi
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
