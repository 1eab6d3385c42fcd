#!/usr/bin/env bash
# scripts/install-deps test, run twice on a machine that has the test set: the second run must
# install nothing, print nothing and leave the package database as it was, and nginx must not be
# enabled at boot. Skipped (77) where the set is not complete (a machine set up some other way,
# where the first run would have to install packages) or where changing the system's services
# would need a password.
set -uo pipefail
script=${1:?usage: install_deps_twice_test.sh PATH/TO/install-deps}

if ! missing=$("$script" --missing test); then
  echo "skipped: the test set is not installed here (missing: $(echo $missing)); run scripts/install-deps test"
  exit 77
fi
if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
  echo "skipped: not root, and sudo asks for a password"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LK_INSTALL_LOG="$work/install.log"

if ! "$script" test >"$work/first.out" 2>&1; then
  echo "FAIL: the first run failed:"; cat "$work/first.out"; exit 1
fi
status_before=$(md5sum /var/lib/dpkg/status)
"$script" test >"$work/second.out" 2>&1
rc=$?
status_after=$(md5sum /var/lib/dpkg/status)

fail=0
if [ $rc -ne 0 ]; then echo "FAIL: the second run exited $rc"; fail=1; fi
if [ -s "$work/second.out" ]; then
  echo "FAIL: the second run printed:"; cat "$work/second.out"; fail=1
fi
if [ "$status_before" != "$status_after" ]; then
  echo "FAIL: the second run changed the package database"; fail=1
fi
if command -v systemctl >/dev/null && [ "$(systemctl is-enabled nginx 2>/dev/null)" = enabled ]; then
  echo "FAIL: nginx is enabled at boot after install-deps"; fail=1
fi
if compgen -G '/etc/rc[2-5].d/S*nginx' >/dev/null; then
  echo "FAIL: nginx starts at boot (SysV links $(echo /etc/rc[2-5].d/S*nginx))"; fail=1
fi
[ $fail -eq 0 ] && echo "ok: the second run installed nothing and printed nothing"
exit $fail
