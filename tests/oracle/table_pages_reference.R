# Reference values for the multisample and frequency-table result pages.
#
# Run from this folder:  Rscript table_pages_reference.R > table_pages_reference.txt
# (R 4.2.2, base R and package `circular` 0.4.95 from Debian `r-cran-circular`.)
#
# Data: Zar's eight angles (Zar 2010, Example 26.5) and a second sample of
# eight angles, in degrees.
#
#   - watson.two.test of the two samples (statistic; its p is a table level).
#   - watson.williams.test with kappa.all, the concentration it took from the
#     pooled mean resultant length, so that the page test can take R's factor
#     1 + 3/(8 kappa) out and put the program's in.
#   - Frequency counts with table(cut(...)): of both samples pooled in 12
#     classes of 30 degrees centred on 0, 30, ... (class 0 is [345, 15)), and
#     of the axes (angles modulo 180, each counted at both ends) in 36 classes
#     of 10 degrees, right-open.

suppressMessages(library(circular))
out <- function(...) cat(..., "\n")
f <- function(v) formatC(v, digits = 15, format = "g")

zar <- c(45, 55, 81, 96, 110, 117, 132, 154)
second <- c(120, 135, 148, 162, 170, 182, 195, 210)
cz <- circular(zar, units = "degrees")
cs <- circular(second, units = "degrees")

out("zar", zar)
out("second", second)
t <- watson.two.test(cz, cs)
out("watson.two U2", f(t$statistic))
x <- circular(c(zar, second), units = "degrees")
g <- factor(rep(1:2, c(8, 8)))
t <- suppressWarnings(watson.williams.test(x, g))
kt <- circular:::EqualKappaTestRad(c(zar, second) * pi / 180, g)
out("watson.williams F", f(t$statistic), "p", f(t$p.value), "kappa.all", f(kt$kappa.all), "df", t$parameter)

both <- c(zar, second)
centred <- table(cut((both + 15) %% 360, breaks = seq(0, 360, by = 30), right = FALSE))
out("centred12 counts", as.vector(centred))
axes <- both %% 180
axial <- table(cut(c(axes, axes + 180), breaks = seq(0, 360, by = 10), right = FALSE))
out("axial36 counts", as.vector(axial))
