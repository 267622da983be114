#!/bin/bash
# Three morvane-bot programs on the loopback: a whole session with the same
# round lines everywhere, then a joiner killed mid-round, which must end the
# others with exit 1 and their reasons, and bad arguments with exit 2.
#   bot_session_test.sh PATH-TO-MORVANE-BOT
set -u
bot="$1"
work=$(mktemp -d /tmp/morvane-bot-test-XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in "$work"/*; do echo "== $f"; cat "$f"; done; exit 1; }

# Starts a host on a free loopback port; sets $port.
start_host() {
    local tag=$1 tick=$2
    "$bot" lan --host 0 --bind 127.0.0.1 --name Hostes --wait 20 --tick "$tick" \
        >"$work/$tag-host.out" 2>"$work/$tag-host.err" &
    host_pid=$!
    pids+=("$host_pid")
    port=""
    for _ in $(seq 1 200); do
        port=$(sed -n 's/^morvane-bot: listening on port \([0-9]*\)$/\1/p' "$work/$tag-host.err" 2>/dev/null)
        [ -n "$port" ] && return 0
        sleep 0.05
    done
    fail "$tag: the host never listened"
}

start_joiner() {
    local tag=$1 name=$2 tick=$3
    "$bot" lan --join "127.0.0.1:$port" --name "$name" --wait 20 --tick "$tick" \
        >"$work/$tag-$name.out" 2>"$work/$tag-$name.err" &
    last_pid=$!
    pids+=("$last_pid")
}

# A whole session.
start_host whole 2
start_joiner whole Ann 2; ann=$last_pid
for _ in $(seq 1 100); do grep -qs "seated as role 2" "$work/whole-Ann.err" && break; sleep 0.05; done
start_joiner whole Bob 2; bob=$last_pid
for pid in $host_pid $ann $bob; do
    wait "$pid" || fail "whole: program $pid exited with $?"
done
last=$(tail -n 1 "$work/whole-host.out")
[[ "$last" =~ ^session=done\ rounds=([0-9]+)$ ]] || fail "whole: the host's last line is '$last'"
rounds=${BASH_REMATCH[1]}
[ "$rounds" -ge 1 ] || fail "whole: no rounds"
[ "$(grep -c '^round=' "$work/whole-host.out")" -eq "$rounds" ] || fail "whole: round lines"
grep -qv '^round=[0-9]* seat=[0-3] scores=-\?[0-9]*,-\?[0-9]*,-\?[0-9]*$\|^session=done' "$work/whole-host.out" &&
    fail "whole: a malformed line"
cmp -s "$work/whole-host.out" "$work/whole-Ann.out" || fail "whole: Ann saw other rounds"
cmp -s "$work/whole-host.out" "$work/whole-Bob.out" || fail "whole: Bob saw other rounds"

# A joiner killed mid-round: the host reports the lost player, the other
# joiner the host's stop, both with exit 1.
start_host killed 40
start_joiner killed Ann 40; ann=$last_pid
for _ in $(seq 1 100); do grep -qs "seated as role 2" "$work/killed-Ann.err" && break; sleep 0.05; done
start_joiner killed Bob 40; bob=$last_pid
for _ in $(seq 1 100); do grep -qs "seated as role 3" "$work/killed-Bob.err" && break; sleep 0.05; done
sleep 1
kill -9 "$bob"
wait "$host_pid"; host_exit=$?
wait "$ann"; ann_exit=$?
[ "$host_exit" -eq 1 ] || fail "killed: the host exited with $host_exit"
[ "$ann_exit" -eq 1 ] || fail "killed: Ann exited with $ann_exit"
grep -q "a player left the game" "$work/killed-host.err" || fail "killed: the host gave no reason"
grep -q "the host stopped the game" "$work/killed-Ann.err" || fail "killed: Ann gave no reason"
grep -q "^session=done" "$work/killed-host.out" && fail "killed: the host claims a whole session"

# Bad arguments.
for args in "lan" "lan --host 70000 --name X" "lan --join nohost --name X" "lan --host 1 --join 1.2.3.4:5 --name X" "net"; do
    # shellcheck disable=SC2086
    "$bot" $args >/dev/null 2>"$work/args.err"
    code=$?
    [ "$code" -eq 2 ] || fail "'$args' exited with $code"
    grep -q "^morvane-bot: " "$work/args.err" || fail "'$args' gave no reason"
done
echo "ok: $rounds rounds"
