# The critical values that the circular package's print methods use for
# Watson's one-sample U² (uniform: levels 0.01, 0.025, 0.05, 0.10; von Mises:
# kappa, then levels 0.10, 0.05, 0.01) and Kuiper's V (level, value): the lines
# of print.watson.test and print.kuiper.test that define them, evaluated.
# Run: Rscript critical_values_reference.R > critical_values_reference.txt
suppressMessages(library(circular))
cat(sprintf("# %s, circular %s\n", R.version.string, packageVersion("circular")))
show_crits <- function(f, name) {
    code <- deparse(f)
    start <- grep(paste0(name, " <-"), code)[1]
    end <- start
    while (!grepl("\\)\\)?$", code[end])) end <- end + 1
    value <- eval(parse(text = paste(code[start:end], collapse = " ")))
    cat("# ", name, "\n", sep = "")
    write.table(value, quote = FALSE, row.names = FALSE, col.names = FALSE)
}
show_crits(circular:::print.watson.test, "crits")
show_crits(circular:::print.watson.test, "u2.crits")
show_crits(circular:::print.kuiper.test, "kuiper.crits")
