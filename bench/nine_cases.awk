# The nine solving cases of the link equation in awk's double arithmetic, for comparison with
# `emecalc --solve`: the last negative value of a line is the unknown, and the line is printed
# with the solved value in its place (%.7g). Run with -F, over lines of nine values.
#
#   S/N = P - V2 + V3 - V4 + V5 - N       (decibels; P = 10 log10(V1))
#   N   = 10 log10(k Ts V8),  Ts = 60 + 290 (L - 1) + L Tr,  L = 10^(V6/10)
#   Tr  = 290 (10^(V7/10) - 1)
function db(x) { return 10 * log(x) / log(10) }
function ratio(x) { return exp(log(10) * x / 10) }
BEGIN { OFS = "," }
{
  u = 0
  for (i = 1; i <= 9; i++) if ($i < 0) u = i
  k = 1.38e-23
  L = ratio($6)
  if (u == 9 || u == 5 || u == 4 || u == 3 || u == 2 || u == 8) P = db($1)
  if (u != 7 && u != 6) {
    Tr = 290 * ratio($7) - 290
    Ts = L * 290 - 230 + L * Tr
  }
  if (u == 8 || u == 7 || u == 6) N = P - $2 + $3 - $4 + $5 - $9
  else if (u != 0) N = db(Ts * $8 * k)
  if (u == 7 || u == 6) { P = db($1); N = P - $2 + $3 - $4 + $5 - $9; Ts = ratio(N) / (k * $8) }
  if (u == 9) v = P - $2 + $3 - $4 + $5 - N
  else if (u == 8) v = ratio(N) / (Ts * k)
  else if (u == 7) { Tr = ((Ts - 60) - (L * 290 - 290)) / L; v = db(Tr / 290 + 1) }
  else if (u == 6) { Tr = 290 * ratio($7) - 290; v = db((Ts + 230) / (Tr + 290)) }
  else if (u == 5) v = N + $9 + $2 - $3 + $4 - P
  else if (u == 4) v = P - $2 + $3 - $9 + $5 - N
  else if (u == 3) v = $9 - P + $2 + $4 - $5 + N
  else if (u == 2) v = P - $9 + $3 - $4 + $5 - N
  else if (u == 1) v = ratio($2 - $3 + $4 - $5 + N + $9)
  if (u != 0) $u = sprintf("%.7g", v)
  print
}
