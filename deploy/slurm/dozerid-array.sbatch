#!/bin/sh
# A dozerid batch as a Slurm job array: every task runs the same command on the same pictures
# and --shard gives it its own part of the sorted list, so the tasks share the work without
# talking to each other. Each task uses the cores Slurm gives it. A task that is stopped or
# fails can be submitted again: results already written are skipped.
#
#   sbatch --array=1-8 deploy/slurm/dozerid-array.sbatch PICTURES OUTPUT EFFECT-OPTIONS...
#   sbatch --array=1-8 deploy/slurm/dozerid-array.sbatch photos/ results/ --batch web.vrs
#
# PICTURES is a folder (searched below), a picture, or @LIST for a list file of them; OUTPUT
# the folder of the results, which keep the pictures' subfolders. The array's indices must be
# consecutive (1-8, 0-7). DOZERID names the program when it is not on the PATH.
#SBATCH --job-name=dozerid
#SBATCH --array=1-4
#SBATCH --cpus-per-task=2
#SBATCH --output=dozerid-%A_%a.log
set -eu

if [ $# -lt 2 ]; then
  echo "usage: sbatch --array=1-N $0 PICTURES OUTPUT EFFECT-OPTIONS..." >&2
  exit 2
fi
pictures=$1
output=$2
shift 2
case $pictures in
  @*) set -- --list "${pictures#@}" "$@" ;;
  *) set -- "$pictures" "$@" ;;
esac

: "${SLURM_ARRAY_TASK_ID:?is not set: submit the script as a job array, sbatch --array=1-N}"
part=$((SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN + 1))
exec "${DOZERID:-dozerid}" apply --shard "$part/$SLURM_ARRAY_TASK_COUNT" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  -o "$output" "$@"
