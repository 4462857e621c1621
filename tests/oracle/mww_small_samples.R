# Reference values for the Mardia-Watson-Wheeler test of two samples of which
# one has fewer than 10 angles, where the chi-squared approximation of W does
# not hold and the p-value comes from W's exact distribution.
#
# Run from this folder:  Rscript mww_small_samples.R > mww_small_samples.txt
# (base R and package `circular` from Debian `r-cran-circular`; the versions are
# printed on the first line.)
#
# Samples: the angles Dir and Dir2 of the analysis command tests
# (tests/shell/DispatchCommandsTest.cpp, tests/oracle/dispatch_subgroups.R),
# each split by the subgroup Site (x, y, cases without a site); every pair of
# the six samples; then two tied samples, and Zar's eight angles (Zar 2010,
# Example 26.5) against the second sample of the table-page tests
# (tests/oracle/table_pages_reference.R).
#
# For each pair:
#   - watson.wheeler.test (circular), whose two-sample W is
#     2 (N - 1)(C1^2 + S1^2)/(n1 n2), printed as is, and the program's
#     W = 2 sum_j (C_j^2 + S_j^2)/n_j = R's W times N/(N - 1);
#   - for tied samples W from its definition, tied angles taking the mean of
#     their tie's uniform scores (as multisample_reference.R);
#   - the exact p: under equal distributions every choice of n1 of the N
#     pooled scores for the first sample is equally likely (the ties kept
#     where they are), so p is the share of the choose(N, n1) choices, all
#     enumerated by combn, whose W reaches the observed W (1e-9 relative
#     allowance for rounding, which ties of equal W by symmetry need).
suppressMessages(library(circular))
cat(sprintf("# R %s, circular %s\n", paste(R.version$major, R.version$minor, sep = "."),
            packageVersion("circular")))
f <- function(v) formatC(v, digits = 15, format = "g")

# The uniform scores of the pooled angles, each tie sharing the mean of its scores.
scores <- function(x) {
  N <- length(x)
  s <- rank(x, ties.method = "first") * 2 * pi / N
  cbind(ave(cos(s), x), ave(sin(s), x))
}
w_of <- function(sc, first, n1, n2) {
  C1 <- sum(sc[first, 1]); S1 <- sum(sc[first, 2])
  # The scores sum to the zero vector, so C2 = -C1 and S2 = -S1.
  2 * (C1^2 + S1^2) * (1 / n1 + 1 / n2)
}
mww_exact <- function(name, a, b) {
  x <- c(a, b) %% 360
  n1 <- length(a); n2 <- length(b); N <- n1 + n2
  sc <- scores(x)
  w <- w_of(sc, seq_len(n1), n1, n2)
  all <- combn(N, n1, function(idx) w_of(sc, idx, n1, n2))
  p <- mean(all >= w * (1 - 1e-9))
  line <- sprintf("%s n1=%d n2=%d W=%s exact_p=%s splits=%d", name, n1, n2, f(w), f(p), length(all))
  if (!anyDuplicated(x)) {
    t <- suppressWarnings(watson.wheeler.test(list(circular(a, units = "degrees"),
                                                   circular(b, units = "degrees"))))
    line <- sprintf("%s watson.wheeler_W=%s times_N_over_N-1=%s chisq_p=%s", line,
                    f(t$statistic), f(t$statistic * N / (N - 1)), f(t$p.value))
  } else {
    line <- paste(line, "ties")
  }
  cat(line, "\n")
}

dir <- c(10, 20, 30, 350, 40, 5, 15, 60, 25, 45, 355, 35)
dir2 <- c(200, 210, 190, 170, 220, 185, 195, 240, 230, 205, 175, 215)
site <- c("x", "x", "y", "y", "x", NA, NA, "y", "x", "y", NA, "y")
pick <- function(v, s) if (is.na(s)) v[is.na(site)] else v[site %in% s]
samples <- list()
for (v in c("Dir", "Dir2")) for (s in c("x", "y", NA)) {
  samples[[paste0(v, "-", ifelse(is.na(s), "No group", s))]] <- pick(if (v == "Dir") dir else dir2, s)
}
nm <- names(samples)
for (i in seq_along(nm)) for (j in seq_along(nm)) if (i < j)
  mww_exact(paste(nm[i], "&", nm[j]), samples[[i]], samples[[j]])

# Ties within and between the samples.
mww_exact("tied", c(10, 20, 20, 30, 80), c(20, 40, 50, 50, 60, 90, 100))
mww_exact("Zar & Second", c(45, 55, 81, 96, 110, 117, 132, 154), c(120, 135, 148, 162, 170, 182, 195, 210))
