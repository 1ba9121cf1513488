#!/usr/bin/env bash
# test.sh's steps and report (scripts/test_steps.sh): stages made here count
# the tests of ctest (from its JUnit report: passed, failed, failed because
# its program cannot be started, skipped by return code, disabled) and of
# test scripts, per stage and in total on the last line; a stage that runs
# no test fails, saying so, and so does one whose ctest exits 0 with a
# failure or an error in its report.
#
#   tests/scripts/test_steps_test.sh PATH-OF-test_steps.sh
set -u
test_steps=$(realpath "$1")
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"

# Tests for ctest, without CMake: two that pass, one that fails, one whose
# program does not exist, one skipped by its return code and one disabled;
# and a folder with none.
mkdir "$dir/mixed" "$dir/passing" "$dir/none"
cat >"$dir/mixed/CTestTestfile.cmake" <<'EOF'
add_test(passes "true")
add_test(passes.too "true")
add_test(fails "false")
add_test(cannot.start "/nonexistent/program")
add_test(skips "sh" "-c" "exit 77")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
add_test(disabled "true")
set_tests_properties(disabled PROPERTIES DISABLED TRUE)
EOF
cat >"$dir/passing/CTestTestfile.cmake" <<'EOF'
add_test(passes "true")
add_test(skips "sh" "-c" "echo '[  SKIPPED ] needs something'")
set_tests_properties(skips PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
EOF
: >"$dir/none/CTestTestfile.cmake"

# A ctest that exits 0 whatever its report says, as a runner with a bug
# might: the report it leaves is $dir/reports/$FAKE_REPORT. One counts a
# failure as ctest writes it, the other an error as other runners do.
mkdir "$dir/fake" "$dir/reports"
cat >"$dir/fake/ctest" <<'EOF'
#!/bin/sh
[ "$1" = --output-junit ] && cp "$FAKE_DIR/reports/$FAKE_REPORT" "$2"
exit 0
EOF
chmod +x "$dir/fake/ctest"
cat >"$dir/reports/failure" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)"
	tests="2"
	failures="1"
	disabled="0"
	skipped="0"
	>
	<testcase name="passes" classname="passes" time="0.01" status="run">
		<system-out></system-out>
	</testcase>
	<testcase name="fails" classname="fails" time="0.01" status="fail">
		<failure message=""/>
		<system-out></system-out>
	</testcase>
</testsuite>
EOF
cat >"$dir/reports/error" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<testsuites><testsuite name="suite" tests="2" failures="0" errors="1">
<testcase name="passes" classname="suite"/>
<testcase name="crashes" classname="suite"><error message="segmentation fault"/></testcase>
</testsuite></testsuites>
EOF

# The stages, run in the test's folder, which gets the log.
cat >"$dir/run.sh" <<EOF
set -euo pipefail
shopt -s inherit_errexit
cd "$dir"
source "$test_steps"
stage_setup() { step "install nothing" true; }
stage_mixed() { step "run ctest" run_ctest --test-dir "$dir/mixed"; }
stage_passing() {
    step "run ctest" run_ctest --test-dir "$dir/passing"
    step "run a script" shell_test true
}
stage_script() { step "run a failing script" shell_test false; }
stage_says() {
    step "say something, then fail" sh -c 'echo "the last words"; exit 3'
    step "never reached" true
}
stage_empty() { step "build only" true; }
stage_notests() { step "run ctest" run_ctest --test-dir "$dir/none" --no-tests=error; }
stage_failure() {
    PATH="$dir/fake:\$PATH" FAKE_DIR="$dir" FAKE_REPORT=failure
    export PATH FAKE_DIR FAKE_REPORT
    step "run ctest" run_ctest --test-dir "$dir/passing"
}
stage_error() {
    PATH="$dir/fake:\$PATH" FAKE_DIR="$dir" FAKE_REPORT=error
    export PATH FAKE_DIR FAKE_REPORT
    step "run ctest" run_ctest --test-dir "$dir/passing"
}
all_stages=(mixed passing)
run_test_stages "\$@"
EOF
bash "$dir/run.sh" mixed passing script empty notests >"$dir/out" 2>"$dir/err"
status=$?
[ "$status" -ne 0 ] || fail "a run with failures ended with status 0"
[ "$(tail -n 1 "$dir/out")" = "4 passed, 3 failed, 3 skipped" ] ||
    fail "the last line counts wrong: '$(tail -n 1 "$dir/out")'"
# stage_row STAGE RESULT PASSED FAILED SKIPPED: its row of the summary.
stage_row() {
    grep -Eq "^  $1 +$2 +$3 +$4 +$5 " "$dir/out" || fail "no row '$*' in: $(cat "$dir/out")"
}
stage_row mixed "failed: run ctest" 2 2 2
stage_row passing passed 2 0 1
stage_row script "failed: run a failing script" 0 1 0
stage_row empty "failed: it ran no test" 0 0 0
stage_row notests "failed: run ctest" 0 0 0
grep -qx "empty: the stage ran no test" "$dir/err" || fail "the stage without tests did not say so: $(cat "$dir/err")"

# A runner that exits 0 while its report counts a failure, or an error,
# fails its stage, saying so, and the run: each alone, and before a stage
# that passes.
for report in failure error; do
    bash "$dir/run.sh" "$report" passing >"$dir/out" 2>"$dir/err"
    status=$?
    [ "$status" -ne 0 ] || fail "a run whose ctest exited 0 with a $report in its report ended with status 0"
    stage_row "$report" "failed: run ctest" 1 1 0
    stage_row passing passed 2 0 1
    [ "$(tail -n 1 "$dir/out")" = "3 passed, 1 failed, 1 skipped" ] ||
        fail "a run whose ctest exited 0 with a $report in its report: '$(tail -n 1 "$dir/out")'"
    grep -q "ctest ended with status 0, but its report counts 1 failed" "$dir/err" ||
        fail "ctest exiting 0 with a $report in its report was not told: $(cat "$dir/err")"
done

# A failing step shows the end of its output and ends its stage; the log
# keeps the output, and the run takes the step's status.
bash "$dir/run.sh" says passing >"$dir/out" 2>"$dir/err"
status=$?
[ "$status" -eq 3 ] || fail "the run of a step that failed with status 3 ended with $status"
grep -qx "  | the last words" "$dir/err" || fail "the failed step's output was not shown: $(cat "$dir/err")"
grep -qx "the last words" "$dir/build/test.log" || fail "the log lacks the step's output"
! grep -q "never reached" "$dir/out" || fail "a stage went on after its failed step"
stage_row says "failed: say something, then fail" 0 0 0
stage_row passing passed 2 0 1

# An unknown stage is refused, naming the stages.
bash "$dir/run.sh" nosuch >"$dir/out" 2>"$dir/err"
status=$?
[ "$status" -eq 2 ] || fail "an unknown stage ended with status $status"
grep -qx "Unknown stage 'nosuch'; the stages are: mixed passing" "$dir/err" ||
    fail "an unknown stage: $(cat "$dir/err")"

# A run of passing stages alone passes.
bash "$dir/run.sh" passing >"$dir/out" 2>"$dir/err" || fail "a passing run failed: $(cat "$dir/out" "$dir/err")"
[ "$(tail -n 1 "$dir/out")" = "2 passed, 0 failed, 1 skipped" ] ||
    fail "a passing run's last line: '$(tail -n 1 "$dir/out")'"

finish
