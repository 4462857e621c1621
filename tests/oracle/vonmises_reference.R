# Reference values for the von Mises routines, from R's `circular` package.
#
# Run from this folder:  Rscript vonmises_reference.R
# Writes vonmises_reference.csv (one row per value, columns: kind, a, b, c, value).
#
#   kind = pvonmises  a = q, b = mu, c = kappa   P(0 <= theta <= q), mean direction mu
#   kind = qvonmises  a = p, b = mu, c = kappa   the q in [0, 2 pi) with that probability
#   kind = A1inv      a = Rbar                   kappa estimate without correction
#   kind = rayleigh   a = n, b = p               the mean resultant length at which
#                                                 rayleigh.test gives p-value p
#   kind = mle        a = n, b = Rbar            mle.vonmises(bias = TRUE) kappa of a sample
#                                                 of size n with mean resultant length Rbar
#
# The probabilities are measured from 0, as the program measures them: every call
# passes from = circular(0). The default of pvonmises and qvonmises is
# from = mu - pi, which measures the arc from the anti-mode instead.

suppressMessages(library(circular))

rows <- list()
add <- function(kind, a, b = NA, c = NA, value) {
  rows[[length(rows) + 1]] <<- data.frame(kind = kind, a = a, b = b, c = c, value = value)
}

zero <- circular(0)

# Distribution function, over the whole range of kappa that R computes:
# besselI(x, nu) without scaling gives Inf above x = 709 (and pvonmises then never
# ends), so the grid stops there. 0.18 and 74.254 with q = 3.0742 are where a
# forward recurrence of the Bessel orders goes most wrong. q = 2 pi is left out:
# pvonmises reduces q modulo 2 pi. pvonmises sums its series to its default
# tol = 1e-20; it agrees with integrate() of the density to about 1e-14.
for (kappa in c(0, 0.05, 0.18, 0.3, 1, 2, 4.5, 10, 37, 74.254, 120, 300, 500, 650, 709)) {
  for (mu in c(0, 1, 2.5, 4, 5.9, -0.5, -3)) {
    for (q in c(0.05, 0.5, 1, 2, 3, 3.0742, 3.5, 4.2, 5, 6.2)) {
      p <- pvonmises(circular(q), mu = circular(mu), kappa = kappa, from = zero)
      add("pvonmises", q, mu, kappa, p)
    }
  }
}

# Inverse, solved to 1e-13 instead of the default tolerance.
for (kappa in c(0.5, 2, 10, 100)) {
  for (mu in c(0, 1, 4)) {
    for (p in c(0.01, 0.1, 0.25, 0.5, 0.75, 0.9, 0.99)) {
      q <- qvonmises(p, mu = circular(mu), kappa = kappa, from = zero, tol = 1e-13)
      add("qvonmises", p, mu, kappa, as.numeric(q))
    }
  }
}

for (r in c(0, 0.05, 0.2, 0.4, 0.5, 0.529, 0.53, 0.6, 0.7, 0.8, 0.849, 0.85, 0.9, 0.95, 0.99, 0.999)) {
  add("A1inv", r, value = A1inv(r))
}

# Small samples (the bias correction of Best and Fisher 1981 applies to n <= 15).
set.seed(20240611)
for (n in c(3, 5, 8, 12, 15)) {
  for (kappa in c(0.8, 2, 6, 25)) {
    x <- rvonmises(n, mu = circular(1), kappa = kappa)
    fit <- mle.vonmises(x, bias = TRUE)
    add("mle", n, as.numeric(rho.circular(x)), value = as.numeric(fit$kappa))
  }
}

# Critical mean resultant length of the Rayleigh test: the Rbar of n angles at
# which rayleigh.test reports the p-value p (its approximation of Greenwood and
# Durand 1955, with the second-order term below 50 angles). Half the angles
# at +d and half at -d have Rbar = cos(d).
rayleigh.p <- function(rbar, n) {
  d <- acos(rbar)
  rayleigh.test(circular(c(rep(d, n / 2), rep(-d, n / 2))))$p.value
}
for (n in c(10, 20, 30, 50, 100)) {
  for (p in c(0.1, 0.05, 0.01, 0.001)) {
    root <- uniroot(function(r) rayleigh.p(r, n) - p, c(0.01, 0.99), tol = 1e-12)$root
    add("rayleigh", n, p, value = root)
  }
}

out <- do.call(rbind, rows)
# 17 significant digits: every double read back as written.
out$value <- sprintf("%.17g", out$value)
write.csv(out, "vonmises_reference.csv", row.names = FALSE, quote = FALSE)
cat(sprintf("# %s, circular %s\n", R.version.string, packageVersion("circular")),
    file = "vonmises_reference.version")
