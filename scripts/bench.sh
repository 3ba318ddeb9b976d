#!/bin/sh
# bench.sh [--smoke] [--runs N] [--sizes "1e5 1e6 1e7"] [--commands "check stats cat dump"]
#          [--build DIR] [--data DIR] [--tdf PROGRAM]
#
# The reading benchmark. Builds the project in Release (in build-release, or
# in DIR as it is configured), generates the workloads (plain and churn at
# each size, and deep nesting, many threads and long notes at the middle
# size), then runs the bare fgets line loop and the tdf commands on each one
# side by side, RUNS times, and prints one table: median and best seconds
# (and the best processor time, which a busy machine disturbs less), records
# per second, ratio to the line loop, peak resident memory and bytes per
# object; then the cost of freeing the model apart from reading it.
# --smoke runs tiny workloads once (and the micro-benchmarks briefly) so that
# the benchmark keeps working; it asserts no timing, only that every command
# succeeds. --tdf measures another build of the tdf command.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-release"
data=""
runs=3
sizes="1e5 1e6 1e7"
commands="check stats cat dump"
smoke=no
tdf=""
while [ $# -gt 0 ]; do
    case "$1" in
    --smoke) smoke=yes ;;
    --runs) runs=$2; shift ;;
    --sizes) sizes=$2; shift ;;
    --commands) commands=$2; shift ;;
    --build) build=$2; shift ;;
    --data) data=$2; shift ;;
    --tdf) tdf=$2; shift ;;
    *) echo "usage: $0 [--smoke] [--runs N] [--sizes LIST] [--commands LIST] [--build DIR] [--data DIR] [--tdf PROGRAM]" >&2
       exit 2 ;;
    esac
    shift
done
if [ "$smoke" = yes ]; then
    runs=1
    sizes="1e3 3e3"
fi
[ -n "$data" ] || data="$build/bench-data"

"$root/scripts/bench-build.sh" "$build" tdf-tool tdf-tracegen tdf-lineloop tdf-runcmd tdf-readtime tdf-microbench
[ -n "$tdf" ] || tdf="$build/tools/tdf"
bin="$build/bench"
config="$root/examples/uml.tcf"
mkdir -p "$data"

# Workloads: NAME and generator options. One churn every 12 records gives a
# 2·10^6-record trace 166,000 instances.
workloads=""
middle=$(echo "$sizes" | awk '{ print $(int((NF + 1) / 2)) }')
for size in $sizes; do
    workloads="$workloads plain-$size:--records:$size churn-$size:--records:$size:--churn:12"
    if [ "$size" = "$middle" ]; then
        workloads="$workloads deep-$size:--records:$size:--depth:64:--deeper:95"
        workloads="$workloads threads-$size:--records:$size:--threads:200"
        workloads="$workloads notes-$size:--records:$size:--long-notes"
    fi
done

for w in $workloads; do
    name=${w%%:*}
    file="$data/$name.tdf"
    if [ ! -f "$file" ] || [ "$bin/tdf-tracegen" -nt "$file" ]; then
        # shellcheck disable=SC2046
        "$bin/tdf-tracegen" $(echo "${w#*:}" | tr ':' ' ') -o "$file"
    fi
done

# measure NAME OUTPUT PROGRAM...: one run; appends "NAME SECONDS KIB
# CPU_SECONDS" to the results, failing when the program does.
results="$data/results.txt"
: >"$results"
measure()
{
    label=$1
    shift
    set -- $("$bin/tdf-runcmd" "$@")
    if [ "$3" != 0 ]; then
        echo "bench: $label failed with status $3" >&2
        exit 1
    fi
    echo "$label $1 $2 $4" >>"$results"
}

for w in $workloads; do
    name=${w%%:*}
    file="$data/$name.tdf"
    cat "$file" >/dev/null # read once, so every run finds it in the page cache
    records=$(wc -l <"$file")
    objects=$("$tdf" check "$file" | awk '{ print $1 }')
    echo "$name records $records objects $objects" >>"$results"
    run=1
    while [ "$run" -le "$runs" ]; do
        measure "$name lines" /dev/null "$bin/tdf-lineloop" "$file"
        for command in $commands; do
            measure "$name $command" /dev/null "$tdf" "$command" "$file"
        done
        set -- $("$bin/tdf-readtime" "$config" "$file")
        echo "$name teardown $1 $2" >>"$results"
        run=$((run + 1))
    done
done

awk -v commands="lines $commands" '
function median(list, n,    i, j, t, a) {
    split(list, a, " ")
    for (i = 1; i <= n; ++i)
        for (j = i + 1; j <= n; ++j)
            if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
$2 == "records" { order[++workloads] = $1; records[$1] = $3; objects[$1] = $5; next }
$2 == "teardown" { key = $1; reading[key] += $3; freeing[key] += $4; tcount[key]++; next }
{
    key = $1 " " $2
    times[key] = times[key] " " $3
    n[key]++
    if (!(key in best) || $3 < best[key]) best[key] = $3
    if (!(key in peak) || $4 > peak[key]) peak[key] = $4
    if (!(key in cpu) || $5 < cpu[key]) cpu[key] = $5
}
END {
    split(commands, cmd, " ")
    head = "%-12s %9s %9s %-6s %9s %9s %8s %11s %8s %8s %8s %9s %8s %8s %8s\n"
    printf head, "workload", "records", "objects", "tool", "median s", "best s", "cpu s", "records/s", \
        "×lines", "×lines", "×lines", "peak MiB", "B/object", "×check", "mem×chk"
    printf head, "", "", "", "", "", "", "(best)", "(best)", "(median)", "(best)", "(cpu)", "", "", "(best)", ""
    for (w = 1; w <= workloads; ++w) {
        name = order[w]
        base = name " lines"
        basemed = median(times[base], n[base])
        check = name " check"
        for (c = 1; c in cmd; ++c) {
            key = name " " cmd[c]
            if (!(key in n)) continue
            med = median(times[key], n[key])
            perobj = cmd[c] == "lines" || objects[name] == 0 ? "-" : sprintf("%.0f", peak[key] * 1024 / objects[name])
            vcheck = (check in best) && cmd[c] != "lines" ? sprintf("%.2f", best[key] / best[check]) : "-"
            mcheck = (check in peak) && cmd[c] != "lines" ? sprintf("%.2f", peak[key] / peak[check]) : "-"
            vcpu = cpu[base] > 0 ? sprintf("%.1f", cpu[key] / cpu[base]) : "-"
            printf "%-12s %9s %9s %-6s %9.3f %9.3f %8.3f %11.0f %8.1f %8.1f %8s %9.1f %8s %8s %8s\n", \
                c == 1 ? name : "", c == 1 ? records[name] : "", c == 1 ? objects[name] : "", cmd[c], \
                med, best[key], cpu[key], records[name] / best[key], med / basemed, best[key] / best[base], vcpu, \
                peak[key] / 1024, perobj, vcheck, mcheck
        }
    }
    printf "\n%-12s %9s %11s %9s   (processor time)\n", "workload", "read s", "teardown s", "share"
    for (w = 1; w <= workloads; ++w) {
        name = order[w]
        if (!(name in tcount)) continue
        printf "%-12s %9.3f %11.3f %8.1f%%\n", name, reading[name] / tcount[name], freeing[name] / tcount[name], \
            100 * freeing[name] / reading[name]
    }
}' "$results"

if [ "$smoke" = yes ]; then
    "$bin/tdf-microbench" --benchmark_min_time=0.001 --benchmark_filter='-/(20000|166000|1000000)$' >/dev/null
fi
