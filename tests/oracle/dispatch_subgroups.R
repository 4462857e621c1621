# The fixture of the analysis and graph command tests (tests/shell/DispatchCommandsTest.cpp):
# the angles Dir split by the subgroup Site, cases without a site forming their own sample.
# Per subgroup: n, mean direction, mean resultant length and the Rayleigh test;
# then the Watson-Williams test of the sites x and y, and of the frequency-expanded
# x sample (each case repeated Count times, Count rounded half to even).
suppressMessages(library(circular))
dir <- c(10, 20, 30, 350, 40, 5, 15, 60, 25, 45, 355, 35)
site <- c("x", "x", "y", "y", "x", NA, NA, "y", "x", "y", NA, "y")
count <- c(1, 2, 1, 3, 1, 2.5, 1, 0, 1, 2, 0.5, 1)
deg <- function(a) circular(a, units = "degrees", template = "none", modulo = "2pi",
                            zero = 0, rotation = "counter")
line <- function(name, a) {
  x <- deg(a)
  m <- as.numeric(mean.circular(x)) %% 360
  r <- rho.circular(x)
  p <- rayleigh.test(x)$p.value
  cat(sprintf("%s n=%d mean=%.15g rho=%.15g rayleigh_p=%.15g\n", name, length(a), m, r, p))
}
cat(sprintf("# R %s, circular %s\n", paste(R.version$major, R.version$minor, sep = "."),
            packageVersion("circular")))
line("x", dir[site %in% "x"])
line("y", dir[site %in% "y"])
line("missing", dir[is.na(site)])
line("all", dir)
ww <- watson.williams.test(list(deg(dir[site %in% "x"]), deg(dir[site %in% "y"])))
cat(sprintf("ww_x_y F=%.15g p=%.15g\n", ww$statistic, ww$p.value))
reps <- round(count) # R rounds half to even
line("freq_all", rep(dir, reps))
line("freq_x", rep(dir[site %in% "x"], reps[site %in% "x"]))
line("freq_missing", rep(dir[is.na(site)], reps[is.na(site)]))
