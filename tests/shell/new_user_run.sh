#!/bin/bash
# A new user's runs of the built program, offscreen, with a private home and runtime folder.
set -u
B=$(realpath "${1:?usage: new_user_run.sh path/to/vexlor}")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
R=$(mktemp -d /tmp/vexlor-user.XXXXXX)
mkdir -p $R/home $R/run $R/work; chmod 700 $R/run
export HOME=$R/home XDG_RUNTIME_DIR=$R/run QT_QPA_PLATFORM=offscreen
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
CONF=$HOME/.config/Dravikon/Vexlor.conf
echo "== run 1: first start, no arguments"
$B > $R/run1.log 2>&1 & P=$!; sleep 3
flock -n -x "$R/run/Vexlor is running" true && echo "running lock: FREE (bad)" || echo "running lock: held"
kill -TERM $P; for i in $(seq 30); do kill -0 $P 2>/dev/null || break; sleep 0.2; done
kill -0 $P 2>/dev/null && { echo "run 1 did not stop"; kill -KILL $P; } || { wait $P; echo "run 1 stopped, exit $?"; }
grep -i "firstrun" $CONF
ls "$HOME/Documents/Vexlor" 2>/dev/null && echo "docs folder made"
flock -n -x "$R/run/Vexlor is running" true && echo "running lock after stop: free"
# AutoRestore on, the preference as the program stores it.
printf '\n[VexPreferences]\nAutoRestore_Checked=1\n' >> $CONF
cp $SRC/tests/data/datafiles/every-kind.vex $R/work/birds.vex
python3 $SRC/tests/oracle/desktop_file.py write $R/work/outside.vdk $R/work/birds.vex --notepad
echo "== run 2: the script's desktop as argument, a second copy with -x beside it"
$B $R/work/outside.vdk > $R/run2.log 2>&1 & P=$!; sleep 4
$B -x > $R/run2b.log 2>&1 & Q=$!; sleep 3
flock -n -x $R/work/outside.vdk true && echo "desktop lock: FREE (bad)" || echo "desktop lock: held by the first copy"
kill -0 $Q 2>/dev/null && echo "second copy runs"
kill -TERM $Q; sleep 1
cp $R/work/outside.vdk $R/work/before-close.vdk
kill -TERM $P; for i in $(seq 30); do kill -0 $P 2>/dev/null || break; sleep 0.2; done
kill -0 $P 2>/dev/null && { echo "run 2 did not stop"; kill -KILL $P; } || { wait $P; echo "run 2 stopped, exit $?"; }
kill -KILL $Q 2>/dev/null; wait $Q 2>/dev/null
cmp -s $R/work/outside.vdk $R/work/before-close.vdk && echo "desktop not rewritten" || echo "desktop saved at close"
python3 $SRC/tests/oracle/desktop_file.py parse $R/work/outside.vdk
grep -i "LastDesk\|LastDir" $CONF
flock -n -x $R/work/outside.vdk true && echo "desktop lock after stop: free"
echo "== run 3: no arguments"
$B > $R/run3.log 2>&1 & P=$!; sleep 4
flock -n -x $R/work/outside.vdk true && echo "desktop lock: FREE (not restored?)" || echo "desktop restored and locked"
kill -TERM $P; for i in $(seq 30); do kill -0 $P 2>/dev/null || break; sleep 0.2; done
kill -0 $P 2>/dev/null && { echo "run 3 did not stop"; kill -KILL $P; } || { wait $P; echo "run 3 stopped, exit $?"; }
for f in $R/run*.log; do echo "-- $f"; grep -v propagateSizeHints $f | head -5; done
