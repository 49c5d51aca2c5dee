# SPDX-License-Identifier: GPL-3.0-or-later
# Spearman's rank correlation of list position with the score in each line's first field,
# the lines in list order; tied scores share their mean rank. 1 when the list rises throughout.
{ s[NR] = $1 }
END {
  n = NR
  for (i = 1; i <= n; i++) {
    below = 0; same = 0
    for (j = 1; j <= n; j++) { if (s[j] < s[i]) below++; if (s[j] == s[i]) same++ }
    r = below + (same + 1) / 2; d += (r - i) ^ 2
  }
  printf "%.2f", 1 - 6 * d / (n * (n * n - 1))
}
