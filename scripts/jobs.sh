# Sourced by the scripts that build: sets `jobs`, the number of build jobs, from JOBS=N when it
# is set (a whole number from 1), else from the script's own default (every core unless it says
# otherwise, in `default_jobs`), and exports JOBS so that the scripts it calls build with as many.
# The default is a variable, not an argument: a script sourced without arguments sees its
# caller's own ("--build", a game option) as $1.
# Usage: [default_jobs=N] . scripts/jobs.sh
if [ -n "${JOBS:-}" ]; then
  [[ "$JOBS" =~ ^[1-9][0-9]*$ ]] || { echo "$(basename "$0"): JOBS must be a whole number from 1, not '$JOBS'" >&2; exit 2; }
  jobs=$JOBS
  export JOBS
else
  jobs=${default_jobs:-$(nproc)}
fi
