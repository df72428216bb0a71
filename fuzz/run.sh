#!/usr/bin/env bash
# Runs the fuzz targets built by `make fuzz`, each for SECONDS (default 60) on a corpus seeded from
# the content pack, the string literals of the matching tests and fuzz/seeds/<target>/.
#   fuzz/run.sh [SECONDS] [TARGET...]        e.g. fuzz/run.sh 300 fuzz_catalog fuzz_uri
# The corpus grows in build/fuzz/runs/<target>/corpus between runs; a crash, leak, time-out or
# sanitizer report is kept in build/fuzz/runs/<target>/findings/ (until the next run of that
# target) and makes the run exit 1.
# FUZZ_FLAGS adds libFuzzer options, e.g. FUZZ_FLAGS="-fork=1 -ignore_crashes=1" to go on past a
# finding; a finding is replayed with build/fuzz/fuzz/<target> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
bin=build/fuzz/fuzz
if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for path in "$bin"/fuzz_*; do
        [ -x "$path" ] && targets+=("$(basename "$path")")
    done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $bin: run make fuzz first" >&2; exit 2; }

# Where each target's seeds come from: content files (first line) and test folders whose raw
# string literals (R"(...)" and R"x(...)x") are the fixtures of that format (second line).
seeds_of() {
    case "$1" in
        fuzz_catalog) printf '%s\n' "assets/catalog.json" "tests/platform/addressables" ;;
        fuzz_scene) printf '%s\n' "assets/scenes" "tests/platform/engine/SceneTest.cpp tests/platform/nav/engine tests/platform/engine/injection" ;;
        fuzz_settings) printf '%s\n' "assets/ProjectSettings.json" "tests/platform/engine/ApplicationTest.cpp tests/platform/engine/PhysicsTest.cpp" ;;
        fuzz_string_table) printf '%s\n' "assets/localization" "tests/platform/engine/localization" ;;
        fuzz_input_actions) printf '%s\n' "assets/input" "tests/platform/engine/input" ;;
        fuzz_animator) printf '%s\n' "assets/animators" "tests/platform/engine/animation" ;;
        fuzz_data_models) printf '%s\n' "assets/models assets/settings" "tests/app" ;;
        fuzz_engine_assets) printf '%s\n' "assets/audio assets/mixers" "tests/platform/engine/rendering tests/platform/engine/audio" ;;
        fuzz_save) printf '%s\n' "" "tests/app/converters tests/core/storage" ;;
        fuzz_script) printf '%s\n' "assets/scripts" "" ;;
        *) printf '\n\n' ;;
    esac
}

status=0
for target in "${targets[@]}"; do
    work=build/fuzz/runs/$target
    corpus=$work/corpus
    findings=$work/findings
    # Findings are those of the last run.
    rm -rf "$findings"
    mkdir -p "$corpus" "$findings"
    content=$(seeds_of "$target" | sed -n 1p)
    tests=$(seeds_of "$target" | sed -n 2p)
    for source in $content; do
        [ -e "$source" ] || continue
        find "$source" -type f | while read -r file; do cp "$file" "$corpus/seed-$(basename "$file")"; done
    done
    for source in $tests; do
        [ -e "$source" ] || continue
        find "$source" -name '*.cpp' -o -name '*.h' | while read -r file; do
            OUT="$corpus/test-$(basename "$file" | tr . -)" perl -0777 -ne \
                'my $n = 0; while (/R"([^(\s]{0,16})\((.*?)\)\1"/sg) { $n++; open(my $o, ">", "$ENV{OUT}-$n") or die; print $o $2; close $o; }' \
                "$file"
        done
    done
    if [ -d "fuzz/seeds/$target" ]; then
        cp fuzz/seeds/"$target"/* "$corpus"/
    fi
    if [ "$target" = fuzz_gzip ]; then
        gzip -c assets/catalog.json >"$corpus/seed-catalog.json.gz"
        printf 'hello' | gzip -c >"$corpus/seed-hello.gz"
    fi

    echo "== $target: $seconds s on $(find "$corpus" -type f | wc -l) inputs"
    set +e
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$findings/" ${FUZZ_FLAGS:-} "$corpus" >"$work/log" 2>&1
    code=$?
    set -e
    { grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$work/log" || true; } | tr '\n' ' '
    echo
    if [ $code -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
        echo "   FOUND something (exit $code): $findings, log $work/log"
        # What each finding does, from a replay (fork mode keeps no per-finding log).
        for finding in "$findings"/*; do
            [ -f "$finding" ] || continue
            what=$("$bin/$target" "$finding" 2>&1 | grep -m1 -E 'what\(\)|ERROR: AddressSanitizer|runtime error|fuzz check failed|out-of-memory|timeout' || true)
            echo "   $(basename "$finding"): $what"
        done
        status=1
    fi
done
exit $status
