# The planted tree's layout table.
declare -A may_use=(
  [numbers]=""
  [console]="numbers runtime"
  [runtime]=""
)
