# Reference values for Rayleigh's probability of uniformity: R's
# `rayleigh.test` where Greenwood and Durand's series holds, and for samples
# too concentrated for it, the exact tail probability and a simulation.
#
# Run from this folder:  Rscript rayleigh_reference.R > rayleigh_reference.txt
#
# rayleigh.test takes the series p = e^-Z [1 + (2Z - Z^2)/4n - (24Z - 132Z^2 +
# 76Z^3 - 9Z^4)/288n^2] below n = 50 and clamps it into [0, 1]; for
# concentrated small samples the series turns negative and R reports 0.
#
# The exact probability that n independent uniform unit vectors have a
# resultant longer than r is 1 - r * integral_0^Inf J1(r t) J0(t)^n dt
# (Kluyver 1906), integrated here by 30-point Gauss-Legendre rules on steps of
# 0.25 up to t = 3000 (the integrand decays as t^-(n+1)/2); it agrees with the
# simulation below to its sampling error.

suppressMessages(library(circular))
options(digits = 15)

deg <- function(v) circular(v, units = "degrees", template = "none")
show <- function(name, value) cat(sprintf("%s = %.15g\n", name, value))

gauss_legendre <- function(m) {
  b <- (1:(m - 1)) / sqrt(4 * (1:(m - 1))^2 - 1)
  J <- matrix(0, m, m)
  J[cbind(1:(m - 1), 2:m)] <- b
  J[cbind(2:m, 1:(m - 1))] <- b
  e <- eigen(J, symmetric = TRUE)
  list(x = e$values, w = 2 * e$vectors[1, ]^2)
}
GL <- gauss_legendre(30)

# P(Rbar >= rbar) for n uniform angles (Kluyver 1906).
exact_tail <- function(n, rbar, limit = 3000, h = 0.25) {
  r <- n * rbar
  a <- seq(0, limit - h, by = h)
  t <- as.vector(outer(GL$x * h / 2, a + h / 2, "+"))
  w <- rep(GL$w * h / 2, length(a))
  1 - sum(w * r * besselJ(r * t, 1) * besselJ(t, 0)^n)
}

# Zar 2010, eq. 27.4.
zar_approximation <- function(n, rbar) {
  R <- n * rbar
  exp(sqrt(1 + 4 * n + 4 * (n^2 - R^2)) - (1 + 2 * n))
}

cat("# Samples where the series holds: rayleigh.test\n")
held <- list("six angles 0 10 20 30 40 100" = c(0, 10, 20, 30, 40, 100),
             "six angles 0 15 30 45 60 90" = c(0, 15, 30, 45, 60, 90),
             "ten angles 0 5 10 20 30 40 60 80 100 120" = c(0, 5, 10, 20, 30, 40, 60, 80, 100, 120))
for (label in names(held)) {
  x <- deg(held[[label]])
  n <- length(held[[label]])
  r <- rayleigh.test(x)
  cat(sprintf("\n## %s (n = %d)\n", label, n))
  show("rho.circular", r$statistic)
  show("Z = n rho^2", n * r$statistic^2)
  show("rayleigh.test p.value", r$p.value)
}

cat("\n# Samples too concentrated for the series\n")
concentrated <- list("ten angles 0 0 0 10 20 30 40 50 60 70" = c(0, 0, 0, 10, 20, 30, 40, 50, 60, 70),
                     "ten angles 0 0 0 10 20 30 40 50 60 90" = c(0, 0, 0, 10, 20, 30, 40, 50, 60, 90),
                     "twelve angles 350 0 0 10 20 30 40 50 60 70 80 100" = c(350, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 100),
                     "fisherB11" = as.numeric(fisherB11))
for (label in names(concentrated)) {
  x <- deg(concentrated[[label]])
  n <- length(concentrated[[label]])
  r <- rayleigh.test(x)
  rbar <- as.numeric(r$statistic)
  cat(sprintf("\n## %s (n = %d)\n", label, n))
  show("rho.circular", rbar)
  show("Z = n rho^2", n * rbar^2)
  show("rayleigh.test p.value", r$p.value)
  show("Zar eq. 27.4", zar_approximation(n, rbar))
  show("exact P(Rbar >= rho) (Kluyver)", exact_tail(n, rbar))
}

cat("\n# Exact tails P(Rbar^2 >= f) past the series (Kluyver)\n")
grid <- rbind(c(7, 0.9), c(8, 0.85), c(10, 0.8), c(12, 0.75), c(15, 0.7), c(20, 0.6), c(30, 0.5), c(40, 0.4))
for (i in seq_len(nrow(grid))) {
  n <- grid[i, 1]
  f <- grid[i, 2]
  cat(sprintf("n = %d, Rbar^2 = %.2f, Z = %.15g: P = %.15g\n", n, f, n * f, exact_tail(n, sqrt(f))))
}

cat("\n# Simulation for the ten angles 0 0 0 10 20 30 40 50 60 70\n")
ten <- c(0, 0, 0, 10, 20, 30, 40, 50, 60, 70)
rbar_ten <- as.numeric(rho.circular(deg(ten)))
set.seed(20261216) # Mersenne-Twister, Inversion (R's defaults)
chunks <- 20
per_chunk <- 1e6
hits <- 0
for (k in seq_len(chunks)) {
  theta <- matrix(runif(per_chunk * 10, 0, 2 * pi), ncol = 10)
  rbar <- sqrt(rowSums(cos(theta))^2 + rowSums(sin(theta))^2) / 10
  hits <- hits + sum(rbar >= rbar_ten)
}
samples <- chunks * per_chunk
cat(sprintf("set.seed(20261216), %d samples of ten runif(0, 2 pi) angles\n", samples))
cat(sprintf("samples with Rbar >= %.15g: %d\n", rbar_ten, hits))
show("simulated P", hits / samples)
show("binomial standard error", sqrt(hits / samples * (1 - hits / samples) / samples))
