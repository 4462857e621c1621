# Reference values for the second-order analyses of sets of vectors.
#
# Run from this folder:  Rscript second_order_reference.R > second_order_reference.txt
# (R 4.2.2, base R and package `circular` 0.4.95 from Debian `r-cran-circular`
# for the data sets and watson.two.test.)
#
# Each vector is a direction theta in degrees and a length l; its components
# are x = l cos theta, y = l sin theta.
#
# First, named fixtures (printed to 12 significant digits):
#   - fisherB18 (wind direction, ozone concentration; 19 vectors) and
#     fisherB20 (direction, distance of blue periwinkles; 31 vectors) as
#     one-sample sets: grand mean direction and length, Hotelling's F and p
#     from anova(lm(cbind(x, y) ~ 1), test = "Hotelling-Lawley") (the
#     intercept row), Moore's R* computed directly with
#     rank(l, ties.method = "first") (ties ranked in case order).
#   - fisherB18 against fisherB20: Hotelling's two-sample F and p from
#     anova(lm(cbind(x, y) ~ g), test = "Hotelling-Lawley") (the g row);
#     Watson's two-sample U2 of the directions of the vectors about the
#     grand mean of both sets. fisherB20 repeats case 6 as case 12, which
#     ties two centred directions: with both sets whole, U2 is computed from
#     its definition with ties (the empirical distribution functions at the
#     distinct pooled values, weighted by the number of values there); with
#     case 12 of fisherB20 left out the directions are untied and U2 comes
#     from watson.two.test, which assumes no ties.
#   - fisherB18 paired with the first 19 vectors of fisherB20: Hotelling's
#     paired F and p from anova(lm(cbind(dx, dy) ~ 1), test = "Hotelling-Lawley")
#     on the differences (second minus first), Moore's paired R*; the same
#     for the directions alone (unit vectors).
#
# Then, confidence limits: 20 random sets (set.seed(20261216)), each
# printed as "set <id> <n>", its vectors "v <theta> <l>" (theta and l written
# with 17 significant digits, so that the program reads the same doubles),
# and "limits <level> <low> <high>" for the levels 0.95 and 0.99 (NA when
# the ellipse holds the origin). The limits are the exact tangent directions
# from the origin to the Hotelling confidence ellipse
#   n (mu - m)' S^-1 (mu - m) <= 2 (n - 1)/(n - 2) qf(level, 2, n - 2),
# found without the closed form: the boundary point at parameter t is
# m + sqrt(c / n) t(chol(S)) (cos t, sin t), its angle about the mean
# direction is maximised and minimised by optimize() from the best of 7200
# grid points. "low" is the clockwise one (the smaller angle about the mean).
# The sets include wide intervals (mean vectors near the origin) and
# lopsided ones (long, thin ellipses at an angle), where a limit lies more
# than 90 degrees from the mean.

suppressMessages(library(circular))
options(digits = 12)

comp <- function(theta, l) cbind(x = l * cos(theta * pi / 180), y = l * sin(theta * pi / 180))
deg <- function(y, x) { a <- atan2(y, x) * 180 / pi; ifelse(a < 0, a + 360, a) }
moore <- function(l, ux, uy) {
  n <- length(l); r <- rank(l, ties.method = "first")
  sqrt((sum(r * ux) / n)^2 + (sum(r * uy) / n)^2) / sqrt(n)
}
hl <- function(fit, row) {
  a <- anova(fit, test = "Hotelling-Lawley")
  c(F = a[row, "approx F"], p = a[row, "Pr(>F)"])
}
out <- function(...) cat(..., "\n")

data(fisherB18); data(fisherB20)
sets <- list(fisherB18 = fisherB18, fisherB20 = fisherB20)
for (name in names(sets)) {
  d <- sets[[name]]; v <- comp(d$theta, d$x); x <- v[, 1]; y <- v[, 2]
  h <- hl(lm(cbind(x, y) ~ 1), "(Intercept)")
  out(name, "n", nrow(v))
  out(name, "mean", format(deg(mean(y), mean(x)), digits = 12), "R", format(sqrt(mean(x)^2 + mean(y)^2), digits = 12))
  out(name, "hotelling F", format(h["F"], digits = 12), "p", format(h["p"], digits = 12))
  out(name, "moore R*", format(moore(d$x, cos(d$theta * pi / 180), sin(d$theta * pi / 180)), digits = 12))
}

v1 <- comp(fisherB18$theta, fisherB18$x); v2 <- comp(fisherB20$theta, fisherB20$x)
x <- c(v1[, 1], v2[, 1]); y <- c(v1[, 2], v2[, 2])
g <- factor(rep(1:2, c(nrow(v1), nrow(v2))))
h <- hl(lm(cbind(x, y) ~ g), "g")
out("two-sample hotelling F", format(h["F"], digits = 12), "p", format(h["p"], digits = 12))
u2tied <- function(a, b) {
  n1 <- length(a); n2 <- length(b); N <- n1 + n2
  v <- sort(unique(c(a, b)))
  d <- ecdf(a)(v) - ecdf(b)(v)
  t <- sapply(v, function(z) sum(c(a, b) == z))
  n1 * n2 / N^2 * (sum(t * d^2) - sum(t * d)^2 / N)
}
centred <- function(x, y) { a <- atan2(y - mean(y), x - mean(x)); a %% (2 * pi) }
a <- centred(x, y)
out("two-sample U2 with ties", format(u2tied(a[g == 1], a[g == 2]), digits = 12))
keep <- -(nrow(v1) + 12)
a <- centred(x[keep], y[keep]); gk <- g[keep]
stopifnot(!anyDuplicated(a))
u2 <- watson.two.test(circular(a[gk == 1]), circular(a[gk == 2]))$statistic
out("two-sample watson U2 without fisherB20 case 12", format(u2, digits = 12))

p2 <- v2[seq_len(nrow(v1)), ]
dx <- p2[, 1] - v1[, 1]; dy <- p2[, 2] - v1[, 2]
h <- hl(lm(cbind(dx, dy) ~ 1), "(Intercept)")
out("paired hotelling F", format(h["F"], digits = 12), "p", format(h["p"], digits = 12))
dl <- sqrt(dx^2 + dy^2)
out("paired moore R*", format(moore(dl, dx / dl, dy / dl), digits = 12))
# The same pairs as unit vectors (directions alone).
u1 <- comp(fisherB18$theta, 1); u2 <- comp(fisherB20$theta[seq_len(nrow(v1))], 1)
dx <- u2[, 1] - u1[, 1]; dy <- u2[, 2] - u1[, 2]
h <- hl(lm(cbind(dx, dy) ~ 1), "(Intercept)")
out("paired unit hotelling F", format(h["F"], digits = 12), "p", format(h["p"], digits = 12))
dl <- sqrt(dx^2 + dy^2)
out("paired unit moore R*", format(moore(dl, dx / dl, dy / dl), digits = 12))

# The tangent directions of the confidence ellipse.
tangents <- function(v, level) {
  n <- nrow(v); m <- colMeans(v); S <- cov(v)
  c <- 2 * (n - 1) / (n - 2) * qf(level, 2, n - 2)
  if (n * drop(t(m) %*% solve(S) %*% m) <= c) return(c(NA, NA))
  L <- t(chol(S)) * sqrt(c / n)
  mu <- atan2(m[2], m[1])
  rel <- function(t) {
    p <- m + L %*% c(cos(t), sin(t))
    a <- atan2(p[2], p[1]) - mu
    atan2(sin(a), cos(a))
  }
  grid <- seq(0, 2 * pi, length.out = 7201)[-7201]
  r <- sapply(grid, rel)
  best <- function(i, sign) {
    o <- optimize(function(t) sign * rel(t), c(grid[i] - 2 * pi / 7200, grid[i] + 2 * pi / 7200), tol = 1e-14)
    o$objective * sign
  }
  lo <- best(which.min(r), 1); hi <- best(which.max(r), -1)
  d <- mu * 180 / pi
  c((d + lo * 180 / pi) %% 360, (d + hi * 180 / pi) %% 360)
}

set.seed(20261216)
id <- 0
for (k in 1:20) {
  n <- c(4, 5, 6, 8, 10, 15, 25)[(k - 1) %% 7 + 1]
  kind <- (k - 1) %% 4
  centre <- runif(2, -1, 1) * c(1, 3, 0.4, 2)[kind + 1]
  # kind 0: round clouds, 1: far from the origin (narrow), 2: near the
  # origin (wide), 3: long, thin clouds at an angle (lopsided).
  z <- matrix(rnorm(2 * n), n)
  if (kind == 3) {
    phi <- runif(1, 0, pi); s <- c(1.5, 0.08)
    z <- z %*% diag(s) %*% rbind(c(cos(phi), sin(phi)), c(-sin(phi), cos(phi)))
  } else z <- z * c(0.5, 0.5, 0.3, 0)[kind + 1]
  v <- sweep(z, 2, centre, "+")
  theta <- deg(v[, 2], v[, 1]); l <- sqrt(rowSums(v^2))
  v <- comp(theta, l)
  id <- id + 1
  out("set", id, n)
  for (i in seq_len(n)) out("v", format(theta[i], digits = 17), format(l[i], digits = 17))
  for (level in c(0.95, 0.99)) {
    t <- tangents(v, level)
    out("limits", level, format(t[1], digits = 12), format(t[2], digits = 12))
  }
}
