#!/bin/sh
# A stand-in for a Qt test under the suite's runner. Each run reads its next line from
# plan/NAME beside the project: "pass", or "fail FUNCTION" for a failed check in that function,
# printed as a Qt test prints it; runs/NAME counts the runs.
dir=$1
name=$2
echo x >>"$dir/runs/$name"
run=$(wc -l <"$dir/runs/$name")
line=$(sed -n "${run}p" "$dir/plan/$name")
echo "********* Start testing of StandIn *********"
echo "PASS   : StandIn::initTestCase()"
case "$line" in
fail\ *)
    echo "FAIL!  : StandIn::${line#fail } 'ok' returned FALSE. ()"
    echo "   Loc: [stand_in.cpp(1)]"
    echo "Totals: 1 passed, 1 failed, 0 skipped, 0 blacklisted, 1ms"
    exit 1
    ;;
esac
echo "Totals: 2 passed, 0 failed, 0 skipped, 0 blacklisted, 1ms"
