#!/bin/sh
# A stand-in for a Qt test under the suite's runner. Each run reads its next line from
# plan/NAME beside the project, printed as a Qt test prints it: "pass"; "signal", a crash;
# "skip", an exit with the code the project's tests give for a skipped test (77); or items
# separated by "; ", each "fail FUNCTION(TAG)" for a failed check in that row or "xpass
# FUNCTION(TAG)" for an unexpected pass there. runs/NAME counts the runs. Given "-datatags", it
# lists the rows its plan names, as a Qt test lists its data tags, and counts no run.
dir=$1
name=$2
if [ "${3:-}" = "-datatags" ]; then
    sed 's/; /\n/g' "$dir/plan/$name" | sed -n 's/^\(fail\|xpass\) \([A-Za-z0-9_]*\)(\(.\+\))$/StandIn \2 \3/p' \
        | sort -u
    exit 0
fi
echo x >>"$dir/runs/$name"
run=$(wc -l <"$dir/runs/$name")
line=$(sed -n "${run}p" "$dir/plan/$name")
echo "********* Start testing of StandIn *********"
echo "PASS   : StandIn::initTestCase()"
case "$line" in
skip)
    echo "SKIP   : StandIn::initTestCase() nothing to test here"
    exit 77
    ;;
signal)
    echo "Received signal 11"
    echo "         Function time: 1ms Total time: 1ms"
    kill -SEGV $$
    ;;
fail\ * | xpass\ *)
    failed=0
    printf '%s\n' "$line" | sed 's/; /\n/g' >"$dir/runs/$name.items"
    while IFS= read -r item; do
        case "$item" in
        fail\ *) echo "FAIL!  : StandIn::${item#fail } 'ok' returned FALSE. ()" ;;
        xpass\ *) echo "XPASS  : StandIn::${item#xpass } 'ok' returned TRUE unexpectedly. ()" ;;
        esac
        echo "   Loc: [stand_in.cpp(1)]"
        failed=$((failed + 1))
    done <"$dir/runs/$name.items"
    echo "Totals: 1 passed, $failed failed, 0 skipped, 0 blacklisted, 1ms"
    exit 1
    ;;
esac
echo "Totals: 2 passed, 0 failed, 0 skipped, 0 blacklisted, 1ms"
