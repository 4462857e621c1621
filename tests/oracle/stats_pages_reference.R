# Reference values for the basic statistics page: the descriptive statistics
# and Rayleigh's test of two samples, at full precision and as the page shows
# them at 3 decimals.
#
# Run from this folder:  Rscript stats_pages_reference.R > stats_pages_reference.txt
# (R 4.2.2, package `circular` 0.4.95 from Debian `r-cran-circular`.)
#
# Data: Zar's eight angles (Zar 2010, Example 26.5) and a second sample of
# eight angles, in degrees. The circular standard deviation is
# sqrt(-2 log rho) in degrees; the circular variance 1 - rho.

suppressMessages(library(circular))
options(digits = 15)

show <- function(name, value) cat(sprintf("%s = %.15g (%.3f)\n", name, value, value))

report <- function(label, angles) {
  x <- circular(angles, units = "degrees", template = "none")
  n <- length(angles)
  rho <- as.numeric(rho.circular(x))
  cat(sprintf("\n## %s (n = %d)\n", label, n))
  show("mean.circular (degrees)", as.numeric(mean(x)) %% 360)
  show("rho.circular", rho)
  show("1 - rho (circular variance)", 1 - rho)
  show("sqrt(-2 log rho) (circular sd, degrees)", sqrt(-2 * log(rho)) * 180 / pi)
  r <- rayleigh.test(x)
  show("rayleigh.test Z = n rho^2", n * r$statistic^2)
  show("rayleigh.test p.value", r$p.value)
}

cat(R.version.string, "; circular", as.character(packageVersion("circular")), "\n")
report("Zar", c(45, 55, 81, 96, 110, 117, 132, 154))
report("Second", c(120, 135, 148, 162, 170, 182, 195, 210))
