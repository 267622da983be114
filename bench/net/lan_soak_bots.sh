#!/usr/bin/env bash
# A soak of LAN play on loopback between morvane-bot programs: one host and
# two joiners per session, SOAK_SESSIONS sessions (default 50) in a row.
# Every session must end normally in all three programs, and the three must
# print the same round lines (the same winner and scores after every round:
# a lost or doubled move would part them).
#   bench/net/lan_soak_bots.sh <build folder>
set -euo pipefail
bin=${1:-build}/bin/morvane-bot
sessions=${SOAK_SESSIONS:-50}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
rounds=0 broken=0 differ=0
start=$(date +%s.%N)
for ((i = 1; i <= sessions; ++i)); do
    rm -f "$work"/*
    # The host opens its log only once it runs; the loop below reads it at once.
    : >"$work/h.err"
    "$bin" lan --host 0 --bind 127.0.0.1 --name Host --tick 1 --wait 30 >"$work/h" 2>"$work/h.err" &
    host=$!
    port=""
    for _ in $(seq 100); do
        port=$(sed -n 's/^morvane-bot: listening on port \([0-9]*\)$/\1/p' "$work/h.err")
        [ -n "$port" ] && break
        sleep 0.05
    done
    [ -n "$port" ] || { echo "session $i: the host did not listen" >&2; exit 1; }
    "$bin" lan --join "127.0.0.1:$port" --name Ann --tick 1 >"$work/a" 2>"$work/a.err" &
    ann=$!
    "$bin" lan --join "127.0.0.1:$port" --name Bob --tick 1 >"$work/b" 2>"$work/b.err" || broken=$((broken + 1))
    wait $ann || broken=$((broken + 1))
    wait $host || broken=$((broken + 1))
    before=$broken
    cmp -s "$work/h" "$work/a" && cmp -s "$work/h" "$work/b" || differ=$((differ + 1))
    tail -n 1 "$work/h" | grep -q '^session=done' || broken=$((broken + 1))
    [ $broken -eq $before ] || { echo "session $i broke:" >&2; tail -n 2 "$work"/*.err >&2; }
    rounds=$((rounds + $(grep -c '^round=' "$work/h" || true)))
done
end=$(date +%s.%N)
echo "sessions=$sessions rounds=$rounds broken=$broken differ=$differ seconds=$(echo "$end - $start" | bc)"
[ $broken -eq 0 ] && [ $differ -eq 0 ]
