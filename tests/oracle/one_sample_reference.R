# Reference values for the single-sample statistics and the one-sample tests,
# from R's `circular` package.
#
# Run from this folder:  Rscript one_sample_reference.R > one_sample_reference.txt
#
# Samples: Zar's eight angles (Zar 2010, Example 26.5: 45 55 81 96 110 117 132
# 154 degrees) and the package's data sets fisherB7, fisherB11 and fisherB12
# (Fisher 1993, Appendix B). Every value is printed with 15 significant digits;
# the printed test summaries give the p-level texts R draws from its tables.

suppressMessages(library(circular))
options(digits = 15)

deg <- function(v) circular(v, units = "degrees", template = "none")
rad <- function(v) v * pi / 180
show <- function(name, value) cat(sprintf("%s = %.15g\n", name, value))

report <- function(label, angles, mu) {
  x <- deg(angles)
  xr <- rad(angles)
  n <- length(angles)
  rho <- as.numeric(rho.circular(x))
  cat(sprintf("\n## %s (n = %d)\n", label, n))
  show("mean.circular (degrees)", as.numeric(mean(x)) %% 360)
  show("rho.circular", rho)
  show("1 - rho (circular variance)", 1 - rho)
  show("sqrt(-2 log rho) (circular sd, degrees)", sqrt(-2 * log(rho)) * 180 / pi)
  show("A1inv(rho)", A1inv(rho))
  show("mle.vonmises(bias = TRUE) kappa", mle.vonmises(x, bias = TRUE)$kappa)
  show("median.circular (degrees)", as.numeric(median.circular(x)) %% 360)
  r <- rayleigh.test(x)
  show("rayleigh.test Z = n rho^2", n * r$statistic^2)
  show("rayleigh.test p.value", r$p.value)
  v <- rayleigh.test(x, mu = deg(mu))
  cat(sprintf("V test against mu = %g degrees\n", mu))
  show("rayleigh.test(mu) statistic V", v$statistic)
  show("rayleigh.test(mu) u = sqrt(2n) V", sqrt(2 * n) * v$statistic)
  show("rayleigh.test(mu) p.value", v$p.value)
  rs <- rao.spacing.test(x)
  show("rao.spacing.test U (degrees)", rs$statistic)
  cat(capture.output(print(rs))[grepl("P-value|value", capture.output(print(rs)))], sep = "\n")
  wu <- watson.test(x, dist = "uniform")
  show("watson.test uniform U2", wu$statistic)
  cat(capture.output(print(wu))[grepl("P-value|value|Level", capture.output(print(wu)))], sep = "\n")
  ml <- mle.vonmises(x, bias = FALSE)
  show("watson.test vonmises: mu.hat (degrees)", as.numeric(ml$mu) %% 360)
  show("watson.test vonmises: kappa.hat", ml$kappa)
  wv <- watson.test(x, dist = "vonmises")
  show("watson.test vonmises U2", wv$statistic)
  k <- kuiper.test(x)
  show("kuiper.test V", k$statistic)
  cat(capture.output(print(k))[grepl("P-value|value", capture.output(print(k)))], sep = "\n")
  # Kuiper's V against the von Mises distribution of the same mu.hat and
  # kappa.hat, with the distribution function measured from 0.
  z <- sort(sapply(xr, function(t) pvonmises(circular(t), mu = circular(as.numeric(ml$mu) * pi / 180),
                                               kappa = ml$kappa, from = circular(0), tol = 1e-20)))
  i <- 1:n
  dp <- max(i / n - z); dm <- max(z - (i - 1) / n)
  show("Kuiper vonmises V (pvonmises at mu.hat, kappa.hat)", (dp + dm) * (sqrt(n) + 0.155 + 0.24 / sqrt(n)))
}

report("Zar's eight angles", c(45, 55, 81, 96, 110, 117, 132, 154), 90)
report("fisherB7", as.numeric(fisherB7), 180)
report("fisherB11", as.numeric(fisherB11), 0)
report("fisherB12", as.numeric(fisherB12), 180)

# Axial: the doubled angles of fisherB12 analysed as directions; the program
# halves the directions back.
cat("\n## fisherB12 doubled (axial analysis)\n")
d <- deg((2 * as.numeric(fisherB12)) %% 360)
show("mean.circular of doubled (degrees)", as.numeric(mean(d)) %% 360)
show("rho.circular of doubled", as.numeric(rho.circular(d)))

# Chi-square test of uniformity of fisherB7 grouped into 12 classes of 30
# degrees (a value at a class bound belongs to the class above it; 360 is 0).
cat("\n## chisq.test, fisherB7 in 12 classes of 30 degrees\n")
counts <- tabulate(floor((as.numeric(fisherB7) %% 360) / 30) + 1, nbins = 12)
cat("counts =", counts, "\n")
ct <- chisq.test(counts)
show("chisq.test X-squared", ct$statistic)
show("chisq.test df", ct$parameter)
show("chisq.test p.value", ct$p.value)

cat("\n## R and package versions\n")
cat(R.version.string, "\n")
cat("circular", as.character(packageVersion("circular")), "\n")
