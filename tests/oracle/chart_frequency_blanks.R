# Class counts of the angles a histogram draws when a variable holds
# {15, 45, blank, missing}: blank and missing cases are not observations, so
# only 15 and 45 are counted, in 30-degree classes closed on the left.
# Run: Rscript chart_frequency_blanks.R > chart_frequency_blanks.txt
observed <- c(15, 45)
counts <- table(cut(observed, breaks = seq(0, 360, 30), right = FALSE))
cat(as.integer(counts), "\n")
