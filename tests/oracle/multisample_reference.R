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
#   - Mardia-Watson-Wheeler W from its definition, W = 2 sum_j (C_j^2 +
#     S_j^2)/n_j on the uniform scores 2 pi r/N of the pooled ranks, tied
#     angles given their mean rank: each angle of a tie of t at ranks
#     r+1 .. r+t takes the mean of those t scores, the unit vector at the
#     mean rank (rank(x, ties.method = "average")) shortened by
#     sin(pi t/N)/(t sin(pi/N)), so that the scores still sum to the zero
#     vector (checked both ways below); for untied a and b also from
#     watson.wheeler.test, whose two-sample W is the program's W times
#     (N - 1)/N, printed as is.
#   - watson.two.test of a and b (statistic only; its p is a table level).
#   - Ties and the turn of the circle (the angles reduced modulo 360 first,
#     as the program does): the halves of fisherB7 (cases 1-50 and 51-100,
#     recorded to 10 degrees, tied within and between the halves); fisherB10
#     set 2 against itself; two samples of one angle (all tied); twelve
#     angles with five at 0 against the same with 360 for 0; five at 0
#     against five at 360; two samples holding both 0 and 360. (A 360 without
#     a 0 is always ranked last of the pooled angles, next to the first in
#     the circular order, so it changes no rank statistic; 0 and 360 matter
#     only as a tie.) U2 with ties comes from its definition (the empirical
#     distribution functions at the distinct pooled values, weighted by the
#     number of values there; Watson 1962), because watson.two.test breaks
#     ties by order.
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
mww <- function(samples) {
  x <- unlist(samples); N <- length(x)
  g <- rep(seq_along(samples), lengths(samples))
  s <- rank(x, ties.method = "first") * 2 * pi / N
  # The mean of the scores of each tie, given to every angle of the tie.
  cs <- ave(cos(s), x); sn <- ave(sin(s), x)
  # The same from the mean rank: its unit score, shortened.
  t <- ave(x, x, FUN = length); m <- rank(x, ties.method = "average") * 2 * pi / N
  shrink <- sin(pi * t / N) / (t * sin(pi / N))
  stopifnot(isTRUE(all.equal(cs, shrink * cos(m), tolerance = 1e-13)),
            isTRUE(all.equal(sn, shrink * sin(m), tolerance = 1e-13)),
            abs(sum(cs)) < 1e-10, abs(sum(sn)) < 1e-10)
  C <- tapply(cs, g, sum); S <- tapply(sn, g, sum)
  W <- 2 * sum((C^2 + S^2) / lengths(samples))
  df <- 2 * (length(samples) - 1)
  out("mww W", f(W), "p", f(pchisq(W, df, lower.tail = FALSE)), "df", df, "ties", anyDuplicated(x) > 0)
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
mww(b10)
chisq30(b10)

set.seed(20261216)
a <- round(as.numeric(rvonmises(20, circular(40), 2, control.circular = list(units = "degrees"))) %% 360, 3)
b <- round(as.numeric(rvonmises(25, circular(75), 1.5, control.circular = list(units = "degrees"))) %% 360, 3)
stopifnot(!anyDuplicated(c(a, b)))
out("# random samples a and b")
out("a", f(a))
out("b", f(b))
ww(list(a, b))
mww(list(a, b))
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

u2tied <- function(a, b) {
  n1 <- length(a); n2 <- length(b); N <- n1 + n2
  v <- sort(unique(c(a, b)))
  d <- ecdf(a)(v) - ecdf(b)(v)
  t <- sapply(v, function(z) sum(c(a, b) == z))
  n1 * n2 / N^2 * (sum(t * d^2) - sum(t * d)^2 / N)
}
ties <- function(name, x, y) {
  x <- x %% 360; y <- y %% 360
  out("#", name)
  mww(list(x, y))
  out("u2.ties U2", f(u2tied(x, y)))
}

out("# ties and the turn of the circle")
b7 <- as.numeric(fisherB7) %% 360
ties("fisherB7 cases 1-50 against 51-100", b7[1:50], b7[51:100])
ties("fisherB10 set 2 against itself", b10[[2]], b10[[2]])
ties("twelve at 45 against ten at 45", rep(45, 12), rep(45, 10))
z0 <- c(0, 0, 0, 0, 0, 30, 60, 90, 120, 150, 200, 250)
z360 <- replace(z0, z0 == 0, 360)
out("z0", z0)
out("z360", z360)
ties("z0 against z360", z0, z360)
ww(list(z0, z360 %% 360))
chisq30(list(z0, z360 %% 360))
ties("five at 0 against five at 360", rep(0, 5), rep(360, 5))
x <- c(0, 360, 0, seq(20, 180, 20))
y <- c(360, 360, seq(10, 170, 20), 300)
out("x", x)
out("y", y)
ties("x against y", x, y)
