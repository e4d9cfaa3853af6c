# The stages of a planted tree's test run.
[ "$1" = --list ] && printf '%-8s %s\n' quick 'the tests' fuzz 'the fuzz targets'
