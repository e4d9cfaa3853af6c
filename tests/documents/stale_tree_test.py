#!/usr/bin/env python3
"""The documents check on the planted stale tree beside this file: it must fail, and name each
fault planted there, one finding a fault, and nothing else.

Usage: stale_tree_test.py CHECK_DOCS
"""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
tree = os.path.join(here, 'stale')
run = subprocess.run([sys.executable, sys.argv[1], tree, os.path.join(tree, 'help.sh')],
                     capture_output=True, text=True)

# Each fault planted in the tree, as the check should name it.
expected = {
    # README.md: a path, a document and an anchor that are not there; no test command, no Moon,
    # no licence.
    'README.md: names src/gone.cpp, which is not in the tree',
    'README.md: links to docs/faq.md, which does not exist',
    'README.md: links to docs/guide.md#no-such-heading, whose anchor is not there',
    'README.md does not give ./scripts/test.sh in its quick start',
    'README.md has no example of --moon',
    'README.md does not name the licence',
    # docs/hacking.md: a folder gone from src/, a row whose "may use" differs from the layout
    # check's, a folder of the layout check without a row, a stage without a line.
    'docs/hacking.md: names src/old/, which is not in the tree',
    'docs/hacking.md has a row for src/old/, which the layout check lacks',
    'docs/hacking.md says src/console/ may use numbers; '
    'scripts/check_layout.sh says numbers runtime',
    'docs/hacking.md has no row for src/runtime/',
    'docs/hacking.md does not describe the stage fuzz',
    # docs/guide.md: --header named in prose but in no example; no example of the Moon.
    'docs/guide.md has no example of --header of --help',
    'docs/guide.md has no example of --moon of --help',
    'docs/guide.md has no example of --locator of --help',
    # The man page: --locator only in an example of --solve, no example of --moon at all.
    'the man page does not show --moon of --help',
} | {f'the man page has no example of --moon with {option}'
     for option in ('--locator', '--position', '--dx', '--frequency', '--at', '--from', '--to',
                    '--step', '--windows', '--min-elevation')}

found = set(line for line in run.stderr.split('\n') if line)
status = 0
if run.returncode != 1:
    print(f'the check ended with status {run.returncode}, not 1', file=sys.stderr)
    status = 1
for missed in sorted(expected - found):
    print(f'not found: {missed}', file=sys.stderr)
    status = 1
for extra in sorted(found - expected):
    print(f'found but not planted: {extra}', file=sys.stderr)
    status = 1
sys.exit(status)
