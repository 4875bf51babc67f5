#!/usr/bin/env bash
# Runs the program (under the emulator, when one is given) and passes when it
# fails with the expected text on its standard error stream.
# Usage: expect_fatal.sh TEXT [EMULATOR] PROGRAM
text=$1
shift
error=$("$@" 2>&1 >/dev/null)
code=$?
printf '%s\n' "$error"
echo "exit code $code"
[ "$code" -ne 0 ] && [[ $error == *"$text"* ]]
