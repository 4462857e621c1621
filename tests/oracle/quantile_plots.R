# Expected numbers of the probability and quantile-quantile plots
# (tests/charts/scatter/QuantilePlotTest.cpp). Run: Rscript quantile_plots.R > quantile_plots.txt
# R 4.2.2 Patched (2022-11-10 r83330), package circular 0.4.95 (Debian r-cran-circular).
suppressMessages(library(circular))
options(digits = 17)
zero <- circular(0)

# One sample of ten angles (degrees), fitted mean 34.8 and concentration 2.
x <- c(80, 345.4, 12, 160, 47, 300, 35, 250, 110, 200)
n <- length(x)
cat("# uniform plot: X = (1:n)/(n+1), Y = sort(x)/360, and the case each Y came from (1-based)\n")
cat("uniformX", (1:n) / (n + 1), "\n")
cat("uniformY", sort(x) / 360, "\n")
cat("uniformOrder", order(x), "\n")

# Von Mises plot: X = sin((q - pi)/2), q the quantile of i/(n+1) for mean pi;
# Y = sin(d/2), d = x - mean taken into -180..180 degrees, sorted.
kappa <- 2
q <- as.numeric(qvonmises((1:n) / (n + 1), mu = circular(pi), kappa = kappa, from = zero, tol = 1e-13))
cat("vonMisesQ", q, "\n")
cat("vonMisesX", sin((q - pi) / 2), "\n")
halfSine <- function(a, centre) sin(((((a - centre) + 180) %% 360) - 180) * pi / 360)
cat("vonMisesY", sort(halfSine(x, 34.8)), "\n")
cat("vonMisesOrder", order(halfSine(x, 34.8)), "\n")
cat("# kappa 50, n = 5\n")
q50 <- as.numeric(qvonmises((1:5) / 6, mu = circular(pi), kappa = 50, from = zero, tol = 1e-13))
cat("vonMises50X", sin((q50 - pi) / 2), "\n")

# The plotting position about a median: 345.4 about 34.8 lies 49.4 degrees
# before it, sin(-24.7 degrees).
cat("halfSine345.4about34.8", halfSine(345.4, 34.8), "\n")
cat("halfSine10about350", halfSine(10, 350), "\n")
cat("halfSine190about10", halfSine(190, 10), "\n")

# Two samples of equal size: qqplot pairs the sorted samples.
a <- c(0.3, -0.2, 0.5, 0.1, -0.4, 0.25)
b <- c(-0.1, 0.45, 0.05, -0.35, 0.2, 0.6)
qq <- qqplot(a, b, plot.it = FALSE)
cat("qqEqualX", qq$x, "\n")
cat("qqEqualY", qq$y, "\n")
# Ten against twenty: the k-th of the first with element trunc((k - 0.5)/10 * 20) + 1 of the second.
s1 <- (1:10) / 20
s2 <- -(1:20) / 25
k <- 1:10
cat("qq10vs20Index", trunc((k - 0.5) / 10 * 20) + 1, "\n")
cat("qq10vs20Y", sort(s2)[trunc((k - 0.5) / 10 * 20) + 1], "\n")
# Seven against three: the k-th of the second with element trunc(7 (k - 0.5)/3) + 1 of the first.
k <- 1:3
cat("qq7vs3Index", trunc(7 * (k - 0.5) / 3) + 1, "\n")
