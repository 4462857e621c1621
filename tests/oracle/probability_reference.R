# Reference values of the distribution functions behind the statistical tests
# (stats/core/probability), 17 significant digits.
# Run: Rscript probability_reference.R > probability_reference.txt
cat(sprintf("# %s\n", R.version.string))
show <- function(call, value) cat(sprintf("%s = %.17g\n", call, value))
for (a in list(c(1, 1, 1), c(2, 10, 3.5), c(2, 2, 19), c(3, 27, 0.25), c(5, 100, 2.3),
               c(2, 1, 1000), c(1, 1e4, 6.64), c(30, 40, 1.5)))
    show(sprintf("pf(%g, %g, %g, lower.tail = FALSE)", a[3], a[1], a[2]),
         pf(a[3], a[1], a[2], lower.tail = FALSE))
for (a in list(c(1, 3.841458820694124), c(11, 12.5), c(2, 0.1), c(35, 60), c(1, 1e-8), c(200, 150), c(3, 80)))
    show(sprintf("pchisq(%.16g, %g, lower.tail = FALSE)", a[2], a[1]),
         pchisq(a[2], a[1], lower.tail = FALSE))
for (u in c(1.959963984540054, -1, 0.5, 3, -8, 37))
    show(sprintf("2 * pnorm(-abs(%.16g))", u), 2 * pnorm(-abs(u)))
for (u in c(0, 1, -2.5, 10, 37.6))
    show(sprintf("dnorm(%g)", u), dnorm(u))
for (a in list(c(2, 1, 0.95), c(2, 3, 0.95), c(2, 10, 0.99), c(2, 98, 0.95), c(5, 20, 0.5), c(2, 4, 0)))
    show(sprintf("qf(%g, %g, %g)", a[3], a[1], a[2]), qf(a[3], a[1], a[2]))
