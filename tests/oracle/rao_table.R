# Rao's spacing-test critical values as the circular package tables them
# (data set rao.table), one line per sample size: n, then U in degrees for the
# levels 0.001, 0.01, 0.05, 0.10. The sample size of each row is the one that
# print.rao.spacing.test picks the row for (4 to 30, then 35, 40, 45, 50, 75,
# 100, 150, 200, 300 to 1000 in steps of 100).
# Run: Rscript rao_table.R > rao_table.txt
suppressMessages(library(circular))
data(rao.table, package = "circular")
sizes <- c(4:30, 35, 40, 45, 50, 75, 100, 150, 200, seq(300, 1000, by = 100))
stopifnot(length(sizes) == nrow(rao.table))
cat(sprintf("# %s, circular %s\n", R.version.string, packageVersion("circular")))
cat("# n U.001 U.01 U.05 U.10\n")
for (i in seq_along(sizes)) {
    cat(paste(c(sizes[i], sprintf("%.2f", rao.table[i, ])), collapse = " "), "\n", sep = "")
}
