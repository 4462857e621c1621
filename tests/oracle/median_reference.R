# Reference medians from R's `circular` package, for the circular median of
# the single-sample statistics.
#
# Run from this folder:  Rscript median_reference.R > median_reference.txt
# It also writes median_reference_samples.txt, the random samples below, one
# per line after a line "# <name> <n>", each angle in degrees with six
# decimals; the medians are computed from those very texts, so that the test
# reads the same doubles.
#
# median.circular gives the sample angle with the smallest mean deviation;
# with an even n and two such angles their mean direction, NA when more than
# one angle ties at an odd n or more than two at an even one. It works in
# radians: 0 and 360 degrees are one direction. It also takes as tied angles
# whose mean deviations differ by a little, and then returns the mean of all
# of them; so beside it each sample's median is found by the definition,
# exactly: the angles (six decimals) as whole micro-degrees, the sums of the
# arc distances from each distinct angle to all as integers below 2^53, the
# smallest sum and the angles that reach it, with the same rules for ties.

suppressMessages(library(circular))

deg <- function(v) circular(v, units = "degrees", template = "none")
median_text <- function(a) {
  m <- median.circular(deg(a))
  if (is.na(m)) "NA" else sprintf("%.15g", as.numeric(m) %% 360)
}

# The median by its definition, exactly, for angles with at most six decimals.
definition_median <- function(a) {
  circle <- 360e6
  u <- round(a * 1e6) %% circle
  candidates <- sort(unique(u))
  sums <- sapply(candidates, function(c) { d <- abs(u - c); sum(pmin(d, circle - d)) })
  tied <- candidates[sums == min(sums)] / 1e6
  if (length(tied) == 1) return(sprintf("%.15g", tied))
  if (length(a) %% 2 == 1 || length(tied) > 2) return("NA")
  s <- sum(sin(tied * pi / 180))
  c <- sum(cos(tied * pi / 180))
  if (sqrt(s^2 + c^2) < 1e-12) return("NA")
  sprintf("%.15g", (atan2(s, c) * 180 / pi) %% 360)
}

cat("# Small samples\n")
small <- list("0 10 20 30" = c(0, 10, 20, 30),
              "350 20" = c(350, 20),
              "5 5 10 10" = c(5, 5, 10, 10),
              "0 10 360" = c(0, 10, 360),
              "0 120 240" = c(0, 120, 240),
              "1 2 3 50 51 52" = c(1, 2, 3, 50, 51, 52))
for (label in names(small))
  cat(sprintf("%s: median.circular = %s, by the definition = %s\n", label, median_text(small[[label]]),
              definition_median(small[[label]])))

set.seed(20261216) # Mersenne-Twister, Inversion (R's defaults)
vm <- function(n, mu, kappa) as.numeric(rvonmises(n, circular(mu * pi / 180), kappa)) * 180 / pi
samples <- list(
  "vonmises-mu200-k2-n5" = vm(5, 200, 2),
  "vonmises-mu200-k2-n8" = vm(8, 200, 2),
  "vonmises-mu10-k2-n21" = vm(21, 10, 2),
  "vonmises-mu10-k1-n100" = vm(100, 10, 1),
  "uniform-n101" = runif(101, 0, 360),
  "uniform-n1000" = runif(1000, 0, 360),
  "vonmises-mu350-k4-n1001" = vm(1001, 350, 4),
  "vonmises-mu200-k0.5-n10000" = vm(10000, 200, 0.5),
  "whole-degrees-vonmises-mu90-k1-n1000" = round(vm(1000, 90, 1)) %% 360,
  "whole-degrees-vonmises-mu90-k1-n999" = round(vm(999, 90, 1)) %% 360)

lines <- c()
cat("\n# Random samples (median_reference_samples.txt)\n")
for (label in names(samples)) {
  text <- sprintf("%.6f", samples[[label]] %% 360)
  lines <- c(lines, sprintf("# %s %d", label, length(text)), paste(text, collapse = " "))
  x <- as.numeric(text)
  cat(sprintf("%s (n = %d): median.circular = %s, by the definition = %s\n", label, length(text),
              median_text(x), definition_median(x)))
}
writeLines(lines, "median_reference_samples.txt")
