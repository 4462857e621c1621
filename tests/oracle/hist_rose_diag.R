# The rose diagram of R's circular package for the angles of
# hist_class_counts.R, written beside the histogram pictures for the eye:
# 36 classes, zero at the top, clockwise; rose.diag draws the counts as
# areas, like the histogram's area scale (hist-rose-oracle-data-area.png).
# Run: Rscript hist_rose_diag.R <output folder>   (writes hist-rose-R.png)
suppressMessages(library(circular))
args <- commandArgs(trailingOnly = TRUE)
out <- if (length(args) > 0) args[1] else "."
i <- 1:200
x <- ((7919 * i) %% 36000) / 100
theta <- circular(x, units = "degrees", template = "geographics")
png(file.path(out, "hist-rose-R.png"), width = 500, height = 400, type = "cairo")
rose.diag(theta, bins = 36, zero = pi / 2, rotation = "clock", prop = 4, main = "R circular 0.4-95: rose.diag")
invisible(dev.off())
