# Reference values for the circular-circular correlation rho_T with its
# jackknife and for the circular-linear correlation R with its F test.
# Run: Rscript correlation_reference.R > correlation_reference.txt
# rho_T is computed from its pairwise definition (Fisher and Lee 1983;
# Fisher 1993, eq. 6.36),
#   sum_{i<j} sin(x_i - x_j) sin(y_i - y_j) /
#     sqrt(sum_{i<j} sin^2(x_i - x_j) * sum_{i<j} sin^2(y_i - y_j)),
# which is independent of the closed form in sums that the program uses.
# The circular-linear R and F come from summary(lm(x ~ cos(t) + sin(t)))
# (Mardia 1976; Fisher 1993, section 6.2.3).
suppressMessages(library(circular))
options(digits = 15)

rhoT <- function(x, y) {
  x <- x * pi / 180; y <- y * pi / 180
  dx <- outer(x, x, "-"); dy <- outer(y, y, "-")
  up <- upper.tri(dx)
  sum(sin(dx[up]) * sin(dy[up])) / sqrt(sum(sin(dx[up])^2) * sum(sin(dy[up])^2))
}

jackknife <- function(x, y) {
  n <- length(x)
  r <- rhoT(x, y)
  loo <- sapply(seq_len(n), function(s) rhoT(x[-s], y[-s]))
  rbar <- mean(loo)
  se <- sqrt((n - 1) / n * sum((loo - rbar)^2))
  J <- n * r - (n - 1) * rbar
  c(r = r, rbar = rbar, J = J, se = se, low = J - 1.96 * se, high = J + 1.96 * se)
}

cat("# R", R.version$major, ".", R.version$minor, ", circular ",
    as.character(packageVersion("circular")), "\n", sep = "")

# Set A: 20 pairs, y about x + 40 with von Mises noise (kappa 4), whole degrees.
set.seed(20261216)
xa <- round(as.numeric(rvonmises(20, circular(0), 0.5)) * 180 / pi) %% 360
ya <- round(xa + 40 + as.numeric(rvonmises(20, circular(0), 4)) * 180 / pi) %% 360
# Set B: 25 independent pairs, whole degrees.
xb <- round(runif(25, 0, 360)) %% 360
yb <- round(runif(25, 0, 360)) %% 360
for (s in list(list("A", xa, ya), list("B", xb, yb))) {
  cat("\n## set", s[[1]], "\n")
  cat("x <- c(", paste(s[[2]], collapse = ", "), ")\n", sep = "")
  cat("y <- c(", paste(s[[3]], collapse = ", "), ")\n", sep = "")
  print(jackknife(s[[2]], s[[3]]), digits = 15)
}

for (d in c("fisherB18", "fisherB20")) {
  data(list = d)
  D <- get(d)
  t <- D$theta * pi / 180
  s <- summary(lm(D$x ~ cos(t) + sin(t)))
  cat("\n##", d, ": theta against x, n =", nrow(D), "\n")
  cat("R =", format(sqrt(s$r.squared), digits = 15), "\n")
  cat("F =", format(unname(s$fstatistic["value"]), digits = 15),
      "df =", s$fstatistic["numdf"], s$fstatistic["dendf"], "\n")
  cat("p =", format(pf(s$fstatistic["value"], 2, nrow(D) - 3, lower.tail = FALSE), digits = 15), "\n")
}

cat("\n## Pearson\n")
cat("cor(1:6, c(2.1, 3.9, 6.2, 7.8, 10.1, 12.2)) =",
    format(cor(1:6, c(2.1, 3.9, 6.2, 7.8, 10.1, 12.2)), digits = 15), "\n")
