# Reference values for the multisample and paired tests.
#
# Run from this folder:  Rscript multisample_reference.R > multisample_reference.txt
# (R 4.2.2, base R and package `circular` 0.4.95 from Debian `r-cran-circular`.)
# Angles are degrees in [0, 360); every value is printed to 15 significant
# digits.
#
# Data sets:
#   - fisherB10 (three samples of 11, 32 and 18 angles, with ties between
#     and within the samples), reduced modulo 360 as the program stores it.
#   - two random von Mises samples "a" (20 angles) and "b" (25 angles),
#     set.seed(20261216), rounded to 0.001 degrees and printed whole; no two
#     angles are equal, so the tests that assume no ties apply.
#
# Tests:
#   - watson.williams.test with kappa.all, the concentration it took from the
#     pooled mean resultant length (A1inv of sum(R_i)/N), so that the test can
#     take its factor 1 + 3/(8 kappa) out and put the program's own in.
#   - Mardia-Watson-Wheeler W: for fisherB10 from its definition with the
#     ranks rank(x, ties.method = "first") of the angles pooled in sample
#     order (tied angles ranked by sample, then case, as the program does);
#     for a and b from watson.wheeler.test, whose two-sample W is the
#     program's W times (N - 1)/N, printed as is.
#   - watson.two.test of a and b (statistic only; its p is a table level).
#   - chisq.test(correct = FALSE) of the counts in classes of 30 degrees
#     (class j holds [30 j, 30 (j + 1))), classes empty in every sample left
#     out (the program's DropZero).
#   - the paired tests of a[1:20] and b[1:20] as directions (unit vectors):
#     Hotelling's paired F and p from anova(lm(cbind(dx, dy) ~ 1),
#     test = "Hotelling-Lawley") on the differences b - a, and Moore's R*
#     with rank(d, ties.method = "first").

suppressMessages(library(circular))
out <- function(...) cat(..., "\n")
f <- function(v) formatC(v, digits = 15, format = "g")

ww <- function(samples) {
  x <- circular(unlist(samples), units = "degrees")
  g <- factor(rep(seq_along(samples), lengths(samples)))
  t <- suppressWarnings(watson.williams.test(x, g))
  kt <- circular:::EqualKappaTestRad(unlist(samples) * pi / 180, g)
  out("watson.williams F", f(t$statistic), "p", f(t$p.value), "kappa.all", f(kt$kappa.all),
      "df", t$parameter)
}
mww.first <- function(samples) {
  x <- unlist(samples); N <- length(x)
  g <- rep(seq_along(samples), lengths(samples))
  s <- rank(x, ties.method = "first") * 2 * pi / N
  C <- tapply(cos(s), g, sum); S <- tapply(sin(s), g, sum)
  W <- 2 * sum((C^2 + S^2) / lengths(samples))
  df <- 2 * (length(samples) - 1)
  out("mww.first W", f(W), "p", f(pchisq(W, df, lower.tail = FALSE)), "df", df)
}
chisq30 <- function(samples) {
  counts <- t(sapply(samples, function(s) tabulate(floor(s / 30) + 1, nbins = 12)))
  counts <- counts[, colSums(counts) > 0, drop = FALSE]
  t <- suppressWarnings(chisq.test(counts, correct = FALSE))
  out("chisq.dropzero X2", f(t$statistic), "p", f(t$p.value), "df", t$parameter)
}

b10 <- lapply(fisherB10, function(s) s %% 360)
out("# fisherB10 modulo 360")
for (i in seq_along(b10)) out("set", i, b10[[i]])
ww(b10)
mww.first(b10)
chisq30(b10)

set.seed(20261216)
a <- round(as.numeric(rvonmises(20, circular(40), 2, control.circular = list(units = "degrees"))) %% 360, 3)
b <- round(as.numeric(rvonmises(25, circular(75), 1.5, control.circular = list(units = "degrees"))) %% 360, 3)
stopifnot(!anyDuplicated(c(a, b)))
out("# random samples a and b")
out("a", f(a))
out("b", f(b))
ww(list(a, b))
mww.first(list(a, b))
t <- watson.wheeler.test(list(circular(a, units = "degrees"), circular(b, units = "degrees")))
out("watson.wheeler W", f(t$statistic), "p", f(t$p.value), "df", t$parameter)
t <- watson.two.test(circular(a, units = "degrees"), circular(b, units = "degrees"))
out("watson.two U2", f(t$statistic))
chisq30(list(a, b))

rad <- pi / 180
dx <- cos(b[1:20] * rad) - cos(a * rad)
dy <- sin(b[1:20] * rad) - sin(a * rad)
h <- anova(lm(cbind(dx, dy) ~ 1), test = "Hotelling-Lawley")
out("paired.hotelling F", f(h[1, "approx F"]), "p", f(h[1, "Pr(>F)"]))
d <- sqrt(dx^2 + dy^2); n <- length(d); r <- rank(d, ties.method = "first")
out("paired.moore R*", f(sqrt((sum(r * dx / d) / n)^2 + (sum(r * dy / d) / n)^2) / sqrt(n)))
