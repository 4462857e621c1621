#pragma once

// The results window's choices that the statistics lists carry, read from
// section "WindowsInfo" of the settings store at each call.

// "TResultsWin_Deci", default 3: the decimals of statistics and probabilities.
int ResultDecimals();
// "TResultsWinShowSeconds", default off.
bool ResultShowSeconds();
