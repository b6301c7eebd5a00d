#!/bin/sh
# The Slurm batch script on a real Slurm: starts a one-machine cluster of its own (munged,
# slurmctld and slurmd on localhost, with their configuration, keys, state and logs in a
# temporary folder), submits deploy/slurm/dozerid-array.sbatch as a 4-task array over a folder
# of 40 small pictures, and checks that every result exists once and is the same file that
# dozerid apply writes for that picture alone, and that a second submission skips them all.
# Every daemon it started is stopped at the end, however it ends. Exits 77 (skipped) when
# Slurm or MUNGE is not installed.
#
#   scripts/test-slurm.sh [DOZERID]    (default: build/default/app/dozerid)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
dozerid=$(realpath "${1:-$top/build/default/app/dozerid}")
for program in munged mungekey slurmctld slurmd sbatch sinfo scancel convert python3; do
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "test-slurm: skipped: $program is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d /tmp/dozerid-slurm.XXXXXX)
# munged wants every folder on the way to its socket open to all.
chmod 755 "$work"
daemons=""
stop_daemons() {
  status=$?
  if [ -n "${SLURM_CONF:-}" ] && [ -f "$work/job" ]; then scancel "$(cat "$work/job")" 2>/dev/null || true; fi
  for pid in $daemons; do kill "$pid" 2>/dev/null || true; done
  for pid in $daemons; do wait "$pid" 2>/dev/null || true; done
  if [ $status -ne 0 ]; then
    for log in "$work"/*.log; do echo "--- $log"; tail -n 20 "$log"; done >&2
  fi
  rm -rf "$work"
  exit $status
}
trap stop_daemons EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "test-slurm: FAILED: $*" >&2
  exit 1
}

# MUNGE with a key of its own.
mungekey --create --keyfile="$work/munge.key" >/dev/null
munged --foreground --key-file="$work/munge.key" --socket="$work/munge.socket" --pid-file="$work/munged.pid" \
  --log-file="$work/munged.log" --seed-file="$work/munged.seed" 2>"$work/munged.out.log" &
daemons="$daemons $!"

# Two free ports on the loopback address for the controller and the node.
ports=$(python3 -c '
import socket
held = [socket.socket() for _ in range(2)]
for s in held:
    s.bind(("127.0.0.1", 0))
print(*[s.getsockname()[1] for s in held])')
set -- $ports
user=$(id -un)
mkdir -p "$work/state" "$work/spool"
cat >"$work/slurm.conf" <<CONF
ClusterName=dozeridtest
SlurmctldHost=localhost(127.0.0.1)
SlurmUser=$user
SlurmdUser=$user
SlurmctldPort=$1
SlurmdPort=$2
AuthType=auth/munge
AuthInfo=socket=$work/munge.socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/pgid
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
ReturnToService=2
NodeName=localhost NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$work/slurm.conf"

waited=0
until [ -S "$work/munge.socket" ]; do
  [ $waited -lt 100 ] || fail "munged did not start"
  sleep 0.1
  waited=$((waited + 1))
done
slurmctld -D -f "$SLURM_CONF" >"$work/slurmctld.out.log" 2>&1 &
daemons="$daemons $!"
slurmd -D -N localhost -f "$SLURM_CONF" >"$work/slurmd.out.log" 2>&1 &
daemons="$daemons $!"
waited=0
until [ "$(sinfo -h -o %T 2>/dev/null)" = idle ]; do
  [ $waited -lt 60 ] || fail "the Slurm node did not come up"
  sleep 1
  waited=$((waited + 1))
done

# 40 small pictures of different sizes in four subfolders.
for folder in 1 2 3 4; do
  mkdir -p "$work/pictures/shoot $folder"
  for n in 0 1 2 3 4 5 6 7 8 9; do
    convert -size "$((40 + folder * 10 + n))x$((30 + n))" gradient:"#d04020-#2040d0" \
      "$work/pictures/shoot $folder/picture$n.png"
  done
done
effect="--module 'Vireo Palette 2' --set 'Warm And Cool' --effect 'Warm Light'"

# As a person submits it: from the folder the logs are to go to, the program named.
export DOZERID="$dozerid" XDG_CONFIG_HOME="$work/config"
submit() {
  (cd "$work" && eval timeout 240 sbatch --parsable --wait --array=1-4 --cpus-per-task=1 \
    "$top/deploy/slurm/dozerid-array.sbatch" pictures results "$effect") >"$work/job" ||
    fail "the array job did not end well"
}

submit
for task in 1 2 3 4; do
  grep -q "^dozerid: part $task/4: 10 of 40 pictures; 10 to do" "$work/dozerid-$(cat "$work/job")_$task.log" ||
    fail "task $task did not do its part: $(cat "$work/dozerid-$(cat "$work/job")_$task.log")"
done
count=$(find "$work/results" -type f | wc -l)
[ "$count" -eq 40 ] || fail "$count results instead of 40: $(find "$work/results" -type f)"
find "$work/pictures" -type f | sort | while read -r picture; do
  relative=${picture#"$work/pictures/"}
  eval "\"$dozerid\" apply \"\$picture\" -o \"$work/alone.png\" $effect" >/dev/null ||
    fail "dozerid apply of $relative alone failed"
  cmp -s "$work/alone.png" "$work/results/$relative" || fail "results/$relative is not what dozerid apply writes"
done
find "$work/results" -type f -printf '%p %T@\n' | sort >"$work/written"

submit
for task in 1 2 3 4; do
  grep -q "^dozerid: 0 written, 10 skipped (written before), 0 failed" "$work/dozerid-$(cat "$work/job")_$task.log" ||
    fail "task $task did not skip its part: $(cat "$work/dozerid-$(cat "$work/job")_$task.log")"
done
find "$work/results" -type f -printf '%p %T@\n' | sort | cmp -s - "$work/written" ||
  fail "the second submission changed results"
echo "test-slurm: passed: 4 array tasks wrote the 40 results as dozerid apply does alone; a second submission skipped all 40"
