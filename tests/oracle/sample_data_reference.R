# Reference statistics of the sample data files (share/vexlor/samples), for
# tests/shell/SampleDataTest.cpp. The data are R's `circular` data sets of
# Fisher (1993) and Zar's eight angles (Zar 2010, Example 26.5).
# Run: Rscript tests/oracle/sample_data_reference.R > tests/oracle/sample_data_reference.txt
suppressPackageStartupMessages(library(circular))
cat("circular", as.character(packageVersion("circular")), R.version.string, "\n")
d <- function(name, x, axial = FALSE) {
  th <- if (axial) 2 * x else x
  c1 <- circular(th, units = "degrees")
  m <- as.numeric(mean.circular(c1)) %% 360
  if (axial) m <- m / 2
  cat(sprintf("%s n=%d mean=%.10f rho=%.12f\n", name, length(x), m, rho.circular(c1)))
}
d("Zar", c(45, 55, 81, 96, 110, 117, 132, 154))
# fisherB1 holds hours.minutes; 15 degrees to the hour.
h <- floor(fisherB1); mi <- round((fisherB1 - h) * 100)
d("B1 (degrees of the 24-hour clock)", (h + mi / 60) * 15)
d("B2 axial", fisherB2, axial = TRUE)
for (i in 1:3) d(paste0("B10 set", i), fisherB10[[i]] %% 360)
d("B18 theta", fisherB18$theta)
d("B20 theta", fisherB20$theta)
# Circular-linear correlation (Mardia 1976; Fisher 1993, section 6.2.3).
th <- fisherB18$theta * pi / 180; x <- fisherB18$x
rxc <- cor(x, cos(th)); rxs <- cor(x, sin(th)); rcs <- cor(cos(th), sin(th))
R2 <- (rxc^2 + rxs^2 - 2 * rxc * rxs * rcs) / (1 - rcs^2)
n <- length(x)
F <- R2 * (n - 3) / (2 * (1 - R2))
cat(sprintf("B18 circlin R=%.12f R2=%.12f F=%.10f p=%.10f\n", sqrt(R2), R2, F,
            pf(F, 2, n - 3, lower.tail = FALSE)))
