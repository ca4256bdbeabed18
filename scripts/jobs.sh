# Sourced by the scripts that build: sets `jobs`, the number of build jobs, from JOBS=N when it
# is set (a whole number from 1), else from the script's own default (every core unless it says
# otherwise), and exports JOBS so that the scripts it calls build with as many.
# Usage: . scripts/jobs.sh [DEFAULT]
if [ -n "${JOBS:-}" ]; then
  [[ "$JOBS" =~ ^[1-9][0-9]*$ ]] || { echo "$(basename "$0"): JOBS must be a whole number from 1, not '$JOBS'" >&2; exit 2; }
  jobs=$JOBS
  export JOBS
else
  jobs=${1:-$(nproc)}
fi
