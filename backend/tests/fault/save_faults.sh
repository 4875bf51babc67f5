#!/usr/bin/env bash
# Fault tests of the crash-safe save, run as root on the real file system:
#   kill       SIGKILL at each system call of a save (strace --inject)
#   full_disk  a small tmpfs (256 KiB) that fills up part-way through the write
#   io_error   EIO injected into each system call of a save
#   read_only  a read-only bind mount, an immutable file, no permission
# After each run the target must hold exactly the old or the new bytes.
# Usage: save_faults.sh <fault> <save_probe>   (exit 77: skipped)
set -uo pipefail

fault=$1
probe=$2
skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root"
command -v strace >/dev/null || skip "needs strace"

# Mounts stay private to this test.
if [ "$fault" = full_disk ] || [ "$fault" = read_only ]; then
  if [ -z "${MIRVANE_IN_NAMESPACE:-}" ]; then
    command -v unshare >/dev/null || skip "needs unshare"
    MIRVANE_IN_NAMESPACE=1 exec unshare -m --propagation private bash "$0" "$@"
  fi
fi

work=$(mktemp -d /tmp/mirvane-fault.XXXXXX)
chmod 755 "$work"
cleanup() {
  chattr -i "$work"/*/* 2>/dev/null
  umount "$work"/* 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# LeakSanitizer cannot work under ptrace; a sanitizer build still runs here.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

failures=0
checks=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { checks=$((checks + 1)); }

# Contents: the old text is short, the new one needs many blocks.
printf 'old memo text\n' >"$work/old"
head -c 60000 /dev/urandom | base64 -w 76 >"$work/new"

# glibc may reach a rename and an access check by either of their calls.
renames=rename,renameat,renameat2
access_checks=access,faccessat,faccessat2

answer=""
status=0
run() {  # run <strace options...> -- ; saves into $folder
  answer=$(strace -f -o /dev/null -P "$folder" -P "$target" -P "$temp" "$@" \
    "$probe" memo "$folder" "$work/new" 2>/dev/null)
  status=$?
}
reset_target() {
  rm -f "$temp"
  cp "$work/old" "$target"
  chmod 640 "$target"
}
target_is() { cmp -s "$target" "$work/$1"; }
no_temporary() { [ ! -e "$temp" ]; }
use_folder() {
  folder=$1
  target=$folder/2024-05-01.txt
  temp=$("$probe" temp "$target")
}

case "$fault" in
kill)
  mkdir "$work/memo"
  use_folder "$work/memo"
  for call in newfstatat $access_checks openat fchown fchmod write fsync close $renames; do
    killed=0
    for n in $(seq 1 20); do
      reset_target
      run --inject="$call:signal=SIGKILL:when=$n"
      if [ "$status" -eq 0 ]; then
        [ "$answer" = null ] || fail "$call #$n: answer $answer"
        target_is new || fail "$call #$n: finished but the target is not the new text"
        break
      fi
      # strace passes the kill on: 128 + SIGKILL.
      [ "$status" -eq 137 ] || { fail "$call #$n: exit status $status, answer $answer"; break; }
      killed=$((killed + 1))
      if target_is old || target_is new; then pass; else fail "$call #$n: target is neither old nor new"; fi
      [ "$(stat -c %a "$target")" = 640 ] || fail "$call #$n: permission bits changed"
    done
    [ "$killed" -gt 0 ] || fail "$call: the save made no such call"
    echo "$call: killed at each of $killed calls"
  done
  # A leftover temporary file of a killed save is reused by the next one.
  reset_target
  run --inject="$renames:signal=SIGKILL:when=1"
  [ -e "$temp" ] || fail "kill before rename left no temporary file"
  run
  { [ "$status" -eq 0 ] && target_is new && no_temporary; } && pass || fail "save after a crash"

  # The settings file takes the same road.
  export XDG_CONFIG_HOME=$work/config
  settings=$XDG_CONFIG_HOME/com.mirvane.app/settings.json
  "$probe" settings "$work/old" >/dev/null || fail "first settings save"
  cp "$settings" "$work/settings-old"
  XDG_CONFIG_HOME=$work/reference "$probe" settings "$work/new" >/dev/null
  cp "$work/reference/com.mirvane.app/settings.json" "$work/settings-new"
  settings_temp=$("$probe" temp "$settings")
  for call in openat write fsync $renames; do
    for n in 1 2; do
      cp "$work/settings-old" "$settings"
      ignored=$(strace -f -o /dev/null -P "$settings" -P "$settings_temp" -P "$(dirname "$settings")" \
        --inject="$call:signal=SIGKILL:when=$n" "$probe" settings "$work/new" 2>/dev/null)
      if cmp -s "$settings" "$work/settings-old" || cmp -s "$settings" "$work/settings-new"; then pass
      else fail "settings $call #$n: neither old nor new"; fi
    done
  done
  ;;

full_disk)
  mkdir "$work/small"
  mount -t tmpfs -o size=256k tmpfs "$work/small" || skip "cannot mount tmpfs"
  use_folder "$work/small"
  reset_target
  # Fill the disk, then free two pages so that the write is cut short.
  i=0
  while dd if=/dev/zero of="$work/small/fill$i" bs=4096 count=1 status=none 2>/dev/null; do i=$((i + 1)); done
  rm -f "$work/small/fill$i" "$work/small/fill0" "$work/small/fill1"
  run -e trace=write -o "$work/trace"
  # The write is cut short, retried, and then fails for want of room.
  grep -qE 'write\(.*, ([0-9]+)\) = [0-9]+$' "$work/trace" && grep -q 'ENOSPC' "$work/trace" && pass \
    || fail "full disk: no short write before ENOSPC"
  [ "$status" -eq 1 ] || fail "full disk: status $status, answer $answer"
  [ "$answer" = '"No space left on device (os error 28)"' ] || fail "full disk: answer $answer"
  target_is old && pass || fail "full disk: target changed"
  no_temporary && pass || fail "full disk: temporary file left"
  # With room again the same save goes through and keeps the mode.
  rm -f "$work"/small/fill*
  run
  { [ "$status" -eq 0 ] && target_is new && [ "$(stat -c %a "$target")" = 640 ]; } && pass || fail "save with room"
  ;;

io_error)
  mkdir "$work/memo"
  use_folder "$work/memo"
  # Before the rename every failure leaves the old text and no temporary file.
  for call in $access_checks openat fchown fchmod write fsync close $renames; do
    reset_target
    run --inject="$call:error=EIO:when=1"
    [ "$status" -eq 1 ] && [ "$answer" = '"Input/output error (os error 5)"' ] || fail "$call: status $status, answer $answer"
    target_is old && pass || fail "$call: target changed"
    no_temporary && pass || fail "$call: temporary file left"
  done
  # A failed flush of the folder after the rename is still reported.
  reset_target
  run --inject="fsync:error=EIO:when=2"
  [ "$status" -eq 1 ] && [ "$answer" = '"Input/output error (os error 5)"' ] || fail "folder fsync: answer $answer"
  target_is new && pass || fail "folder fsync: target is not the new text"
  ;;

read_only)
  mkdir "$work/ro" "$work/immutable" "$work/locked"
  use_folder "$work/ro"
  reset_target
  mount --bind "$work/ro" "$work/ro" && mount -o remount,bind,ro "$work/ro" || skip "cannot bind-mount read-only"
  run
  [ "$answer" = '"Read-only file system (os error 30)"' ] || fail "read-only: answer $answer"
  target_is old && pass || fail "read-only: target changed"

  use_folder "$work/immutable"
  reset_target
  if chattr +i "$target" 2>/dev/null; then
    run
    [ "$answer" = '"Operation not permitted (os error 1)"' ] || fail "immutable: answer $answer"
    target_is old && pass || fail "immutable: target changed"
    no_temporary && pass || fail "immutable: temporary file left"
    chattr -i "$target"
  else
    echo "chattr +i not supported here; immutable case left out"
  fi

  if command -v setpriv >/dev/null; then
    use_folder "$work/locked"
    reset_target
    chmod 644 "$target" "$work/new"
    answer=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$probe" memo "$folder" "$work/new")
    [ "$answer" = '"Permission denied (os error 13)"' ] || fail "no permission: answer $answer"
    target_is old && pass || fail "no permission: target changed"
  fi
  ;;
*)
  echo "unknown fault $fault"; exit 2 ;;
esac

echo "$fault: $checks checks passed, $failures failed"
[ "$failures" -eq 0 ]
