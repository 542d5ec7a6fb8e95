#!/bin/sh
# Installs what building and testing injgen needs on a fresh Debian machine (run as root).
set -e
apt-get update
# time: /usr/bin/time, for the peak memory that bench/run.sh reports.
apt-get install -y --no-install-recommends g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev time
