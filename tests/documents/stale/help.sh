#!/bin/sh
# The --help of the planted tree's program: two options of the command line and one of the Moon.
echo 'Usage: emecalc --solve [--format=FORMAT] [--header] V1 ... V9'
echo '       emecalc --moon --locator LOC'
