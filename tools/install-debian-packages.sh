#!/bin/sh
# Installs what building and testing injgen needs on a fresh Debian machine (run as root).
set -e
apt-get update
# time: /usr/bin/time, for the peak memory that bench/run.sh reports.
# groff-base: groff, with which the tests render the manual pages and check them for warnings.
apt-get install -y --no-install-recommends g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev time groff-base
