# Sourced by the package's shell tests: check WHAT EXPECTED ACTUAL counts a mismatch in
# $failures and says what differed.
failures=0
check() {
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: expected '$2', got '$3'"
    failures=$((failures + 1))
  fi
}
