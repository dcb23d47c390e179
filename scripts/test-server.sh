#!/usr/bin/env bash
# The database server of a test run (the CTest fixture "db").
#   test-server.sh start DIR   without DURUZI_TEST_HOST: starts a throwaway private server in DIR
#                              (mariadb-server.sh --fast); with it: checks that the server named by
#                              DURUZI_TEST_HOST, DURUZI_TEST_PORT (3306), DURUZI_TEST_USER (duruzi)
#                              and DURUZI_TEST_PASSWORD (duruzi) answers
#   test-server.sh stop DIR    stops and removes the throwaway server (nothing for a named one)
# The tests create and drop databases named talven_t<N> and bd_2100_2101 to bd_9995_9996 (each
# test those of the slot it claims on the server, tests/support/DbTest.h): point them at a server
# kept for tests.
set -euo pipefail

cmd=${1:-}; dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${DURUZI_TEST_HOST:-}" ]; then
  case "$cmd" in
  # The server is the run's (CTest's, which runs this script): stopped and removed once the run
  # has ended, whatever ended it, even when the fixture's stop never comes.
  start) DURUZI_SERVERS_OWNER=${DURUZI_SERVERS_OWNER:-$PPID} exec bash "$here/mariadb-server.sh" start "$dir" --fast ;;
  stop) exec bash "$here/mariadb-server.sh" stop "$dir" --remove ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
  esac
fi

case "$cmd" in
start)
  client=$(command -v mariadb || command -v mysql || true)
  if [ -n "$client" ]; then
    MYSQL_PWD=${DURUZI_TEST_PASSWORD:-duruzi} "$client" --no-defaults --protocol=TCP \
      --host="$DURUZI_TEST_HOST" --port="${DURUZI_TEST_PORT:-3306}" --user="${DURUZI_TEST_USER:-duruzi}" \
      -e "SELECT 1" >/dev/null \
      || { echo "Le serveur de test $DURUZI_TEST_HOST:${DURUZI_TEST_PORT:-3306} ne répond pas." >&2; exit 1; }
  fi
  ;;
stop) ;;
*) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
