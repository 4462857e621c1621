# Reference orders for the two-key sort of the data set: base R's order(),
# which is stable (ties keep their input order). Missing values are NA and go
# last in an ascending sort, as the data set's missing marker (the largest
# stored double) does. Run: Rscript sort_order.R > sort_order.txt
primary   <- c(3, 1, 2, 1, 3, NA, 2, 1, 3, 2, 1, NA, 2, 3, 1, 2)
secondary <- c(5, 7, 5, 6, 5, 1, NA, 6, 4, 4, 7, 2, 4, 5, 6, 9)
cat("# R", paste(R.version$major, R.version$minor, sep = "."), "\n")
cat("# primary:  ", primary, "\n")
cat("# secondary:", secondary, "\n")
cat("ascending_both:", order(primary, secondary, na.last = TRUE), "\n")
cat("ascending_primary_only:", order(primary, na.last = TRUE), "\n")
# Descending first key, ascending second, on the cases without NA.
complete <- !is.na(primary) & !is.na(secondary)
p <- primary[complete]
s <- secondary[complete]
cat("# complete cases:", which(complete), "\n")
cat("descending_primary_ascending_secondary:", order(-p, s), "\n")
cat("descending_both:", order(-p, -s), "\n")
